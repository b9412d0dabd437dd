/*
 * Checks how terminal bytes become PC keys, from single known sequences up to random streams.
 * Bytes go into one decoder through add(), each call standing for one read, and the finished keys
 * are drained with take_key(). Unfinished bytes stay pending across calls, so a test may feed a
 * sequence in pieces. Calling time_out() stands for the passing of the delay, so no test sleeps.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/code_page.h"
#include "terminal/key_decoder.h"
#include "tests/support/key_names.h"

namespace abacora {
namespace {

// A new fixture is built for each test, so a test starts with an empty decoder. Within a test,
// whatever one step leaves pending meets the next step's bytes.
class KeyDecoderTest : public ::testing::Test {
protected:
    // Every key that the bytes finish, in order.
    std::vector<Key> keys_of(std::string_view bytes) {
        decoder.add(bytes);
        return taken();
    }
    // Asks until take_key() gives none. Tests call it directly after time_out(), which can finish
    // keys without new bytes.
    std::vector<Key> taken() {
        std::vector<Key> keys;
        while (const std::optional<Key> key = decoder.take_key()) keys.push_back(*key);
        return keys;
    }

    KeyDecoder decoder;
};

using Keys = std::vector<Key>;


// A key known by its PC scan code instead of a character, as scan(60) for F2.
Key scan(int code) { return Key{static_cast<ScanCode>(code)}; }

struct SequenceCase {
    const char* bytes;
    Key key;
};

// What xterm, the VT220 family (tmux, screen), the Linux console and rxvt
// send for the keys, with the scan code each gives on a PC.
const SequenceCase sequence_cases[] = {
    {"\x1b[A", keys::up},          {"\x1bOA", keys::up},          {"\x1b[B", keys::down},
    {"\x1bOB", keys::down},        {"\x1b[C", keys::right},       {"\x1b[D", keys::left},
    {"\x1b[H", keys::home},        {"\x1bOH", keys::home},        {"\x1b[1~", keys::home},
    {"\x1b[7~", keys::home},       {"\x1b[F", keys::end},         {"\x1bOF", keys::end},
    {"\x1b[4~", keys::end},        {"\x1b[8~", keys::end},        {"\x1b[5~", keys::page_up},
    {"\x1b[6~", keys::page_down},  {"\x1b[2~", keys::insert},     {"\x1b[3~", keys::del},
    {"\x1bOP", keys::f1},          {"\x1bOQ", scan(60)},          {"\x1bOR", scan(61)},
    {"\x1bOS", scan(62)},          {"\x1b[11~", keys::f1},        {"\x1b[[A", keys::f1},
    {"\x1b[[E", scan(63)},         {"\x1b[15~", scan(63)},        {"\x1b[17~", scan(64)},
    {"\x1b[21~", scan(68)},        {"\x1b[23~", scan(133)},       {"\x1b[24~", scan(134)},
    {"\x1b[1;5D", keys::ctrl_left}, {"\x1b[1;5C", keys::ctrl_right}, {"\x1b[1;5F", keys::ctrl_end},
    {"\x1b[1;5H", keys::ctrl_home}, {"\x1b[4;5~", keys::ctrl_end}, {"\x1b[1;5~", keys::ctrl_home},
    {"\x1bOd", keys::ctrl_left},   {"\x1bOc", keys::ctrl_right},  {"\x1b[7^", keys::ctrl_home},
    {"\x1b[8^", keys::ctrl_end},   {"\x1bO5D", keys::ctrl_left},
    // Other modifiers give the plain key; Ctrl on a key without a Ctrl code too.
    {"\x1b[1;2A", keys::up},       {"\x1b[1;3D", keys::left},     {"\x1b[1;5A", keys::up},
    {"\x1b[5;5~", keys::page_up},  {"\x1b[3$", keys::del},        {"\x1b[1;2P", keys::f1},
    {"\x1b[Z", scan(15)},
};

TEST_F(KeyDecoderTest, TerminalSequencesGiveThePcScanCodes) {
    // The message skips the Esc byte, so "\x1b[A" is shown as [A. The cases share one decoder, so
    // bytes left over from one would spoil the next.
    for (const SequenceCase& c : sequence_cases) EXPECT_EQ(keys_of(c.bytes), Keys{c.key}) << c.bytes + 1;
}

TEST_F(KeyDecoderTest, OrdinaryBytesGiveThePcCharacters) {
    EXPECT_EQ(keys_of("\r"), Keys{keys::enter});
    EXPECT_EQ(keys_of("\x7f"), Keys{keys::backspace});
    EXPECT_EQ(keys_of("\b"), Keys{keys::backspace});
    EXPECT_EQ(keys_of("\t"), Keys{keys::tab});
    EXPECT_EQ(keys_of("\x03"), Keys{keys::ctrl_c});
    // The explicit length is needed: a view made from "\0" alone would be empty and feed nothing.
    EXPECT_EQ(keys_of(std::string_view("\0", 1)), Keys{scan(3)});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(keys_of("aZ 9~"), (Keys{Key{'a'}, Key{'Z'}, Key{' '}, Key{'9'}, Key{'~'}}));
}

TEST_F(KeyDecoderTest, Utf8CharactersArriveAsCodePage437Codes) {
    // Two bytes, C3 A9, give one key, holding the code page's 0x82.
    EXPECT_EQ(keys_of("\u00e9"), Keys{Key{'\x82'}});   // e acute
    EXPECT_EQ(keys_of("\u00df"), Keys{Key{'\xe1'}});   // sharp s
    EXPECT_EQ(keys_of("\u00a3"), Keys{Key{'\x9c'}});   // pound sign
    EXPECT_EQ(keys_of("\u2591"), Keys{Key{'\xb0'}});   // light shade
    EXPECT_EQ(keys_of("\u00bd"), Keys{Key{'\xab'}});   // one half
}

struct BytesCase {
    const char* what;
    std::string_view bytes;
    Keys keys;
};

// A bad or unmappable character gives one key, not one for each byte: the emoji's four bytes and
// the overlong form's three each give a single no_meaning. A good byte after a broken character
// still counts, so C3 and then a gives no_meaning and a. That literal is in two parts because
// "\xc3a" would be read as one hex escape.
TEST_F(KeyDecoderTest, CharactersOutsideTheCodePageAndBrokenBytesAreKeysWithNoMeaning) {
    const BytesCase cases[] = {
        {"euro sign", "\u20ac", {keys::no_meaning}},
        {"em dash", "\u2014", {keys::no_meaning}},
        {"emoji", "\U0001F600", {keys::no_meaning}},
        {"between figures", "12\u20ac50", {Key{'1'}, Key{'2'}, keys::no_meaning, Key{'5'}, Key{'0'}}},
        {"a byte that starts nothing", "\xff", {keys::no_meaning}},
        {"a lone continuation byte", "\xa9", {keys::no_meaning}},
        {"a lead byte broken off", "\xc3" "a", {keys::no_meaning, Key{'a'}}},
        {"an overlong form", "\xe0\x80\x80", {keys::no_meaning}},
    };
    for (const BytesCase& c : cases) {
        EXPECT_EQ(keys_of(c.bytes), c.keys) << c.what;
        // Bytes already answered with a key must not stay pending, or they would join the next
        // case.
        EXPECT_FALSE(decoder.waiting()) << c.what;
    }
}

// The three reads add up to "\x1b[1;5D", Ctrl-Left, and nothing may come out before the final D.
// In the same way C3 waits for A9, which alone would give no_meaning.
TEST_F(KeyDecoderTest, KeysSplitAcrossReadsAreJoined) {
    EXPECT_EQ(keys_of("\x1b["), Keys{});
    EXPECT_TRUE(decoder.waiting());
    EXPECT_EQ(keys_of("1;5"), Keys{});
    EXPECT_EQ(keys_of("D"), Keys{keys::ctrl_left});
    EXPECT_EQ(keys_of("\xc3"), Keys{});
    EXPECT_EQ(keys_of("\xa9"), Keys{Key{'\x82'}});
}

// An Esc at the end of a read may be the start of a sequence, so it is held until either more
// bytes or the delay decides.
TEST_F(KeyDecoderTest, LoneEscIsTheEscKeyOnceTheDelayPasses) {
    EXPECT_EQ(keys_of("\x1b"), Keys{});
    EXPECT_TRUE(decoder.waiting());
    decoder.time_out();
    EXPECT_EQ(taken(), Keys{keys::escape});
    EXPECT_FALSE(decoder.waiting());
}

// The end of a read matters: Esc and x in two reads are two keys, while in one read they are
// Alt+X. Enter forms no chord, so Esc and Enter are two keys even in one read. Of two Escs the
// first comes out at once and the second is held, as it may still start something.
TEST_F(KeyDecoderTest, EscBeforeAKeyOfTheNextReadNeedsNoDelay) {
    EXPECT_EQ(keys_of("\x1b"), Keys{});
    EXPECT_EQ(keys_of("x"), (Keys{keys::escape, Key{'x'}}));
    EXPECT_EQ(keys_of("\x1b\r"), (Keys{keys::escape, keys::enter}));
    EXPECT_EQ(keys_of("\x1b\x1b"), Keys{keys::escape});
    decoder.time_out();
    EXPECT_EQ(taken(), Keys{keys::escape});
}

// Alt with a key sends Esc and the key's character together, in one read.
TEST_F(KeyDecoderTest, EscAndACharacterInOneReadAreAnAltChord) {
    // Letters give the scan code of their place on the keyboard, whatever their case, while the
    // figures 1 to 9 and then 0 run from 120 to 129, so Alt+4 is 123. A literal is split where the
    // next character is a hex digit, which "\x1b" would otherwise swallow.
    const BytesCase cases[] = {
        {"Alt+Q", "\x1bq", {scan(16)}},
        {"Alt+P", "\x1bp", {scan(25)}},
        {"Alt+A", "\x1b" "a", {scan(30)}},
        {"Alt+L", "\x1bl", {scan(38)}},
        {"Alt+Z", "\x1bz", {scan(44)}},
        {"Alt+M", "\x1bm", {scan(50)}},
        {"Alt+Shift+X", "\x1bX", {scan(45)}},
        {"Alt+1", "\x1b" "1", {scan(120)}},
        {"Alt+9", "\x1b" "9", {scan(128)}},
        {"Alt+0", "\x1b" "0", {scan(129)}},
        {"Alt+-", "\x1b-", {scan(130)}},
        {"Alt+=", "\x1b=", {scan(131)}},
        {"Alt+;", "\x1b;", {keys::no_meaning}},
        {"Alt+Space", "\x1b ", {keys::no_meaning}},
        {"amid other keys", "ab\x1bxc", {Key{'a'}, Key{'b'}, scan(45), Key{'c'}}},
        {"after an Esc", "\x1b\x1bx", {keys::escape, scan(45)}},
        {"after a sequence", "\x1b[A\x1b" "4", {keys::up, scan(123)}},
    };
    for (const BytesCase& c : cases) {
        EXPECT_EQ(keys_of(c.bytes), c.keys) << c.what;
        EXPECT_FALSE(decoder.waiting()) << c.what;
    }
}

// At the delay the pending bytes are given back one key each, Esc first, so nothing typed is lost.
// "\x1bO" is held although it came in one read, because it also begins sequences such as "\x1bOA".
TEST_F(KeyDecoderTest, CutOffSequenceCountsAsTypedKeys) {
    EXPECT_EQ(keys_of("\x1b[1;"), Keys{});
    decoder.time_out();
    EXPECT_EQ(taken(), (Keys{keys::escape, Key{'['}, Key{'1'}, Key{';'}}));
    EXPECT_EQ(keys_of("\x1bO"), Keys{});
    decoder.time_out();
    EXPECT_EQ(taken(), (Keys{keys::escape, Key{'O'}}));
}

// Unlike a cut-off sequence, the two bytes of a cut-off character give one key together. The a
// that follows shows that they are gone from the decoder.
TEST_F(KeyDecoderTest, UnfinishedCharacterIsAKeyWithNoMeaningAtTheDelay) {
    EXPECT_EQ(keys_of("\xe2\x96"), Keys{});
    decoder.time_out();
    EXPECT_EQ(taken(), Keys{keys::no_meaning});
    EXPECT_EQ(keys_of("a"), Keys{Key{'a'}});
}

// A complete sequence that stands for no key must vanish whole; if it were given back as typed
// keys, its figures and letters would appear beside the x.
TEST_F(KeyDecoderTest, SequencesOfNoKeyAreDropped) {
    EXPECT_EQ(keys_of("\x1b[200~x\x1b[?1;2c\x1b[I\x1bOz"), Keys{Key{'x'}});
}

TEST_F(KeyDecoderTest, KeysTypedAheadComeOutInOrder) {
    EXPECT_EQ(keys_of("1\x1b[A\u00e92\x1b[24~\r"),
              (Keys{Key{'1'}, keys::up, Key{'\x82'}, Key{'2'}, scan(134), keys::enter}));
}

// The room counts the keys waiting and the bytes pending, each of which
// may still become a key; keys beyond it are dropped, not the oldest.
TEST_F(KeyDecoderTest, RoomIsWhatTheWaitingKeysAndPendingBytesLeave) {
    // With three places left, the two bytes of "\x1b[" leave one and the "1" leaves none. The
    // delay turns those three bytes into three keys, which fill the queue exactly, so the b is
    // dropped.
    const std::size_t most = KeyDecoder::most_keys_waiting;
    EXPECT_EQ(decoder.room(), most);
    decoder.add(std::string(most - 3, 'a'));
    EXPECT_EQ(decoder.room(), 3u);
    decoder.add("\x1b[");
    EXPECT_EQ(decoder.room(), 1u);
    decoder.add("1");
    EXPECT_EQ(decoder.room(), 0u);
    decoder.time_out();
    decoder.add("b");
    Keys expected(most - 3, Key{'a'});
    expected.insert(expected.end(), {keys::escape, Key{'['}, Key{'1'}});
    EXPECT_EQ(taken(), expected);
    EXPECT_EQ(decoder.room(), most);
}

// Random mixes of sequences, ASCII and UTF-8 characters, cut into random
// reads, decode to the keys they were made from.
TEST_F(KeyDecoderTest, RandomKeyStreamsCutAnywhereDecodeToTheirKeys) {
    // The fixed seed gives the same streams on each run, so a failing round can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        Keys expected;
        for (int k = 0; k < 10; ++k) {
            const int kind = static_cast<int>(random() % 3);
            if (kind == 0) {
                const SequenceCase& c = sequence_cases[random() % std::size(sequence_cases)];
                bytes += c.bytes;
                expected.push_back(c.key);
            } else if (kind == 1) {
                // The range is 32 to 126, the printable ASCII characters, without DEL or control
                // codes.
                const char c = static_cast<char>(' ' + random() % 95);
                bytes += c;
                expected.push_back(Key{c});
            } else {
                // The upper half of the code page, 128 to 255, goes out as UTF-8 and must come
                // back as the same code.
                const auto code = static_cast<std::uint8_t>(128 + random() % 128);
                bytes += utf8_of(glyph_of(code));
                expected.push_back(Key{static_cast<char>(code)});
            }
        }
        Keys keys;
        for (std::size_t at = 0; at < bytes.size();) {
            // Reads of 1 to 6 bytes cut sequences and characters at any point, even just after the
            // Esc. The last one may reach past the end, where substr() shortens it.
            const std::size_t length = 1 + random() % 6;
            const Keys some = keys_of(std::string_view(bytes).substr(at, length));
            keys.insert(keys.end(), some.begin(), some.end());
            at += length;
        }
        ASSERT_EQ(keys, expected) << "round " << round;
        // Each stream ends with a whole key, so nothing may be left over for the next round.
        ASSERT_FALSE(decoder.waiting());
    }
}

// Any bytes at all give only keys that a PC keyboard gives (the character 0
// alone is none: it comes only before a scan code), and the delay always
// ends the wait.
TEST_F(KeyDecoderTest, RandomBytesGiveOnlyWellFormedKeys) {
    std::mt19937 random(42);
    // The count must pass 20000 over 20000 rounds, so more than one key a round on average.
    int keys_seen = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(1 + random() % 8, '\0');
        // About a third of the bytes are Esc, since evenly spread bytes would seldom start a
        // sequence or a chord.
        for (char& byte : bytes) byte = static_cast<char>(random() % 3 == 0 ? '\x1b' : random() % 256);
        decoder.add(bytes);
        decoder.time_out();
        ASSERT_FALSE(decoder.waiting());
        for (const Key key : taken()) {
            ASSERT_NE(key, Key{'\0'}) << round;
            ++keys_seen;
        }
    }
    // A decoder that dropped every key would pass the checks above.
    EXPECT_GT(keys_seen, 20000);
}

}  // namespace
}  // namespace abacora
