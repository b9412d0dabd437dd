// The tones of the built program as they reach the machine: on the sound
// output, captured by ALSA's file plugin in place of a sound card; on the
// Linux console's bell, as escapes in the terminal's output; or nowhere.
// The program runs on a pseudo-terminal, driven to the recall adder's
// subtotal and final total and to a bank save that fails at its file, whose
// error line comes after the error tone.

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/processes.h"
#include "tests/terminal/captured_tones.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

// Texts of one word each: on the Linux console the library sends the
// blanks between the words of a text apart from them.
constexpr const char* title_end = "DOS.";
constexpr const char* key_pause = "CONTINUE.";
constexpr const char* option_menu_end = "Restart";

// The console bell's escapes: pitch, length in ms, the bell, the console's
// own pitch and length again.
std::string bell_tone(const std::string& hertz, const std::string& milliseconds) {
    return "\x1b[10;" + hertz + "]\x1b[11;" + milliseconds + "]\a\x1b[10]\x1b[11]";
}

bool exists(const std::string& path) {
    struct stat file {};
    return stat(path.c_str(), &file) == 0;
}

bool ended_with(const std::optional<int>& status, int exit_status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == exit_status;
}

class TonesTest : public ::testing::Test {
protected:
    // The program with `environment`, on a terminal of type `term`, at its
    // title screen.
    PtyProcess& start(const std::vector<std::string>& environment, const std::string& term = "xterm-256color") {
        std::vector<std::string> settings{"ALSA_CONFIG_PATH=" + configuration_file(),
                                          "ABACORA_PRINTER=" + directory.path() + "/out.prn"};
        settings.insert(settings.end(), environment.begin(), environment.end());
        program_ = std::make_unique<PtyProcess>(ABACORA_BINARY, std::vector<std::string>{}, 25, 80, term,
                                                directory.path(), settings);
        EXPECT_TRUE(program_->read_until(title_end)) << program_->output();
        return *program_;
    }

    void configure_alsa(const std::string& text) { write_file(configuration_file(), text); }
    void capture() { configure_alsa(file_capture_configuration(raw_file())); }

    // "1" at the title screen, a figure, its subtotal and the final total,
    // up to the final-total menu.
    void subtotal_and_total() {
        program_->type("1");
        ASSERT_TRUE(program_->read_until("TALLYMAC")) << program_->output();
        program_->type("5\rS\rT\r");
        ASSERT_TRUE(program_->read_until("Check")) << program_->output();
    }

    // From the recall adder's final-total menu back to the title screen: a
    // restart, which silences the final total's tone.
    void back_to_title() {
        program_->forget_output();
        program_->type("4\r");
        ASSERT_TRUE(program_->read_until(title_end)) << program_->output();
    }

    // "3" at the title screen, one credit, and a save to a name whose file
    // is a directory: the error line of the trap's last case and its key
    // pause. The option menu sounds its tone each time it comes.
    void failing_save() {
        ASSERT_EQ(mkdir((directory.path() + "/BAD.DAT").c_str(), 0755), 0);
        program_->type("3");
        ASSERT_TRUE(program_->read_until(option_menu_end)) << program_->output();
        program_->type("1\rC\r900\r/\r3\r");
        ASSERT_TRUE(program_->read_until("FILENAME")) << program_->output();
        program_->forget_output();
        program_->type("BAD\r");
        ASSERT_TRUE(program_->read_until(key_pause)) << program_->output();
    }

    // "3" at the title screen and two credits whose balance is beyond the
    // range of an amount: the error trap's tone and its end of the program.
    void error_end() {
        program_->type("3");
        ASSERT_TRUE(program_->read_until(option_menu_end)) << program_->output();
        program_->type("1\rC\r3E38\rC\r3E38\r");
        ASSERT_TRUE(program_->read_until("ERROR")) << program_->output();
    }

    // The first tone opens the sound output; the keys still work after it,
    // and the program ends at "4".
    void tones_then_menu_end() {
        subtotal_and_total();
        back_to_title();
        program_->type("4");
        EXPECT_TRUE(ended_with(program_->wait_for_end(), 0));
    }

    std::string configuration_file() const { return directory.path() + "/alsa.conf"; }
    std::string raw_file() const { return directory.path() + "/out.raw"; }

    TemporaryDirectory directory;
    std::unique_ptr<PtyProcess> program_;
};

// A restart silences a tone still sounding, and so does the end, so the
// run is laid out for every tone to have ended before either comes, but for
// the option menu's last tone: the restart after it may come first.
TEST_F(TonesTest, ErrorMenuSubtotalAndTotalTonesSoundInOrderWithTheirPitchesAndLengths) {
    capture();
    start({});
    failing_save();
    program_->type("x");
    ASSERT_TRUE(program_->read_until(option_menu_end)) << program_->output();
    program_->forget_output();
    program_->type("7\r3\r");
    ASSERT_TRUE(program_->read_until(title_end)) << program_->output();
    subtotal_and_total();
    // Start over, and an empty line: its beep waits for the final total's
    // tone to end.
    program_->forget_output();
    program_->type("3\r\r");
    ASSERT_TRUE(program_->read_until("\a")) << program_->output();
    program_->send_signal(SIGTERM);
    ASSERT_TRUE(program_->wait_for_end());

    const struct {
        double hertz;
        double ticks;
        bool may_be_cut;
    } expected[] = {
        {1000, 1, false},  // the bank tool's option menu
        {1000, 1, false},  // the option menu after the new entries
        {100, 10, false},  // the error line of the failed save
        {1000, 1, true},   // the option menu after the error's key pause
        {800, 1, false},   // the subtotal
        {1500, 1, false},  // the final total
    };
    const auto tones = captured_tones(captured_samples(raw_file()));
    std::size_t next = 0;
    for (const auto& tone : expected) {
        SCOPED_TRACE("the tone of " + std::to_string(tone.hertz) + " Hz after " + std::to_string(next) + " tones");
        const double period = capture_rate / tone.hertz;
        const double frames = frames_at_full_level(tone.ticks);
        // A tone cut within its fade-in has no samples at full level, one
        // cut soon after no pitch to measure.
        if (tone.may_be_cut) {
            if (next < tones.size() && (tones[next].hertz == 0 || std::abs(tones[next].hertz - tone.hertz) < 20)) {
                EXPECT_LT(static_cast<double>(tones[next].frames), frames + period);
                ++next;
            }
            continue;
        }
        ASSERT_LT(next, tones.size());
        EXPECT_NEAR(tones[next].hertz, tone.hertz, tone.hertz / 50);
        // Within one period of the length.
        EXPECT_NEAR(static_cast<double>(tones[next].frames), frames, period);
        ++next;
    }
    EXPECT_EQ(next, tones.size()) << "more tones than asked for";
}

TEST_F(TonesTest, OffSoundsNothing) {
    capture();
    start({"ABACORA_TONES=off"});
    subtotal_and_total();
    back_to_title();
    program_->type("4");
    EXPECT_TRUE(ended_with(program_->wait_for_end(), 0));
    EXPECT_FALSE(exists(raw_file())) << "the sound output was opened";
}

// A configuration without the device, one that does not parse, and a device
// that fails as it plays (its file takes no byte): the program goes on with
// silent tones and nothing of the sound library reaches the terminal.
struct SoundFault {
    const char* name;
    std::string configuration;
};

void PrintTo(const SoundFault& fault, std::ostream* out) { *out << fault.name; }

// A case is named by the name of its parameter.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

class SoundOutputFaultTest : public TonesTest, public ::testing::WithParamInterface<SoundFault> {};

TEST_P(SoundOutputFaultTest, TonesAreSilentAndNothingIsPrinted) {
    configure_alsa(GetParam().configuration);
    start({});
    subtotal_and_total();
    std::string output = program_->output();
    back_to_title();
    program_->type("4");
    EXPECT_TRUE(ended_with(program_->wait_for_end(), 0));
    program_->read_rest();
    output += program_->output();
    EXPECT_EQ(output.find("ALSA"), std::string::npos) << output;
    for (const std::string& tone : {bell_tone("800", "55"), bell_tone("1500", "55")})
        EXPECT_EQ(output.find(tone), std::string::npos) << "the console bell rang off the console";
}

INSTANTIATE_TEST_SUITE_P(Configurations, SoundOutputFaultTest,
                         ::testing::Values(SoundFault{"MissingDevice", missing_device_configuration()},
                                           SoundFault{"Unparsable", "pcm.!default { type\n"},
                                           SoundFault{"FailingDevice", file_capture_configuration("/dev/full")}),
                         case_name<SoundFault>);

// Configuration files that the sound library would read without end: one
// beyond 1 MiB beside a device that captures, and the user's own file a link
// to /dev/zero. The tones are silent, and the keys and the end unhindered.
TEST_F(TonesTest, ConfigurationFilesTooLargeOrEndlessLeaveTheTonesSilent) {
    const std::string oversized = directory.path() + "/large.conf";
    write_file(oversized, std::string(1024 * 1024, '#') + "\n");
    capture();
    start({"ALSA_CONFIG_PATH=" + configuration_file() + ":" + oversized});
    tones_then_menu_end();
    EXPECT_FALSE(exists(raw_file())) << "the sound output was opened";

    ASSERT_EQ(symlink("/dev/zero", (directory.path() + "/.asoundrc").c_str()), 0);
    start({"ALSA_CONFIG_PATH", "XDG_CONFIG_HOME", "HOME=" + directory.path()});
    tones_then_menu_end();
}

// A configuration whose load hook names the capturing device's file: the
// tones are captured. When the hook names a file beyond 1 MiB beside it,
// they are silent.
TEST_F(TonesTest, AFileThatALoadHookNamesIsLookedAtToo) {
    const std::string device = directory.path() + "/device.conf";
    const std::string oversized = directory.path() + "/large.conf";
    write_file(device, file_capture_configuration(raw_file()));
    write_file(oversized, std::string(1024 * 1024, '#') + "\n");
    configure_alsa("@hooks [ { func load files [ \"" + device + "\" ] } ]\n");
    start({});
    tones_then_menu_end();
    EXPECT_TRUE(exists(raw_file())) << "the tones were silent";

    ASSERT_EQ(unlink(raw_file().c_str()), 0);
    configure_alsa("@hooks [ { func load files [ \"" + device + "\" \"" + oversized + "\" ] } ]\n");
    start({});
    tones_then_menu_end();
    EXPECT_FALSE(exists(raw_file())) << "the sound output was opened";
}

// A sound output that never opens (a FIFO without a reader) or stops taking
// samples (a reader that has stalled) holds up neither the keys nor the end,
// whether by the menu or by a signal.
struct HeldOutput {
    const char* name;
    bool stalled_reader;
    int end_signal;  // 0: "4" at the title screen
};

void PrintTo(const HeldOutput& held, std::ostream* out) { *out << held.name; }

// A FIFO in the place of the sound output's file; with a reader that never
// reads, through the smallest pipe, which the first tone fills.
class OutputFifo {
public:
    OutputFifo(const std::string& path, bool stalled_reader) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        if (!stalled_reader) return;
        reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fcntl(reader_, F_SETPIPE_SZ, smallest_pipe), 0);
    }
    ~OutputFifo() {
        if (reader_ >= 0) close(reader_);
    }
    OutputFifo(const OutputFifo&) = delete;
    OutputFifo& operator=(const OutputFifo&) = delete;

private:
    static constexpr int smallest_pipe = 4096;
    int reader_ = -1;
};

class HeldOutputTest : public TonesTest, public ::testing::WithParamInterface<HeldOutput> {};

TEST_P(HeldOutputTest, NeitherTheKeysNorTheEndWait) {
    const OutputFifo fifo(raw_file(), GetParam().stalled_reader);
    capture();
    start({});
    subtotal_and_total();
    back_to_title();
    if (GetParam().end_signal == 0) {
        program_->type("4");
        EXPECT_TRUE(ended_with(program_->wait_for_end(2), 0));
        return;
    }
    program_->send_signal(GetParam().end_signal);
    const auto status = program_->wait_for_end(2);
    ASSERT_TRUE(status) << "one signal did not end the program";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().end_signal);
}

INSTANTIATE_TEST_SUITE_P(Outputs, HeldOutputTest,
                         ::testing::Values(HeldOutput{"NoReaderMenu", false, 0},
                                           HeldOutput{"NoReaderSigterm", false, SIGTERM},
                                           HeldOutput{"StalledMenu", true, 0},
                                           HeldOutput{"StalledSigterm", true, SIGTERM}),
                         case_name<HeldOutput>);

// At the error trap's end the error tone plays out whole after the terminal
// is given back: on the sound output, and on the Linux console's bell, which
// is not silenced.
TEST_F(TonesTest, TheErrorTonePlaysOutAfterTheEnd) {
    capture();
    start({});
    error_end();
    EXPECT_TRUE(ended_with(program_->wait_for_end(), 0));
    const auto tones = captured_tones(captured_samples(raw_file()));
    ASSERT_EQ(tones.size(), 2u) << "the option menu's tone and the error tone";
    EXPECT_NEAR(tones[1].hertz, 100, 2);
    EXPECT_NEAR(static_cast<double>(tones[1].frames), frames_at_full_level(10), capture_rate / 100.0);

    start({"ABACORA_TONES=console"}, "linux");
    error_end();
    EXPECT_TRUE(ended_with(program_->wait_for_end(), 0));
    program_->read_rest();
    const std::string& output = program_->output();
    const auto error_tone = output.find(bell_tone("100", "549"));
    ASSERT_NE(error_tone, std::string::npos) << output;
    EXPECT_EQ(output.find(bell_tone("0", "1"), error_tone), std::string::npos) << "the error tone was silenced";
}

// A signal while the error tone plays out, with the terminal given back,
// ends the program by that signal and the tone with it.
TEST_F(TonesTest, ASignalEndsThePlayingOutAtOnce) {
    capture();
    start({});
    error_end();
    ASSERT_TRUE(within(2, [&] { return (program_->modes().c_lflag & ICANON) != 0; })) << "the terminal was not given back";
    program_->send_signal(SIGTERM);
    const auto status = program_->wait_for_end();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    const auto tones = captured_tones(captured_samples(raw_file()));
    ASSERT_FALSE(tones.empty());
    EXPECT_LT(static_cast<double>(tones.back().frames), frames_at_full_level(10));
}

TEST_F(TonesTest, ConsoleBellRingsEachToneOnTheLinuxConsoleWhenAsked) {
    capture();
    start({"ABACORA_TONES=console"}, "linux");
    subtotal_and_total();
    const std::string& output = program_->output();
    const auto subtotal = output.find(bell_tone("800", "55"));
    const auto total = output.find(bell_tone("1500", "55"));
    ASSERT_NE(subtotal, std::string::npos) << output;
    ASSERT_NE(total, std::string::npos) << output;
    EXPECT_LT(subtotal, total);
    EXPECT_LT(subtotal, output.find("Final"));
    back_to_title();
    program_->type("4");
    EXPECT_TRUE(ended_with(program_->wait_for_end(), 0));
    EXPECT_FALSE(exists(raw_file())) << "the sound output was opened";
}

TEST_F(TonesTest, WithoutSoundOutputTheLinuxConsoleRingsAndIsSilencedAtAnEndBySignal) {
    configure_alsa(missing_device_configuration());
    start({}, "linux");
    failing_save();
    // The error tone sounds for 549 ms; the signal comes while it does.
    program_->send_signal(SIGTERM);
    const auto status = program_->wait_for_end();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    program_->read_rest();
    const std::string& output = program_->output();
    const auto error_tone = output.find(bell_tone("100", "549"));
    ASSERT_NE(error_tone, std::string::npos) << output;
    EXPECT_LT(error_tone, output.find("ERROR"));
    EXPECT_NE(output.find(bell_tone("0", "1"), error_tone), std::string::npos) << output;
}

TEST_F(TonesTest, AnUnknownSettingIsRefusedWithTheTerminalUntouched) {
    PtyProcess program(ABACORA_BINARY, {}, 25, 80, "xterm-256color", directory.path(), {"ABACORA_TONES=loud"});
    EXPECT_TRUE(ended_with(program.wait_for_end(), 1));
    program.read_rest();
    EXPECT_EQ(program.output(), "abacora: ABACORA_TONES is \"loud\"; it takes on, off or console\r\n");
    EXPECT_TRUE((program.modes().c_lflag & ICANON) && (program.modes().c_lflag & ECHO));
}

}  // namespace
}  // namespace abacora::testing
