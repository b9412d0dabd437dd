/*
 * Joins screen, printer, platform and file system into one object for input, sound and the
 * program's endings. Key reads flush the printer first, and waits also show the screen, so that
 * pending output is out before the program stands still. Tones share tone_end_, the clock time at
 * which the last one falls silent, and the next sound waits for it. The notices write to the
 * screen, wait for a key and then unwind with a ProgramExit exception.
 */
#include "console/console.h"

#include <cstdio>

#include "console/number_conversions.h"
#include "console/run_error.h"

namespace abacora {

namespace {

constexpr int lowest_tone = 37;
constexpr int highest_tone = 32767;
constexpr double longest_tone_ticks = 65535;
constexpr const char* module_name = "ABACORAX";

std::string hex4(int value) {
    // The mask keeps the result to four digits, which fit the buffer with their terminator: 980
    // gives 03D4 and -1 gives FFFF.
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

}  // namespace

Console::Console(Platform& platform, PrinterPort& printer_port, FileSystem& file_system)
    : platform_(platform), printer_(printer_port), file_system_(file_system) {}

std::optional<Key> Console::take_key() {
    printer_.flush();
    return platform_.take_key();
}

std::optional<Key> Console::poll_key() {
    const std::optional<Key> key = take_key();
    if (key == keys::ctrl_c) break_program();
    return key;
}

Key Console::wait_key() {
    const Key key = wait_key_or_ctrl_c();
    if (key == keys::ctrl_c) break_program();
    return key;
}

Key Console::wait_key_or_ctrl_c() {
    for (;;) {
        if (const std::optional<Key> key = take_key()) return *key;
        idle();
    }
}

void Console::before_waiting() {
    printer_.flush();
    platform_.show(screen_);
}

void Console::idle() {
    before_waiting();
    // A false result means that no key can come any more; ending here keeps wait_key_or_ctrl_c
    // from looping forever.
    if (!platform_.wait_for_key(std::nullopt)) input_lost();
}

void Console::flush_keys() {
    while (platform_.take_key()) {
    }
}

void Console::beep() {
    // Once the tone is over the difference is zero or negative, and pause returns at once.
    pause(tone_end_ - platform_.now());
    platform_.bell();
}

void Console::tone(double hertz, double ticks) {
    const double frequency = round_half_even(hertz);
    const double whole_ticks = round_half_even(ticks);
    // The limits apply to the rounded values, so 36.4 Hz counts as 36 and is refused, while 0
    // passes as a frequency.
    if ((frequency != 0 && frequency < lowest_tone) || frequency < 0 || frequency > highest_tone ||
        whole_ticks < 0 || whole_ticks > longest_tone_ticks)
        throw RunError{err::illegal_function_call};
    // One tick lasts 1 / 18.2, about 0.055 seconds. Ticks that round to 0 silence the sounding
    // tone instead of waiting for it.
    const double duration = whole_ticks / ticks_per_second;
    if (duration == 0) {
        silence();
        return;
    }
    pause(tone_end_ - platform_.now());
    platform_.sound(static_cast<int>(frequency), duration);
    tone_end_ = platform_.now() + duration;
}

void Console::silence() {
    if (tone_end_ > platform_.now()) platform_.sound(0, 0);
    tone_end_ = 0;
}

float Console::seconds_since_midnight() {
    const TimeOfDay t = platform_.time_of_day();
    return static_cast<float>(t.hours * 3600 + t.minutes * 60 + t.seconds + t.hundredths / 100.0);
}

void Console::pause(double seconds) {
    if (seconds <= 0) return;
    before_waiting();
    platform_.sleep_until(platform_.now() + seconds);
}

void Console::close_all() { printer_.close(); }

// Nothing can be reported at the end any more, so the printer is let go
// without a verdict; the shell has closed it with one where it could.
void Console::return_to_system(Ending how) {
    printer_.let_go();
    platform_.show(screen_);
    // Thrown rather than exiting on the spot, so that the callers' destructors run on the way out.
    throw ProgramExit{how, 0};
}

void Console::end_program() { return_to_system(Ending::normal); }

void Console::input_lost() { return_to_system(Ending::input_lost); }

void Console::print_place(int line_label, int offset) {
    screen_.text(" in ");
    screen_.text("line ");
    screen_.text(std::to_string(line_label));
    screen_.text(" of ");
    screen_.text("module ");
    screen_.text(module_name);
    screen_.text(" at address ");
    screen_.text(hex4(line_label));
    screen_.text(":");
    screen_.text(hex4(offset), End::line);
}

namespace {

// The end of every notice: the key that returns to the system. Ctrl+C is
// such a key too, as the program is ending anyway.
void hit_any_key(Console& console) {
    Screen& screen = console.screen();
    screen.line_end();
    screen.text("Hit any key to return to system");
    // Keys typed before the notice must not dismiss it unread. The wait below takes Ctrl+C as a
    // plain key, since wait_key would start the break notice again from inside itself.
    console.flush_keys();
    console.wait_key_or_ctrl_c();
    screen.line_end();
}

}  // namespace

void Console::stop_program(int line_label) {
    screen_.line_end();
    screen_.line_end();
    screen_.text("STOP");
    print_place(line_label, 0);
    hit_any_key(*this);
    return_to_system(Ending::stop);
}

void Console::break_program() {
    screen_.text("*Break*", End::line);
    hit_any_key(*this);
    return_to_system(Ending::break_key);
}

void Console::fatal_error(int error_number, int line_label) {
    screen_.line_end();
    screen_.line_end();
    screen_.text(error_text(error_number));
    print_place(line_label, error_number);
    hit_any_key(*this);
    return_to_system(Ending::fatal);
}

}  // namespace abacora
