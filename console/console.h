#pragma once
// The console layer: the one screen, the printer, the directory of the data
// files, keys, tones, the clock and the ways the program ends. Every screen,
// key, tone, printed character and file of the program passes through here.

#include <optional>

#include "console/file_system.h"
#include "console/keys.h"
#include "console/platform.h"
#include "console/run_error.h"
#include "console/printer.h"
#include "console/screen.h"

namespace abacora {

// Clock ticks of the tone generator.
inline constexpr double ticks_per_second = 18.2;

class Console {
public:
    Console(Platform& platform, PrinterPort& printer_port, FileSystem& file_system);

    Screen& screen() { return screen_; }
    Printer& printer() { return printer_; }
    FileSystem& file_system() { return file_system_; }

    // Keys: poll without waiting (none when none is waiting), or wait for
    // one. Each first sends what is waiting for the printer; waiting shows
    // the screen too. When no key can come any more the program ends. Ctrl+C
    // is no key here: wherever the program asks for a key it ends the
    // program with the break notice.
    std::optional<Key> poll_key();
    Key wait_key();
    // Waits as wait_key does but hands Ctrl+C back as a key: for the line
    // editor, which puts the cursor after its line before the break notice,
    // and for the notices' own waits, which any key ends.
    Key wait_key_or_ctrl_c();
    // Waits until a key is typed, without taking it: for loops that poll.
    void idle();
    void flush_keys();

    // Sounds. Both wait for a sounding tone to end first.
    void beep();
    // 37 to 32767 Hz (or 0) for 0 to 65535 ticks, else error 5; 0 ticks
    // silences the sounding tone.
    void tone(double hertz, double ticks);
    void silence();

    float seconds_since_midnight();
    // Waits on the clock, showing the screen; typed keys stay waiting.
    void pause(double seconds);

    // Closes the printer, which the next printed character opens again.
    // Error 25 when the printer's destination reports that the printout
    // failed. A tool's data file is its own: it closes with the tool's state,
    // which a restart and the end unwind.
    void close_all();

    // The ways out. Each closes the printer without a verdict and unwinds
    // with ProgramExit.
    [[noreturn]] void end_program();
    [[noreturn]] void stop_program(int line_label);
    [[noreturn]] void break_program();
    [[noreturn]] void fatal_error(int error_number, int line_label);

private:
    std::optional<Key> take_key();
    void before_waiting();
    [[noreturn]] void input_lost();
    void print_place(int line_label, int offset);
    [[noreturn]] void return_to_system(Ending how);

    Platform& platform_;
    Screen screen_;
    Printer printer_;
    FileSystem& file_system_;
    double tone_end_ = 0;
};

}  // namespace abacora
