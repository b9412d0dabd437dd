#include "console/printer.h"

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr std::uint8_t code_backspace = 8;
constexpr std::uint8_t code_line_feed = 10;
constexpr std::uint8_t code_carriage_return = 13;
constexpr std::uint8_t first_printable = 32;

}  // namespace

void Printer::write(std::uint8_t byte) {
    if (!open_) {
        port_.open();
        open_ = true;
    }
    port_.write(byte);
}

void Printer::send(std::uint8_t code) {
    write(code);
    if (code == code_carriage_return) {
        count_ = 0;
        write(code_line_feed);
    } else if (code == code_backspace) {
        if (count_ > 0) --count_;
    } else if (code >= first_printable) {
        if (++count_ == width) send(code_carriage_return);
    }
}

void Printer::close() {
    if (open_) {
        open_ = false;
        port_.close();
    }
}

void MemoryPrinterPort::open() {
    if (fail_at_ == bytes_.size()) throw RunError{fail_error_};
    open_ = true;
}

void MemoryPrinterPort::write(std::uint8_t byte) {
    if (fail_at_ != npos && bytes_.size() >= fail_at_) {
        if (fail_once_) fail_at_ = npos;
        throw RunError{fail_error_};
    }
    bytes_.push_back(static_cast<char>(byte));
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
