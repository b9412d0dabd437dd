#include "console/printer.h"

#include <algorithm>
#include <utility>

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr std::uint8_t code_backspace = 8;
constexpr std::uint8_t code_line_feed = 10;
constexpr std::uint8_t code_carriage_return = 13;
constexpr std::uint8_t first_printable = 32;

}  // namespace

void Printer::write(std::uint8_t byte) {
    if (waiting_.empty()) port_.open();
    waiting_.push_back(static_cast<char>(byte));
}

void Printer::send(std::uint8_t code) {
    write(code);
    if (code == code_carriage_return) {
        count_ = 0;
        write(code_line_feed);
        flush();
    } else if (code == code_backspace) {
        if (count_ > 0) --count_;
    } else if (code >= first_printable) {
        if (++count_ == width) send(code_carriage_return);
    }
}

void Printer::flush() {
    if (waiting_.empty()) return;
    const std::string line = std::move(waiting_);
    waiting_.clear();
    port_.write(line);
}

void Printer::close() {
    flush();
    if (!port_.close()) throw RunError{err::device_fault};
}

void Printer::let_go() {
    waiting_.clear();
    port_.close();
}

void MemoryPrinterPort::open() {
    if (open_) return;
    if (fail_at_ == bytes_.size()) fail();
    open_ = true;
}

// The bytes up to the failing one reach the paper, as on a printer that
// stops in the middle of a line.
void MemoryPrinterPort::write(std::string_view bytes) {
    open();
    ++writes_;
    if (fail_at_ != npos && bytes_.size() + bytes.size() > fail_at_) {
        bytes_.append(bytes.substr(0, fail_at_ - bytes_.size()));
        fail();
    }
    bytes_.append(bytes);
}

bool MemoryPrinterPort::close() {
    if (!open_) return true;
    open_ = false;
    return !std::exchange(fail_close_, false);
}

void MemoryPrinterPort::fail() {
    const int error_number = fail_error_;
    if (fail_once_) fail_at_ = npos;
    open_ = false;
    throw RunError{error_number};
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
