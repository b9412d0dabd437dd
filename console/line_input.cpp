#include "console/line_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/number_conversions.h"
#include "console/number_reading.h"
#include "console/run_error.h"

namespace abacora {

namespace {

constexpr std::size_t max_line_length = 255;
constexpr std::size_t tab_width = 8;
constexpr std::string_view prompt_mark = "? ";
constexpr std::string_view redo_message = "Redo from start";
constexpr std::string_view blanks_before_item = " \t\n";
constexpr unsigned char first_printable = 32;

struct Place {
    int row;
    int column;
};

// One line being edited on the screen. The line is drawn from the place
// where the prompt left the cursor and every key redraws it from there; when
// the line grows past the bottom of the viewport the viewport scrolls and
// the start row moves up with it.
class LineEditor {
public:
    explicit LineEditor(Console& console)
        : console_(console),
          screen_(console.screen()),
          start_row_(screen_.row()),
          start_column_(screen_.column()),
          // Only a line that starts inside the viewport moves when it
          // scrolls; on row 25 below it the line has that row alone.
          moves_with_viewport_(start_row_ <= screen_.viewport_bottom()),
          top_row_(moves_with_viewport_ ? screen_.viewport_top() : screen_rows),
          bottom_row_(moves_with_viewport_ ? screen_.viewport_bottom() : screen_rows) {}

    // Edits until Enter, then ends the screen line below the typed text.
    std::string edit() {
        for (;;) {
            const Key key = console_.wait_key_or_ctrl_c();
            if (key == keys::enter) break;
            if (key == keys::ctrl_c) {
                stand_at(line_.size());
                console_.break_program();
            }
            if (!apply(key)) console_.beep();
            redraw();
        }
        stand_at(line_.size());
        screen_.line_end();
        return line_;
    }

private:
    // Carries out one key; false for a key that has no meaning here or that
    // would make the line too long.
    bool apply(Key key) {
        if (!key.is_extended()) return apply_character(key.character());
        if (key == keys::left) return move_to(cursor_ == 0 ? 0 : cursor_ - 1);
        if (key == keys::right) return move_to(std::min(cursor_ + 1, line_.size()));
        if (key == keys::home) return move_to(0);
        if (key == keys::end) return move_to(line_.size());
        if (key == keys::ctrl_left) return move_to(previous_word_start());
        if (key == keys::ctrl_right) return move_to(next_word_start());
        if (key == keys::del) return erase(cursor_, 1);
        if (key == keys::ctrl_end) return erase(cursor_, line_.size());
        if (key == keys::insert) {
            inserting_ = !inserting_;
            return true;
        }
        return false;
    }

    bool apply_character(char character) {
        if (character == key_character::backspace || character == key_character::rubout) {
            if (cursor_ == 0) return true;
            --cursor_;
            return erase(cursor_, 1);
        }
        if (character == key_character::escape) {
            line_.clear();
            cursor_ = 0;
            return true;
        }
        if (character == key_character::tab) return type(std::string(tab_width - cursor_ % tab_width, ' '));
        // Characters 128 to 255 of the code page are printable too.
        if (static_cast<unsigned char>(character) < first_printable) return false;
        return type(std::string(1, character));
    }

    // Types at the cursor, over the old characters or between them.
    bool type(const std::string& typed) {
        const std::size_t length = inserting_ ? line_.size() + typed.size()
                                              : std::max(line_.size(), cursor_ + typed.size());
        if (length > max_line_length) return false;
        if (inserting_)
            line_.insert(cursor_, typed);
        else
            line_.replace(cursor_, typed.size(), typed);
        cursor_ += typed.size();
        return true;
    }

    bool erase(std::size_t from, std::size_t count) {
        if (from < line_.size()) line_.erase(from, count);
        return true;
    }

    bool move_to(std::size_t offset) {
        cursor_ = offset;
        return true;
    }

    bool is_blank(std::size_t offset) const { return line_[offset] == ' '; }

    // Words are runs of characters between blanks.
    std::size_t previous_word_start() const {
        std::size_t at = cursor_;
        while (at > 0 && is_blank(at - 1)) --at;
        while (at > 0 && !is_blank(at - 1)) --at;
        return at;
    }

    std::size_t next_word_start() const {
        std::size_t at = cursor_;
        while (at < line_.size() && !is_blank(at)) ++at;
        while (at < line_.size() && is_blank(at)) ++at;
        return at;
    }

    // Where the character at `offset` of the line stands on the screen.
    Place place_of(std::size_t offset) const {
        const int cell = start_column_ - 1 + static_cast<int>(offset);
        return Place{start_row_ + cell / screen_columns, cell % screen_columns + 1};
    }

    bool visible(Place p) const { return p.row >= top_row_ && p.row <= bottom_row_; }

    void scroll_up_once() {
        screen_.place_cursor(bottom_row_, 1);
        screen_.line_end();
        --start_row_;
    }

    void redraw() {
        if (!line_.empty() && moves_with_viewport_)
            while (place_of(line_.size() - 1).row > bottom_row_) scroll_up_once();
        // Cells the line no longer covers are blanked.
        const std::size_t cells = std::max(line_.size(), drawn_);
        for (std::size_t i = 0; i < cells; ++i) {
            const Place p = place_of(i);
            if (!visible(p)) continue;
            screen_.place_cursor(p.row, p.column);
            screen_.send(i < line_.size() ? static_cast<std::uint8_t>(line_[i]) : ' ');
        }
        drawn_ = line_.size();
        stand_at(cursor_);
    }

    // Puts the screen cursor on the character at `offset`. Just past a
    // character in column 80 the line has not yet been broken: the cursor is
    // left with its wrap pending, as printing that character left it.
    void stand_at(std::size_t offset) {
        const int cell = start_column_ - 1 + static_cast<int>(offset);
        if (offset == line_.size() && cell > 0 && cell % screen_columns == 0) {
            const Place last{start_row_ + (cell - 1) / screen_columns, screen_columns};
            if (visible(last)) {
                screen_.place_cursor_with_wrap_pending(last.row);
                return;
            }
        }
        const Place p = place_of(offset);
        screen_.place_cursor(std::clamp(p.row, top_row_, bottom_row_), p.column);
    }

    Console& console_;
    Screen& screen_;
    int start_row_;
    const int start_column_;  // 81 when the prompt left a wrap pending
    const bool moves_with_viewport_;
    const int top_row_;
    const int bottom_row_;
    std::string line_;
    std::size_t cursor_ = 0;
    std::size_t drawn_ = 0;
    bool inserting_ = false;
};

// The prompt goes out as it is, without the fit rule of a text item.
void print_prompt(Screen& screen, std::string_view prompt) {
    for (char c : prompt) screen.send(static_cast<std::uint8_t>(c));
}

std::string read_answer(Console& console, std::string_view prompt, PromptMark mark) {
    print_prompt(console.screen(), prompt);
    if (mark == PromptMark::shown) print_prompt(console.screen(), prompt_mark);
    return LineEditor(console).edit();
}

bool only_blanks(std::string_view rest) {
    return rest.find_first_not_of(blanks_before_item) == std::string_view::npos;
}

std::string_view without_leading_blanks(std::string_view line) {
    const std::size_t first = line.find_first_not_of(blanks_before_item);
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

// The one text item of a typed line, or nothing when more follows it.
std::optional<std::string> text_item(std::string_view line) {
    const std::string_view item = without_leading_blanks(line);
    if (item.starts_with('"')) {
        const std::size_t close = item.find('"', 1);
        if (close == std::string_view::npos) return std::string(item.substr(1));
        if (!only_blanks(item.substr(close + 1))) return std::nullopt;
        return std::string(item.substr(1, close - 1));
    }
    if (item.find(',') != std::string_view::npos) return std::nullopt;
    const std::size_t last = item.find_last_not_of(' ');
    return std::string(item.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

enum class Verdict { valid, invalid, overflow };

struct NumberAnswer {
    Verdict verdict;
    float value = 0;
};

// The one number item of a typed line. No error of the number reading
// leaves here: a type mark the value does not fit makes the answer invalid,
// a value beyond the single range is an overflow.
NumberAnswer number_item(std::string_view line) {
    const std::string_view item = without_leading_blanks(line);
    const std::size_t extent = numeric_extent(item);
    if (!only_blanks(item.substr(extent))) return {Verdict::invalid};
    double value = 0;
    const int error = try_numeric_value(item.substr(0, extent), value);
    if (error == err::overflow || (error == 0 && !fits_single(value)))
        return {Verdict::overflow};
    if (error != 0) return {Verdict::invalid};
    return {Verdict::valid, static_cast<float>(value)};
}

// Below the typed line and an empty row, then the read starts again.
void redo_from_start(Screen& screen) {
    screen.line_end();
    screen.text(redo_message, End::line);
}

void report_overflow(Screen& screen) {
    screen.line_end();
    screen.text(error_text(err::overflow));
}

}  // namespace

std::string read_whole_line(Console& console, std::string_view prompt) {
    print_prompt(console.screen(), prompt);
    return LineEditor(console).edit();
}

std::string read_text_item(Console& console, std::string_view prompt, PromptMark mark) {
    for (;;) {
        if (auto item = text_item(read_answer(console, prompt, mark))) return *item;
        redo_from_start(console.screen());
    }
}

float read_number_item(Console& console, std::string_view prompt, PromptMark mark) {
    for (;;) {
        const NumberAnswer answer = number_item(read_answer(console, prompt, mark));
        if (answer.verdict == Verdict::valid) return answer.value;
        if (answer.verdict == Verdict::overflow) report_overflow(console.screen());
        redo_from_start(console.screen());
    }
}

}  // namespace abacora
