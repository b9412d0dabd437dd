#pragma once
// Keys as poll key returns them: an ordinary key is its one character (code
// page 437), an extended key (a cursor, editing or function key) the
// character 0 followed by the PC keyboard's scan code. The terminal's key
// decoder makes them; the line editor and the tools read them.

#include <cstdint>
#include <string>
#include <string_view>

namespace abacora {

// The scan codes of the extended keys that the program makes or reads.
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
inline std::string extended(char scan_code) { return std::string{'\0', scan_code}; }
inline std::string extended(ScanCode code) { return extended(static_cast<char>(code)); }

inline const std::string enter(1, key_character::enter);
inline const std::string backspace(1, key_character::backspace);
inline const std::string tab(1, key_character::tab);
inline const std::string escape(1, key_character::escape);
inline const std::string ctrl_c(1, key_character::ctrl_c);
inline const std::string up = extended(ScanCode::up);
inline const std::string down = extended(ScanCode::down);
inline const std::string left = extended(ScanCode::left);
inline const std::string right = extended(ScanCode::right);
inline const std::string home = extended(ScanCode::home);
inline const std::string end = extended(ScanCode::end);
inline const std::string page_up = extended(ScanCode::page_up);
inline const std::string page_down = extended(ScanCode::page_down);
inline const std::string insert = extended(ScanCode::insert);
inline const std::string del = extended(ScanCode::del);
inline const std::string f1 = extended(ScanCode::f1);
inline const std::string ctrl_left = extended(ScanCode::ctrl_left);
inline const std::string ctrl_right = extended(ScanCode::ctrl_right);
inline const std::string ctrl_end = extended(ScanCode::ctrl_end);
inline const std::string ctrl_home = extended(ScanCode::ctrl_home);
// A key that means nothing to the program, such as a typed character that
// the code page lacks: the character 0 and the scan code 0.
inline const std::string no_meaning = extended('\0');

// Whether a key or a typed answer is the one letter `capital` alone, in
// either case: the way every command letter of the program is recognised.
inline bool is_letter(std::string_view text, char capital) {
    return text.size() == 1 && (text[0] == capital || text[0] == capital - 'A' + 'a');
}
}  // namespace keys

}  // namespace abacora
