#include "console/printer.h"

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

}  // namespace abacora
