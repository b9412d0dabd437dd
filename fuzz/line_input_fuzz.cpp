// The line editor and the item splitting of a typed line, driven through a
// console on the headless platform. The first byte picks the read (whole
// line, text item or number item), the next two the row and column where
// the prompt leaves the cursor; every further byte is one typed key, except
// that a 0 byte and the byte after it make one extended key. Enter follows,
// and then no key comes any more.
//
// Properties:
//  - no crash and no undefined behaviour, whatever keys are typed;
//  - the read either returns or the program ends, and the only thing that
//    leaves it otherwise is ProgramExit: the keys running out (an answer
//    asked again after "Redo from start", with nothing left to type) or
//    Ctrl+C's break;
//  - a whole line and a text item hold at most 255 characters, a number item
//    is a finite single;
//  - the cursor stays on the screen.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "testing/headless_platform.h"
#include "console/line_input.h"
#include "testing/memory_file_system.h"
#include "console/run_error.h"
#include "testing/memory_printer_port.h"

namespace {

using namespace abacora;

constexpr std::size_t longest_line = 255;
constexpr std::size_t header_size = 3;

void require(bool holds) {
    if (!holds) std::abort();
}

void type_keys(HeadlessPlatform& keyboard, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keyboard.press(Key{ScanCode{data[++i]}});
        } else {
            keyboard.press(Key{static_cast<char>(data[i])});
        }
    }
    keyboard.press(keys::enter);
}

void read_one_answer(Console& console, std::uint8_t kind) {
    const std::string prompt = "Enter:";
    switch (kind % 3) {
    case 0:
        require(read_whole_line(console, prompt).size() <= longest_line);
        break;
    case 1:
        require(read_text_item(console, prompt).size() <= longest_line);
        break;
    default: {
        const float value = read_number_item(console, prompt, PromptMark::omitted);
        require(std::isfinite(value));
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < header_size) return 0;
    HeadlessPlatform keyboard;
    MemoryPrinterPort paper;
    MemoryFileSystem disk;
    Console console{keyboard, paper, disk};
    Screen& screen = console.screen();

    screen.place_cursor(data[1] % screen_rows + 1, data[2] % screen_columns + 1);
    type_keys(keyboard, data + header_size, size - header_size);
    try {
        read_one_answer(console, data[0]);
    } catch (const ProgramExit& exit) {
        require(exit.how == Ending::input_lost || exit.how == Ending::break_key);
    }
    require(screen.row() >= 1 && screen.row() <= screen_rows);
    require(screen.column() >= 1 && screen.column() <= screen_columns + 1);
    return 0;
}
