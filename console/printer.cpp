#include "console/printer.h"

#include <utility>

#include "console/run_error.h"

namespace abacora {

namespace {

constexpr std::uint8_t code_backspace = 8;
constexpr std::uint8_t code_line_feed = 10;
constexpr std::uint8_t code_carriage_return = 13;
constexpr std::uint8_t first_printable = 32;

// The column count after `code` from `count`. Codes 12 and 27 leave it.
int count_after(int count, std::uint8_t code) {
    if (code == code_carriage_return) return 0;
    if (code == code_backspace) return count > 0 ? count - 1 : 0;
    if (code >= first_printable) return count + 1;
    return count;
}

int count_after(int count, std::string_view bytes) {
    for (char c : bytes) count = count_after(count, static_cast<std::uint8_t>(c));
    return count;
}

}  // namespace

void Printer::write(std::uint8_t byte) {
    if (waiting_.empty()) port_.open();
    waiting_.push_back(static_cast<char>(byte));
}

void Printer::send(std::uint8_t code) {
    // A line of 80 whose own line end a fault cut off ends before the next
    // character, as a wrap pending does on the screen.
    if (code >= first_printable && count_ == width) send(code_carriage_return);
    write(code);
    count_ = count_after(count_, code);
    if (code == code_carriage_return) {
        write(code_line_feed);
        flush();
    } else if (code >= first_printable && count_ == width) {
        send(code_carriage_return);
    }
}

void Printer::flush() {
    if (waiting_.empty()) return;
    const std::string line = std::exchange(waiting_, {});
    const PortWrite written = port_.write(line);
    paper_count_ = count_after(paper_count_, std::string_view(line).substr(0, written.taken));
    count_ = paper_count_;
    if (written.error != 0) throw RunError{written.error};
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
