#include "terminal/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "console/code_page.h"
#include "terminal/monochrome.h"
#include "terminal/screen_diff.h"

namespace abacora {

namespace {

// The PC's colours 0 to 7 (black, blue, green, cyan, red, magenta, brown,
// white) as the terminal numbers them; brown is its dark yellow.
constexpr std::array<int, 8> terminal_colour_of{0, 4, 2, 6, 1, 5, 3, 7};
constexpr int bright_bit = 8;
constexpr int blink_bit = 0x80;
constexpr int colours_with_bright = 16;
constexpr int least_colours = 8;
constexpr std::uint8_t blank = ' ';
// Steps of one kind (cuf1, cub1, cud1) repeated at most this often before
// a parameterised move is surely shorter.
constexpr int most_repeated_steps = 4;
// An update that changes this many rows may be shorter as a clear and the
// screen drawn whole.
constexpr int rows_worth_a_clear = 8;
// A scroll is tried when it would bring this many changed rows back.
constexpr int rows_worth_a_scroll = 2;

std::size_t at(int row, int column) { return static_cast<std::size_t>((row - 1) * screen_columns + (column - 1)); }

std::string repeated(const std::string& step, int times) {
    std::string steps;
    for (int i = 0; i < times; ++i) steps += step;
    return steps;
}

// Whether every cell of the row is `cell`: the first is, and each is the
// same as the one after it. One comparison of memory for the blank rows
// that most screens are made of.
bool row_all(const ScreenCells& cells, int row, const Cell& cell) {
    const Cell* first = &cells[at(row, 1)];
    return *first == cell && std::memcmp(first, first + 1, (screen_columns - 1) * sizeof(Cell)) == 0;
}

bool row_changed(const TerminalView& view, const ScreenCells& wanted, int row) {
    return !view.rows_known[row - 1] || !rows_equal(view.cells, wanted, row, row);
}

// One rendering in progress: the bytes so far and what the terminal will
// show once it has them.
class Drawing {
public:
    Drawing(const Renderer& renderer, TerminalView view, const ScreenCells& wanted)
        : renderer_(renderer), caps_(renderer.capabilities()), view_(std::move(view)), wanted_(wanted) {}

    const TerminalView& view() const { return view_; }
    std::string& bytes() { return bytes_; }

    bool row_changed(int row) const { return abacora::row_changed(view_, wanted_, row); }

    // Clears the terminal with the blanks of `attribute`, or with its own
    // colours where erasing cannot draw those blanks: every row is then
    // drawn whole.
    void clear_with(std::uint8_t attribute) {
        const Pen& pen = renderer_.look_of(Cell{blank, attribute});
        const bool drawn_by_clear = renderer_.erases_as(pen);
        set_pen(drawn_by_clear ? pen : Pen{});
        bytes_ += caps_.clear_screen;
        view_.row = view_.column = 1;
        if (drawn_by_clear) {
            view_.cells.fill(Cell{blank, attribute});
            view_.rows_known.set();
        } else {
            view_.rows_known.reset();
        }
    }

    // Scrolls rows top to bottom up by `count` rows. The rows brought in
    // are blanks in the pen's colours, which are made those of the region's
    // last blank where erasing draws it; else they are drawn whole
    // afterwards.
    void scroll_up(int top, int bottom, int count) {
        const bool whole = top == 1 && bottom == view_.terminal_rows;
        if (!whole) bytes_ += expanded(caps_.scroll_region, top - 1, bottom - 1);
        // Setting the region may move the cursor.
        if (!whole) view_.row = view_.column = 0;
        move_to_row(bottom);
        const Cell& last = wanted_[at(bottom, screen_columns)];
        const bool blanks_known = last.code == blank && renderer_.erases_as(renderer_.look_of(last));
        if (blanks_known) set_pen(renderer_.look_of(last));
        bytes_ += repeated(caps_.scroll_forward, count);
        if (!whole) {
            bytes_ += expanded(caps_.scroll_region, 0, view_.terminal_rows - 1);
            view_.row = view_.column = 0;
        }
        for (int row = top; row <= bottom - count; ++row) {
            std::copy_n(&view_.cells[at(row + count, 1)], screen_columns, &view_.cells[at(row, 1)]);
            view_.rows_known[row - 1] = view_.rows_known[row + count - 1];
        }
        for (int row = bottom - count + 1; row <= bottom; ++row) {
            std::fill_n(&view_.cells[at(row, 1)], screen_columns, last);
            view_.rows_known[row - 1] = blanks_known;
        }
    }

    // Every row brought up to the wanted cells, top to bottom. A block of
    // blank rows at the bottom may go with one erase to the screen's end.
    void draw_rows() {
        const int block = bottom_blank_block();
        for (int row = 1; row < block; ++row) draw_row(row);
        if (block > height()) return;
        int changed = 0;
        for (int row = block; row <= height(); ++row) changed += row_changed(row) ? 1 : 0;
        if (changed < 2) {
            for (int row = block; row <= height(); ++row) draw_row(row);
            return;
        }
        int row = block;
        while (!row_changed(row)) ++row;
        const int column = first_difference(row, 1);
        move_to(row, column);
        set_pen(renderer_.look_of(wanted_[at(row, column)]));
        bytes_ += caps_.clear_to_screen_end;
        for (int erased = row; erased <= screen_rows; ++erased) {
            std::copy_n(&wanted_[at(erased, 1)], screen_columns, &view_.cells[at(erased, 1)]);
            view_.rows_known[erased - 1] = true;
        }
    }

    void place_cursor(int row, int column) { move_to(row, std::min(column, screen_columns)); }

private:
    // The part of the screen that the terminal has room for: all of it,
    // but for the notice on a terminal too small.
    int height() const { return std::min(screen_rows, view_.terminal_rows); }
    int width() const { return std::min(screen_columns, view_.terminal_columns); }

    // The first row of the rows at the bottom that are wholly blank in one
    // attribute that erasing draws; past the screen when there are none.
    int bottom_blank_block() const {
        const int none = height() + 1;
        if (caps_.clear_to_screen_end.empty()) return none;
        const Cell& last = wanted_[at(height(), screen_columns)];
        if (last.code != blank || !renderer_.erases_as(renderer_.look_of(last))) return none;
        int row = height();
        while (row >= 1 && row_all(wanted_, row, last)) --row;
        return row + 1;
    }

    int first_difference(int row, int column) const {
        if (!view_.rows_known[row - 1]) return column;
        while (column <= width() && view_.cells[at(row, column)] == wanted_[at(row, column)]) ++column;
        return column;
    }

    // The column from which the row's end is erased rather than drawn, past
    // the row when it is not: the row ends in blanks of one attribute that
    // erasing draws, and they hold more changes than the erase costs.
    int erased_from(int row) const {
        const int none = width() + 1;
        const Cell& last = wanted_[at(row, width())];
        if (last.code != blank || caps_.clear_to_line_end.empty() || !renderer_.erases_as(renderer_.look_of(last)))
            return none;
        int start = width();
        while (start > 1 && wanted_[at(row, start - 1)] == last) --start;
        const int from = first_difference(row, start);
        if (from > width() || !view_.rows_known[row - 1]) return from;
        int changes = 0;
        for (int column = from; column <= width(); ++column)
            changes += view_.cells[at(row, column)] == wanted_[at(row, column)] ? 0 : 1;
        return changes > static_cast<int>(caps_.clear_to_line_end.size()) ? from : none;
    }

    void draw_row(int row) {
        if (!row_changed(row)) return;
        const int erase_from = erased_from(row);
        const bool known = view_.rows_known[row - 1];
        int column = 1;
        while (column < erase_from) {
            column = first_difference(row, column);
            if (column >= erase_from) break;
            int end = column;
            while (end < erase_from && !(known && view_.cells[at(row, end)] == wanted_[at(row, end)])) ++end;
            move_to(row, column);
            for (; column < end; ++column) put(row, column);
        }
        if (erase_from <= width()) {
            move_to(row, erase_from);
            set_pen(renderer_.look_of(wanted_[at(row, erase_from)]));
            bytes_ += caps_.clear_to_line_end;
        }
        // Cells past the terminal's width are not shown, and count as drawn.
        std::copy_n(&wanted_[at(row, 1)], screen_columns, &view_.cells[at(row, 1)]);
        view_.rows_known[row - 1] = true;
    }

    void put(int row, int column) {
        const Cell& cell = wanted_[at(row, column)];
        if (!view_.pen_known || !renderer_.shows_in(cell, view_.pen)) set_pen(renderer_.look_of(cell));
        bytes_ += renderer_.glyph_of_code(cell.code);
        // After the last column a terminal that wraps late waits on that row
        // (a carriage return is safe from there); one that wraps at once may
        // have scrolled.
        if (column == width()) {
            view_.column = 0;
            if (!caps_.wraps_late) view_.row = 0;
        } else {
            view_.column = column + 1;
        }
    }

    void set_pen(const Pen& pen) {
        if (view_.pen_known && view_.pen == pen) return;
        Pen now = view_.pen;
        const bool dropped = now.bold > pen.bold || now.reverse > pen.reverse || now.blink > pen.blink ||
                             (pen.foreground < 0 && now.foreground >= 0) ||
                             (pen.background < 0 && now.background >= 0);
        if (!view_.pen_known || dropped) {
            bytes_ += caps_.attributes_off;
            // Not every terminal's attributes off gives up the colours, nor
            // those another program left.
            const bool had_colours = !view_.pen_known || now.foreground >= 0 || now.background >= 0;
            if (had_colours && (pen.foreground < 0 || pen.background < 0)) bytes_ += caps_.colours_off;
            now = Pen{};
        }
        if (pen.bold && !now.bold) bytes_ += caps_.bold;
        if (pen.reverse && !now.reverse) bytes_ += caps_.reverse;
        if (pen.blink && !now.blink) bytes_ += caps_.blink;
        if (pen.foreground >= 0 && pen.foreground != now.foreground) bytes_ += renderer_.foreground()(pen.foreground);
        if (pen.background >= 0 && pen.background != now.background) bytes_ += renderer_.background()(pen.background);
        view_.pen = pen;
        view_.pen_known = true;
    }

    // The shortest way there. The cursor's address is always one; it and
    // the moves relative to the cursor that take parameters are only worked
    // out while they may be shorter than the best found so far.
    void move_to(int row, int column) {
        if (view_.row == row && view_.column == column) return;
        std::optional<std::string> best;
        const auto limit = [&] { return best ? best->size() : std::string::npos; };
        const auto consider = [&](const std::string& first, int from) {
            if (first.size() >= limit()) return;
            if (std::optional<std::string> rest = across(from, column, limit() - first.size()))
                best = first + *rest;
        };
        const bool row_known = view_.row > 0;
        const bool column_known = row_known && view_.column > 0;
        if (column_known && row == view_.row) {
            best = written_through(row, column);
            consider("", view_.column);
        }
        if (row_known && row >= view_.row && !caps_.carriage_return.empty() &&
            (row == view_.row || !caps_.cursor_down.empty()))
            consider(caps_.carriage_return + repeated(caps_.cursor_down, row - view_.row), 1);
        if (column_known && row > view_.row && !caps_.cursor_down.empty())
            consider(repeated(caps_.cursor_down, row - view_.row), view_.column);
        if (renderer_.shortest_cursor_address() < limit()) {
            std::string address = expanded(caps_.cursor_address, row - 1, column - 1);
            if (address.size() < limit()) best = std::move(address);
        }
        if (column_known && row != view_.row && !renderer_.row_address().empty() &&
            renderer_.row_address().shortest() < limit())
            consider(renderer_.row_address()(row - 1), view_.column);
        bytes_ += *best;
        view_.row = row;
        view_.column = column;
    }

    // Onto `row`, in any column.
    void move_to_row(int row) {
        if (view_.row == row) return;
        if (view_.row > 0 && view_.row < row && !caps_.cursor_down.empty() &&
            row - view_.row <= most_repeated_steps) {
            bytes_ += repeated(caps_.cursor_down, row - view_.row);
            view_.row = row;
            return;
        }
        move_to(row, 1);
    }

    // The cells between the cursor and `column` drawn again as they are: a
    // move as long as their bytes, where they show in the pen as it is.
    std::optional<std::string> written_through(int row, int column) const {
        if (column < view_.column || !view_.rows_known[row - 1] || !view_.pen_known ||
            column - view_.column > most_repeated_steps * 2)
            return std::nullopt;
        std::string text;
        for (int c = view_.column; c < column; ++c) {
            const Cell& cell = view_.cells[at(row, c)];
            if (!renderer_.shows_in(cell, view_.pen)) return std::nullopt;
            text += renderer_.glyph_of_code(cell.code);
        }
        return text;
    }

    // The shortest move along a row, from one column to another, if one is
    // shorter than `limit`.
    std::optional<std::string> across(int from, int to, std::size_t limit) const {
        std::optional<std::string> best;
        const auto take = [&](std::string move) {
            if (move.size() < limit) {
                limit = move.size();
                best = std::move(move);
            }
        };
        if (from == to) {
            take("");
            return best;
        }
        const int steps = std::abs(to - from);
        const std::string& step = to > from ? caps_.cursor_right : caps_.cursor_left;
        if (!step.empty() && steps <= most_repeated_steps) take(repeated(step, steps));
        const Expansions& column_address = renderer_.column_address();
        if (!column_address.empty() && column_address.shortest() < limit) take(column_address(to - 1));
        const Expansions& parm_right = renderer_.parm_right();
        if (to > from && !parm_right.empty() && parm_right.shortest() < limit) take(parm_right(to - from));
        if (to < from && !caps_.carriage_return.empty() && caps_.carriage_return.size() < limit)
            if (std::optional<std::string> rest = across(1, to, limit - caps_.carriage_return.size()))
                take(caps_.carriage_return + *rest);
        return best;
    }

    const Renderer& renderer_;
    const TerminalCapabilities& caps_;
    TerminalView view_;
    const ScreenCells& wanted_;
    std::string bytes_;
};

// A scroll of rows top to bottom up by `count` that brings rows already on
// the terminal to where they are wanted.
struct Scroll {
    int top = 0;
    int bottom = 0;
    int count = 0;
};

// The scroll that brings back the most of the `changed` rows, if one
// brings enough.
std::optional<Scroll> best_scroll(const TerminalView& view, const ScreenCells& wanted,
                                  const std::bitset<screen_rows>& changed) {
    // Whether scrolling up by `count` brings to `row` the cells wanted there.
    const auto brings = [&](int row, int count) {
        return row <= screen_rows - count && view.rows_known[row + count - 1] &&
               rows_equal(wanted, view.cells, row, row + count);
    };
    std::optional<Scroll> best;
    int best_rows = rows_worth_a_scroll - 1;
    for (int count = 1; count < screen_rows; ++count) {
        // A scroll that brings too few changed rows in all is not worth
        // looking at row by row: the common case, found by comparing the
        // changed rows alone.
        int changed_brought = 0;
        for (int row = 1; row <= screen_rows; ++row)
            if (changed[row - 1] && brings(row, count)) ++changed_brought;
        if (changed_brought < rows_worth_a_scroll) continue;
        int run_start = 0;
        int useful = 0;
        for (int row = 1; row <= screen_rows - count + 1; ++row) {
            if (brings(row, count)) {
                if (run_start == 0) run_start = row;
                if (changed[row - 1]) ++useful;
                continue;
            }
            if (run_start != 0 && useful > best_rows) {
                best_rows = useful;
                best = Scroll{run_start, row - 1 + count, count};
            }
            run_start = 0;
            useful = 0;
        }
    }
    return best;
}

// The fewest bytes a parameterised string can expand to: its plain
// characters and a digit for each number, unless it chooses between texts.
std::size_t shortest_expansion(const std::string& pattern) {
    if (pattern.find("%?") != std::string::npos) return 0;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            ++bytes;
            continue;
        }
        if (++i >= pattern.size()) break;
        const char code = pattern[i];
        if (code == '%' || code == 'd' || code == 'c') {
            ++bytes;
        } else if (code == 'p' || code == 'P' || code == 'g') {
            ++i;
        } else if (code == '{') {
            i = pattern.find('}', i);
            if (i == std::string::npos) break;
        } else if (code == '\'') {
            i += 2;
        }
    }
    return bytes;
}

// The attribute of most blank cells, the one to clear with.
std::uint8_t commonest_blank(const ScreenCells& wanted) {
    std::array<int, 256> counts{};
    for (int row = 1; row <= screen_rows; ++row) {
        const Cell* first = &wanted[at(row, 1)];
        if (first->code == blank && row_all(wanted, row, *first)) {
            counts[first->attribute] += screen_columns;
            continue;
        }
        for (const Cell* cell = first; cell != first + screen_columns; ++cell)
            if (cell->code == blank) ++counts[cell->attribute];
    }
    return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

Expansions::Expansions(std::string pattern, int parameters)
    : pattern_(std::move(pattern)), shortest_(shortest_expansion(pattern_)), values_(static_cast<std::size_t>(parameters)),
      known_(static_cast<std::size_t>(parameters)) {}

const std::string& Expansions::operator()(int parameter) const {
    const auto at = static_cast<std::size_t>(parameter);
    if (!known_[at]) {
        values_[at] = expanded(pattern_, parameter);
        known_[at] = true;
    }
    return values_[at];
}

Renderer::Renderer(TerminalCapabilities capabilities, bool colours)
    : capabilities_(std::move(capabilities)),
      colours_(colours && capabilities_.colours >= least_colours),
      column_address_(capabilities_.column_address, screen_columns),
      row_address_(capabilities_.row_address, screen_rows),
      parm_right_(capabilities_.parm_right, screen_columns),
      foreground_(capabilities_.foreground, colours_with_bright),
      background_(capabilities_.background, least_colours),
      shortest_cursor_address_(shortest_expansion(capabilities_.cursor_address)) {}

const Pen& Renderer::look_of(const Cell& cell) const {
    if (!looks_made_[cell.attribute]) make_looks(cell.attribute);
    return cell.code == blank ? blank_looks_[cell.attribute] : looks_[cell.attribute];
}

void Renderer::make_looks(std::uint8_t attribute) const {
    looks_[attribute] = colours_ ? colour_look(attribute) : plain_look(attribute);
    blank_looks_[attribute] = looks_[attribute];
    blank_looks_[attribute].bold = false;
    blank_looks_[attribute].blink = false;
    looks_made_[attribute] = true;
}

const std::string& Renderer::glyph_of_code(std::uint8_t code) const {
    std::string& glyph = glyphs_[code];
    // Every glyph is at least one byte, so an empty one is not made yet.
    if (glyph.empty()) glyph = utf8_of(glyph_of(code));
    return glyph;
}

// Bright foregrounds are the terminal's colours 8 to 15 where it has them,
// else bold.
Pen Renderer::colour_look(std::uint8_t attribute) const {
    const int foreground = attribute & 15;
    Pen pen;
    pen.foreground = terminal_colour_of[foreground & 7];
    if (foreground & bright_bit) {
        if (capabilities_.colours >= colours_with_bright)
            pen.foreground += bright_bit;
        else
            pen.bold = true;
    }
    pen.background = terminal_colour_of[(attribute >> 4) & 7];
    pen.blink = (attribute & blink_bit) != 0;
    return pen;
}

Pen Renderer::plain_look(std::uint8_t attribute) {
    const MonochromeLook look = monochrome_look(attribute);
    Pen pen;
    pen.reverse = look.reverse;
    pen.bold = look.bold;
    pen.blink = look.blink;
    return pen;
}

bool Renderer::shows_in(const Cell& cell, const Pen& pen) const {
    if (cell.code != blank) return look_of(cell) == pen;
    Pen plain = pen;
    plain.bold = false;
    plain.blink = false;
    return plain == look_of(cell);
}

bool Renderer::erases_as(const Pen& pen) const {
    if (pen.bold || pen.reverse || pen.blink) return false;
    return capabilities_.erases_in_background || (pen.foreground < 0 && pen.background < 0);
}

std::string Renderer::render(TerminalView& view, const ScreenCells& wanted, int row, int column) const {
    std::bitset<screen_rows> changed;
    for (int r = 1; r <= screen_rows; ++r) changed[r - 1] = row_changed(view, wanted, r);
    const auto changed_rows = static_cast<int>(changed.count());
    std::optional<Drawing> best;
    auto consider = [&](Drawing drawing) {
        drawing.draw_rows();
        drawing.place_cursor(row, column);
        if (!best || drawing.bytes().size() < best->bytes().size()) best.emplace(std::move(drawing));
    };
    if (view.rows_known.none() || changed_rows >= rows_worth_a_clear) {
        Drawing cleared(*this, view, wanted);
        cleared.clear_with(commonest_blank(wanted));
        consider(std::move(cleared));
    }
    if (view.rows_known.any()) {
        consider(Drawing(*this, view, wanted));
        const bool can_scroll = !capabilities_.scroll_forward.empty() && !capabilities_.scroll_region.empty();
        if (changed_rows >= rows_worth_a_scroll && can_scroll)
            if (const std::optional<Scroll> scroll = best_scroll(view, wanted, changed)) {
                Drawing scrolled(*this, view, wanted);
                scrolled.scroll_up(scroll->top, scroll->bottom, scroll->count);
                consider(std::move(scrolled));
                // The rows below scrolled too, where that spares setting a
                // region.
                if (scroll->top == 1 && view.terminal_rows == screen_rows && scroll->bottom < screen_rows) {
                    Drawing whole(*this, view, wanted);
                    whole.scroll_up(1, screen_rows, scroll->count);
                    consider(std::move(whole));
                }
            }
    }
    view = best->view();
    return std::move(best->bytes());
}

std::string Renderer::terminal_colours() const { return capabilities_.attributes_off + capabilities_.colours_off; }

std::string Renderer::cursor_to_row(int row) const { return expanded(capabilities_.cursor_address, row - 1, 0); }

}  // namespace abacora
