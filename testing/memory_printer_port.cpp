#include "testing/memory_printer_port.h"

#include <utility>

#include "console/run_error.h"

namespace abacora {

void MemoryPrinterPort::open() {
    if (open_) return;
    if (fail_at_ == bytes_.size()) throw RunError{fail()};
    open_ = true;
}

// The bytes up to the failing one reach the paper, as on a printer that
// stops in the middle of a line.
PortWrite MemoryPrinterPort::write(std::string_view bytes) {
    open();
    ++writes_;
    if (fail_at_ != npos && bytes_.size() + bytes.size() > fail_at_) {
        const std::size_t taken = fail_at_ - bytes_.size();
        bytes_.append(bytes.substr(0, taken));
        return {taken, fail()};
    }
    bytes_.append(bytes);
    return {bytes.size()};
}

bool MemoryPrinterPort::close() {
    if (!open_) return true;
    open_ = false;
    return !std::exchange(fail_close_, false);
}

int MemoryPrinterPort::fail() {
    if (fail_once_) fail_at_ = npos;
    open_ = false;
    return fail_error_;
}

void MemoryPrinterPort::fail_after(std::size_t count, int error_number) {
    fail_at_ = bytes_.size() + count;
    fail_error_ = error_number;
    fail_once_ = false;
}

void MemoryPrinterPort::fail_once_after(std::size_t count, int error_number) {
    fail_after(count, error_number);
    fail_once_ = true;
}

}  // namespace abacora
