#pragma once
// Keys as poll key returns them: an ordinary key is its one character (code
// page 437), an extended key (a cursor, editing or function key, an Alt
// chord) the PC keyboard's scan code, which the keyboard gives as the
// character 0 followed by that code. The terminal's key decoder makes them;
// the line editor and the tools read them.

#include <cstdint>
#include <string_view>

namespace abacora {

// The scan codes of the extended keys that the program names. Every other
// code, such as an Alt chord's, is a ScanCode without a name.
enum class ScanCode : std::uint8_t {
    ctrl_2 = 3,  // the key that types the character 0
    shift_tab = 15,
    f1 = 59,
    f2 = 60,
    f3 = 61,
    f4 = 62,
    f5 = 63,
    f6 = 64,
    f7 = 65,
    f8 = 66,
    f9 = 67,
    f10 = 68,
    home = 71,
    up = 72,
    page_up = 73,
    left = 75,
    right = 77,
    end = 79,
    down = 80,
    page_down = 81,
    insert = 82,
    del = 83,
    ctrl_left = 115,
    ctrl_right = 116,
    ctrl_end = 117,
    ctrl_home = 119,
    f11 = 133,
    f12 = 134,
};

inline constexpr int code_of(ScanCode code) { return static_cast<int>(code); }

// One key: a character or a scan code.
class Key {
public:
    // As with a number, a Key declared without a value holds none until one
    // is assigned: the decoder's ring of waiting keys is never cleared.
    Key() = default;
    constexpr explicit Key(char character)
        : code_(static_cast<std::uint8_t>(character)), extended_(false) {}
    constexpr explicit Key(ScanCode scan_code)
        : code_(static_cast<std::uint8_t>(scan_code)), extended_(true) {}

    constexpr bool is_extended() const { return extended_; }
    // The character of an ordinary key; 0 for an extended key, as the
    // keyboard gives its first character.
    constexpr char character() const { return extended_ ? '\0' : static_cast<char>(code_); }
    // The scan code of an extended key; 0 for an ordinary key.
    constexpr ScanCode scan_code() const { return extended_ ? ScanCode{code_} : ScanCode{}; }

    friend constexpr bool operator==(Key, Key) = default;

private:
    std::uint8_t code_;
    bool extended_;
};

// The characters of the one-byte keys.
namespace key_character {
inline constexpr char ctrl_c = '\x03';
inline constexpr char backspace = '\b';
inline constexpr char tab = '\t';
inline constexpr char enter = '\r';
inline constexpr char escape = '\x1b';
// What most terminals send for the Backspace key.
inline constexpr char rubout = '\x7f';
}  // namespace key_character

namespace keys {
inline constexpr Key enter{key_character::enter};
inline constexpr Key backspace{key_character::backspace};
inline constexpr Key tab{key_character::tab};
inline constexpr Key escape{key_character::escape};
inline constexpr Key ctrl_c{key_character::ctrl_c};
inline constexpr Key up{ScanCode::up};
inline constexpr Key down{ScanCode::down};
inline constexpr Key left{ScanCode::left};
inline constexpr Key right{ScanCode::right};
inline constexpr Key home{ScanCode::home};
inline constexpr Key end{ScanCode::end};
inline constexpr Key page_up{ScanCode::page_up};
inline constexpr Key page_down{ScanCode::page_down};
inline constexpr Key insert{ScanCode::insert};
inline constexpr Key del{ScanCode::del};
inline constexpr Key f1{ScanCode::f1};
inline constexpr Key ctrl_left{ScanCode::ctrl_left};
inline constexpr Key ctrl_right{ScanCode::ctrl_right};
inline constexpr Key ctrl_end{ScanCode::ctrl_end};
inline constexpr Key ctrl_home{ScanCode::ctrl_home};
// A key that means nothing to the program, such as a typed character that
// the code page lacks: the scan code 0.
inline constexpr Key no_meaning{ScanCode{0}};

// Whether a key is the one letter `capital`, in either case: the way every
// command letter of the program is recognised.
constexpr bool is_letter(Key key, char capital) {
    return key == Key{capital} || key == Key{static_cast<char>(capital - 'A' + 'a')};
}

// Whether a typed answer is that letter alone.
constexpr bool is_letter(std::string_view answer, char capital) {
    return answer.size() == 1 && is_letter(Key{answer[0]}, capital);
}
}  // namespace keys

}  // namespace abacora
