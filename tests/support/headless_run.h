#pragma once
// The program's console on the headless platform: type a key script, run
// the program or one of its tools until the keys run out or it ends, then
// look at the screen, the sounds, the printer and the files.

#include <string>

#include "console/console.h"
#include "console/printer.h"
#include "testing/headless_platform.h"
#include "testing/memory_file_system.h"
#include "testing/memory_printer_port.h"
#include "tests/support/screen_rows.h"

namespace abacora::testing {

struct HeadlessRun {
    HeadlessPlatform keyboard;
    MemoryPrinterPort paper;
    MemoryFileSystem disk;
    Console console{keyboard, paper, disk};

    Screen& screen() { return console.screen(); }
    // Row `row` of the screen, 80 characters.
    std::string row(int r) const { return const_cast<HeadlessRun*>(this)->console.screen().row_text(r); }
    // Row `row` with trailing blanks removed.
    std::string trimmed(int r) const {
        std::string text = row(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // Characters `from` to `to` (1-based, inclusive) of a row.
    std::string at(int r, int from, int to) const { return row(r).substr(from - 1, to - from + 1); }
};

}  // namespace abacora::testing
