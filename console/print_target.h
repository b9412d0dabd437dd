#pragma once
// The print rules shared by the screen and the printer: text items under the
// fit rule, number items, edit-mask items, print zones, tabs and blank runs.
// A target only has to say which column it stands on and take one character.

#include <cstdint>
#include <string_view>

namespace abacora {

// What follows an item: nothing, a move to the next print zone, or a line end.
enum class End { stay, zone, line };

class PrintTarget {
public:
    static constexpr int width = 80;

    // The column the next character goes to: 1 to 80, or 81 while a wrap is
    // pending on the screen.
    virtual int column() const = 0;
    // One character; code 13 is a line end.
    virtual void send(std::uint8_t code) = 0;

    // A text item: breaks the line first when it does not fit what is left.
    void text(std::string_view s, End end = End::stay);
    // A number item in free format (sign, digits, one trailing blank).
    void number(float value, End end = End::stay);
    // An integer item (error and section numbers).
    void integer(long value, End end = End::stay);
    // A number through an edit mask: one item sent without the fit rule.
    void masked(std::string_view mask, float value, End end = End::stay);
    void masked(std::string_view mask, double value, End end = End::stay);

    void line_end() { send(13); }
    // Blanks up to column n of this line, or of the next line when the
    // column is already past n.
    void tab(int n);
    // (n mod 80) blanks, each with the usual wrap.
    void blanks(int n);

protected:
    ~PrintTarget() = default;

private:
    void send_all(std::string_view s);
    void finish(End end);
};

}  // namespace abacora
