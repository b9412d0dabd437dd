// Which configuration files the sound library may read: with
// ALSA_CONFIG_PATH the files it names, else the system's and the user's,
// and the files that these include or load by a hook, each absent or a
// regular file of at most 1 MiB.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "sound/alsa_configuration.h"
#include "tests/terminal/captured_tones.h"
#include "tests/terminal/pty_process.h"

namespace abacora::testing {
namespace {

constexpr std::size_t mebibyte = 1024 * 1024;

// The settings that choose the files, put back after each test.
class AlsaConfigurationTest : public ::testing::Test {
protected:
    AlsaConfigurationTest() {
        for (const char* name : settings) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~AlsaConfigurationTest() override {
        for (std::size_t i = 0; i < std::size(settings); ++i) {
            if (saved_[i])
                setenv(settings[i], saved_[i]->c_str(), 1);
            else
                unsetenv(settings[i]);
        }
    }

    // HOME set to the test's directory, the rest unset.
    void user_files_only() {
        for (const char* name : settings) unsetenv(name);
        setenv("HOME", directory.path().c_str(), 1);
    }
    std::string path(const std::string& name) const { return directory.path() + "/" + name; }

    static constexpr const char* settings[] = {"ALSA_CONFIG_PATH", "ALSA_CONFIG_DIR", "HOME", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved_;
    TemporaryDirectory directory;
};

TEST_F(AlsaConfigurationTest, EveryFileTheSettingNamesIsLookedAt) {
    write_file(path("small.conf"), "pcm.null { type null }\n");
    write_file(path("limit.conf"), std::string(mebibyte, '#'));
    write_file(path("over.conf"), std::string(mebibyte + 1, '#'));
    ASSERT_EQ(mkfifo(path("fifo.conf").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", path("zero.conf").c_str()), 0);
    const struct {
        std::string setting;
        bool safe;
    } cases[] = {
        {path("small.conf"), true},
        {path("limit.conf"), true},
        {path("absent.conf"), true},
        {path("over.conf"), false},
        {path("fifo.conf"), false},
        {directory.path(), false},
        {path("small.conf") + ":" + path("zero.conf"), false},
        {path("small.conf") + ":" + path("limit.conf"), true},
    };
    for (const auto& c : cases) {
        setenv("ALSA_CONFIG_PATH", c.setting.c_str(), 1);
        EXPECT_EQ(alsa_configuration_is_safe(), c.safe) << c.setting;
    }
}

TEST_F(AlsaConfigurationTest, WithoutTheSettingTheUsersFilesAreLookedAt) {
    user_files_only();
    EXPECT_TRUE(alsa_configuration_is_safe()) << "a home without ALSA files";

    ASSERT_EQ(symlink("/dev/zero", path(".asoundrc").c_str()), 0);
    EXPECT_FALSE(alsa_configuration_is_safe()) << "~/.asoundrc";
    ASSERT_EQ(unlink(path(".asoundrc").c_str()), 0);

    ASSERT_EQ(mkdir(path(".config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path(".config/alsa").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(path(".config/alsa/asoundrc").c_str(), 0600), 0);
    EXPECT_FALSE(alsa_configuration_is_safe()) << "~/.config/alsa/asoundrc";

    ASSERT_EQ(mkdir(path("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("elsewhere/alsa").c_str(), 0700), 0);
    setenv("XDG_CONFIG_HOME", path("elsewhere").c_str(), 1);
    EXPECT_TRUE(alsa_configuration_is_safe()) << "XDG_CONFIG_HOME in place of ~/.config";
    write_file(path("elsewhere/alsa/asoundrc"), std::string(mebibyte + 1, '#'));
    EXPECT_FALSE(alsa_configuration_is_safe()) << "$XDG_CONFIG_HOME/alsa/asoundrc";
}

// An include is read as the file that holds it is, wherever it stands: by
// its own name, in the library's data directory or in a directory that an
// earlier include added to the search; in a string or a comment it is text.
TEST_F(AlsaConfigurationTest, TheFilesThatOneIncludesAreLookedAt) {
    ASSERT_EQ(mkdir(path("data").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("search").c_str(), 0700), 0);
    for (const char* link : {"data/zero.conf", "search/zero.conf", "zero.conf"})
        ASSERT_EQ(symlink("/dev/zero", path(link).c_str()), 0);
    write_file(path("includes-zero.conf"), "<" + path("zero.conf") + ">\n");
    write_file(path("itself.conf"), "<" + path("itself.conf") + ">\n<" + path("itself.conf") + ">\n");
    setenv("ALSA_CONFIG_DIR", path("data").c_str(), 1);
    const struct {
        std::string text;
        bool safe;
    } cases[] = {
        {"pcm.null { type null }\n", true},
        {"</dev/zero>\n", false},
        {"<confdir:zero.conf>\n", false},
        {"<zero.conf>\n", false},
        {"<searchdir:" + path("search") + ">\n<zero.conf>\n", false},
        {"<" + path("includes-zero.conf") + ">\n", false},
        {"<" + path("itself.conf") + ">\n", true},
        {"<" + path("absent.conf") + ">\n", true},
        {"pcm.a { hint.description \"</dev/zero>\" }\n", true},
        {"# </dev/zero>\npcm.null { type null }\n", true},
    };
    for (const auto& c : cases) {
        write_file(path("top.conf"), c.text);
        setenv("ALSA_CONFIG_PATH", path("top.conf").c_str(), 1);
        EXPECT_EQ(alsa_configuration_is_safe(), c.safe) << c.text;
    }
}

// A load hook's files are read with the file that holds it, whichever way
// they are named: as they stand, from the user's home, as the first of
// alternatives, as a directory's *.conf files or built as the library's own
// top file builds them. A string elsewhere, such as a file plugin's output,
// is no configuration and is not looked at.
TEST_F(AlsaConfigurationTest, TheFilesThatALoadHookNamesAreLookedAt) {
    user_files_only();
    ASSERT_EQ(mkdir(path("data").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("loaded").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("zeros").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path(".config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path(".config/alsa").c_str(), 0700), 0);
    for (const char* link : {"data/zero.conf", "zeros/zero.conf", "zero.conf", ".config/alsa/asoundrc"})
        ASSERT_EQ(symlink("/dev/zero", path(link).c_str()), 0);
    write_file(path("small.conf"), "pcm.null { type null }\n");
    write_file(path("loaded/small.conf"), "pcm.null { type null }\n");
    write_file(path("includes-zero.conf"), "</dev/zero>\n");
    setenv("ALSA_CONFIG_DIR", path("data").c_str(), 1);
    const auto load = [](const std::string& files) { return "@hooks [ { func load files [ " + files + " ] } ]\n"; };
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    const std::string user_file_as_the_library_names_it =
        "{ @func concat strings [ { @func getenv vars [ XDG_CONFIG_HOME ] default \"~/.config\" } "
        "\"/alsa/asoundrc\" ] }";
    const struct {
        std::string text;
        bool safe;
    } cases[] = {
        {load(quoted("/dev/zero")), false},
        {load(quoted(path("small.conf"))), true},
        {load(quoted(path("absent.conf"))), true},
        {load(quoted(path("small.conf")) + " " + quoted(path("includes-zero.conf"))), false},
        {load(quoted("~/zero.conf")), false},
        {load(quoted(path("absent.conf") + "|||" + path("zero.conf"))), false},
        {load(quoted(path("loaded"))), true},
        {load(quoted(path("zeros"))), false},
        {load(user_file_as_the_library_names_it), false},
        {load("{ @func concat strings [ { @func datadir } \"/zero.conf\" ] }"), false},
        {load("{ @func card_driver card 0 }"), false},
        {"cards.@hooks [ { func load files [ \"/dev/zero\" ] errors false } ]\n", false},
        {"cards { driver 1 list [ 1 { @hooks [ { func load files [ \"/dev/zero\" ] } ] } ] name 2 }\n", false},
        {"@hooks.0.func load\ndefaults.pcm.card 0\n@hooks.0.files.0 \"/dev/zero\"\n", false},
        {"@hooks [ { func load_for_all_cards files [ { @func private_string } ] } ]\n", true},
        {"# " + load(quoted("/dev/zero")), true},
        {"pcm.out { type file slave.pcm null file \"/dev/zero\" format raw }\n", true},
        {"pcm.out { @hooks \"/dev/zero\" files [ \"/dev/zero\" ] }\n", true},
        {std::string(100000, '['), false},
    };
    for (const auto& c : cases) {
        write_file(path("top.conf"), c.text);
        setenv("ALSA_CONFIG_PATH", path("top.conf").c_str(), 1);
        EXPECT_EQ(alsa_configuration_is_safe(), c.safe) << c.text.substr(0, 200);
    }
}

// The library's own top file loads the system's and the user's files by
// its hooks.
TEST_F(AlsaConfigurationTest, TheLibrarysOwnTopFileLoadsTheUsersFile) {
    user_files_only();
    setenv("ALSA_CONFIG_PATH", "/usr/share/alsa/alsa.conf", 1);
    EXPECT_TRUE(alsa_configuration_is_safe());
    ASSERT_EQ(symlink("/dev/zero", path(".asoundrc").c_str()), 0);
    EXPECT_FALSE(alsa_configuration_is_safe());
}

}  // namespace
}  // namespace abacora::testing
