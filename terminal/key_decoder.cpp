#include "terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "console/code_page.h"
#include "console/keys.h"

namespace abacora {

namespace {

constexpr char escape = key_character::escape;
constexpr std::uint8_t first_non_ascii = 0x80;
// A sequence longer than this is noise, not a key.
constexpr std::size_t longest_sequence = 32;
// The modifier parameter of a key sequence is 1 plus these bits.
constexpr int ctrl_bit = 4;

// A key that ends in a letter (CSI or SS3) or a number (CSI n ~), with the
// scan code it gives alone and with Ctrl (none: Ctrl changes nothing).
struct SequenceKey {
    int name;
    ScanCode scan;
    std::optional<ScanCode> ctrl_scan = std::nullopt;
};

constexpr std::array<SequenceKey, 11> letter_keys{{
    {'A', ScanCode::up},
    {'B', ScanCode::down},
    {'C', ScanCode::right, ScanCode::ctrl_right},
    {'D', ScanCode::left, ScanCode::ctrl_left},
    {'H', ScanCode::home, ScanCode::ctrl_home},
    {'F', ScanCode::end, ScanCode::ctrl_end},
    {'P', ScanCode::f1},
    {'Q', ScanCode::f2},
    {'R', ScanCode::f3},
    {'S', ScanCode::f4},
    {'Z', ScanCode::shift_tab},
}};

// SS3 with a lower-case letter: the Ctrl+cursor keys of rxvt.
constexpr std::array<SequenceKey, 4> rxvt_ctrl_keys{{
    {'a', ScanCode::up},
    {'b', ScanCode::down},
    {'c', ScanCode::ctrl_right},
    {'d', ScanCode::ctrl_left},
}};

// CSI n ~, the numbers of the VT220 editing and function keys (7 and 8 are
// rxvt's Home and End).
constexpr std::array<SequenceKey, 20> number_keys{{
    {1, ScanCode::home, ScanCode::ctrl_home},
    {2, ScanCode::insert},
    {3, ScanCode::del},
    {4, ScanCode::end, ScanCode::ctrl_end},
    {5, ScanCode::page_up},
    {6, ScanCode::page_down},
    {7, ScanCode::home, ScanCode::ctrl_home},
    {8, ScanCode::end, ScanCode::ctrl_end},
    {11, ScanCode::f1},
    {12, ScanCode::f2},
    {13, ScanCode::f3},
    {14, ScanCode::f4},
    {15, ScanCode::f5},
    {17, ScanCode::f6},
    {18, ScanCode::f7},
    {19, ScanCode::f8},
    {20, ScanCode::f9},
    {21, ScanCode::f10},
    {23, ScanCode::f11},
    {24, ScanCode::f12},
}};

// The Linux console's F1 to F5: CSI [ A to CSI [ E.
constexpr std::array<SequenceKey, 5> linux_function_keys{{
    {'A', ScanCode::f1},
    {'B', ScanCode::f2},
    {'C', ScanCode::f3},
    {'D', ScanCode::f4},
    {'E', ScanCode::f5},
}};

// rxvt ends a VT220 key with ^ under Ctrl, @ under Ctrl+Shift and $ under
// Shift, in place of ~.
bool is_number_key_end(char c) { return c == '~' || c == '^' || c == '@' || c == '$'; }
bool is_rxvt_ctrl_end(char c) { return c == '^' || c == '@'; }

bool in_range(char c, int low, int high) {
    const auto code = static_cast<std::uint8_t>(c);
    return code >= low && code <= high;
}
bool is_final_byte(char c) { return in_range(c, 0x40, 0x7E); }
bool is_parameter_byte(char c) { return in_range(c, 0x20, 0x3F); }

template <std::size_t n>
const SequenceKey* find_key(const std::array<SequenceKey, n>& table, int name) {
    for (const SequenceKey& key : table)
        if (key.name == name) return &key;
    return nullptr;
}

Key extended_key(const SequenceKey* key, bool ctrl) {
    return Key{ctrl && key->ctrl_scan ? *key->ctrl_scan : key->scan};
}

// The parameters of a sequence, "n;m": the key number and the modifier,
// each 1 when left out. None for anything but digits and one semicolon.
struct Parameters {
    int number = 1;
    int modifier = 1;
};

std::optional<int> parse_number(std::string_view digits, int absent) {
    if (digits.empty()) return absent;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<Parameters> parse_parameters(std::string_view text) {
    const std::size_t semicolon = text.find(';');
    const auto number = parse_number(text.substr(0, semicolon), 1);
    const auto modifier =
        parse_number(semicolon == std::string_view::npos ? "" : text.substr(semicolon + 1), 1);
    if (!number || !modifier) return std::nullopt;
    return Parameters{*number, *modifier};
}

bool has_ctrl(int modifier) { return ((modifier - 1) & ctrl_bit) != 0; }

// The key of a finished sequence; none for one that no key of ours sends.
std::optional<Key> sequence_key(std::string_view sequence) {
    const char kind = sequence[1];
    const char final = sequence.back();
    const std::string_view middle = sequence.substr(2, sequence.size() - 3);
    if (kind == 'O') {
        const auto modifier = parse_number(middle, 1);
        if (!modifier) return std::nullopt;
        if (const SequenceKey* key = find_key(letter_keys, final))
            return extended_key(key, has_ctrl(*modifier));
        if (const SequenceKey* key = find_key(rxvt_ctrl_keys, final)) return extended_key(key, false);
        return std::nullopt;
    }
    if (middle == "[") {
        if (const SequenceKey* key = find_key(linux_function_keys, final))
            return extended_key(key, false);
        return std::nullopt;
    }
    const auto parameters = parse_parameters(middle);
    if (!parameters) return std::nullopt;
    const bool ctrl = has_ctrl(parameters->modifier);
    if (is_number_key_end(final)) {
        if (const SequenceKey* key = find_key(number_keys, parameters->number))
            return extended_key(key, ctrl || is_rxvt_ctrl_end(final));
        return std::nullopt;
    }
    if (const SequenceKey* key = find_key(letter_keys, final)) return extended_key(key, ctrl);
    return std::nullopt;
}

enum class Progress { more, finished, not_a_sequence };

// How far the bytes after an Esc have come, judged by the byte just added:
// CSI (Esc [) takes parameter bytes up to a final byte, SS3 (Esc O) digits
// up to one, and the Linux console's Esc [ [ one letter.
Progress escape_progress(std::string_view text) {
    if (text.size() == 1) return Progress::more;
    if (text.size() > longest_sequence) return Progress::not_a_sequence;
    const char kind = text[1];
    const char last = text.back();
    if (kind != '[' && kind != 'O') return Progress::not_a_sequence;
    if (text.size() == 2) return Progress::more;
    if (kind == 'O') {
        if (in_range(last, '0', '9')) return Progress::more;
        return is_final_byte(last) ? Progress::finished : Progress::not_a_sequence;
    }
    if (text == "\x1b[[") return Progress::more;
    if (text.starts_with("\x1b[[")) return is_final_byte(last) ? Progress::finished : Progress::not_a_sequence;
    if (last == '$' && text.find_first_not_of("0123456789;", 2) == text.size() - 1)
        return Progress::finished;  // rxvt's Shift form of a VT220 key
    if (is_parameter_byte(last)) return Progress::more;
    return is_final_byte(last) ? Progress::finished : Progress::not_a_sequence;
}

// Alt with a key of the PC keyboard's rows of letters and digits gives the
// scan code of that key; these are the rows and the first scan code of each.
// (Alt with a digit or '-' or '=' has codes of its own, from 120 on.)
struct KeyboardRow {
    std::string_view keys;
    int first_scan_code;
};

constexpr std::array<KeyboardRow, 4> alt_rows{{
    {"qwertyuiop", 16},
    {"asdfghjkl", 30},
    {"zxcvbnm", 44},
    {"1234567890-=", 120},
}};

// Esc [ and Esc O start sequences, so they are never Alt chords.
bool makes_alt_chord(char c) { return in_range(c, 0x20, 0x7E) && c != '[' && c != 'O'; }

// Alt with a character: the key's scan code, Shift or not; a key with no
// meaning for a character that no key of those rows types.
Key alt_chord_key(char character) {
    const char lower = in_range(character, 'A', 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
    for (const KeyboardRow& row : alt_rows)
        if (const std::size_t at = row.keys.find(lower); at != std::string_view::npos)
            return Key{static_cast<ScanCode>(row.first_scan_code + static_cast<int>(at))};
    return keys::no_meaning;
}

// The length of the UTF-8 character that a byte starts; 0 for a byte that
// cannot start one.
std::size_t utf8_length(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool is_continuation(char c) { return in_range(c, 0x80, 0xBF); }

// The key of one ASCII byte. Terminals send Delete (127) for Backspace; the
// character 0 comes from Ctrl+2, an extended key on the PC.
Key ascii_key(char character) {
    if (character == key_character::rubout) return keys::backspace;
    if (character == '\0') return Key{ScanCode::ctrl_2};
    return Key{character};
}

}  // namespace

void KeyDecoder::add(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        add_byte(bytes[at]);
        const bool escape_starts = bytes[at] == escape && pending_.size() == 1;
        if (escape_starts && at + 1 < bytes.size() && makes_alt_chord(bytes[at + 1])) {
            pending_.clear();
            push(alt_chord_key(bytes[++at]));
        }
    }
}

// A byte that cannot start a character, or a character broken off or
// encoded wrongly, is a key with no meaning, so that nothing typed goes
// unanswered.
void KeyDecoder::add_byte(char byte) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (!pending_.empty() && pending_[0] == escape) {
        pending_ += byte;
        finish_escape();
    } else if (!pending_.empty()) {
        if (!is_continuation(byte)) {
            pending_.clear();
            push(keys::no_meaning);
            add_byte(byte);
            return;
        }
        pending_ += byte;
        finish_character();
    } else if (byte == escape) {
        pending_ = byte;
    } else if (code >= first_non_ascii) {
        if (utf8_length(code) != 0)
            pending_ = byte;
        else
            push(keys::no_meaning);
    } else {
        push(ascii_key(byte));
    }
}

void KeyDecoder::finish_escape() {
    switch (escape_progress(pending_)) {
    case Progress::more:
        return;
    case Progress::finished: {
        const std::string sequence = std::move(pending_);
        pending_.clear();
        if (auto key = sequence_key(sequence)) push(*key);
        return;
    }
    case Progress::not_a_sequence: {
        const std::string typed = pending_.substr(1);
        pending_.clear();
        push(keys::escape);
        add(typed);
        return;
    }
    }
}

// A character that the code page lacks is a key with no meaning.
void KeyDecoder::finish_character() {
    if (pending_.size() < utf8_length(static_cast<std::uint8_t>(pending_[0]))) return;
    const auto character = character_of_utf8(pending_);
    const auto code = character ? code_of(*character) : std::nullopt;
    push(code ? Key{static_cast<char>(*code)} : keys::no_meaning);
    pending_.clear();
}

void KeyDecoder::time_out() {
    while (!pending_.empty()) {
        if (pending_[0] != escape) {
            pending_.clear();
            push(keys::no_meaning);
            return;
        }
        const std::string typed = pending_.substr(1);
        pending_.clear();
        push(keys::escape);
        add(typed);
    }
}

std::size_t KeyDecoder::room() const {
    const std::size_t taken = count_ + pending_.size();
    return taken < most_keys_waiting ? most_keys_waiting - taken : 0;
}

void KeyDecoder::push(Key key) {
    if (count_ == most_keys_waiting) return;
    waiting_keys_[(first_ + count_) % most_keys_waiting] = key;
    ++count_;
}

std::optional<Key> KeyDecoder::take_key() {
    if (count_ == 0) return std::nullopt;
    const Key oldest = waiting_keys_[first_];
    first_ = (first_ + 1) % most_keys_waiting;
    --count_;
    return oldest;
}

}  // namespace abacora
