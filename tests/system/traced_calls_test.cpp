// The real system calls of a save and a load, watched under strace: the
// syncs that make a save durable (no test double sees a sync made a no-op)
// and the reads of the directory, the listing's and the lookup's alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace abacora {
namespace {

namespace fs = std::filesystem;

struct TracedCalls : testing::InTempDirectory {
    void SetUp() override {
        InTempDirectory::SetUp();
        fs::create_directory("data");
    }

    // The calls of `traced_save mode name` run in data/ that the tests
    // look at, in their order: "directory read" for each read of a
    // directory to its end, the syncs and the cut with what they were made
    // on, and "rename".
    std::vector<std::string> calls_of(const std::string& mode, const std::string& name) {
        // The leak check of a sanitized build cannot run under a tracer.
        const std::string command = "cd data && ASAN_OPTIONS=detect_leaks=0 strace -y -qq -o ../trace "
                                    "-e trace=getdents64,fsync,fdatasync,ftruncate,rename,renameat,renameat2 " TRACED_SAVE
                                    " " + mode + " " + name;
        EXPECT_EQ(std::system(command.c_str()), 0) << command << " (strace must be installed)";
        const std::string data = (directory / "data").string();
        std::vector<std::string> calls;
        std::ifstream trace("trace");
        for (std::string line; std::getline(trace, line);) {
            const std::string call = line.substr(0, line.find('('));
            const std::size_t path_start = line.find('<') + 1;
            const std::string path = line.substr(path_start, line.find('>') - path_start);
            const std::string on = path == data ? "directory"
                                   : path.find("/.abacora-save-") != std::string::npos ? "temporary file"
                                   : path.substr(path.rfind('/') + 1);
            if (call == "getdents64") {
                if (line.ends_with("= 0")) calls.push_back("directory read");
            } else if (call.starts_with("rename")) {
                calls.push_back("rename");
            } else {
                calls.push_back(call + " " + on);
            }
        }
        return calls;
    }
};

TEST_F(TracedCalls, ASaveByRenameSyncsTheFileThenRenamesItThenSyncsTheDirectory) {
    put("data/JUNE.DAT", "\"\",0\r\n");
    EXPECT_EQ(calls_of("save", "june.DAT"), (std::vector<std::string>{"directory read", "directory read",
                                                                     "fsync temporary file", "rename",
                                                                     "fsync directory"}));
    EXPECT_EQ(contents("data/JUNE.DAT"), "\"C\",900\r\n");
    EXPECT_EQ(names(directory / "data"), (std::set<std::string>{"JUNE.DAT"}));
}

TEST_F(TracedCalls, ASaveInPlaceCutsThenSyncsTheFile) {
    put("data/JUNE.DAT", "\"\",0\r\n\"C\",1000\r\n");
    fs::create_hard_link("data/JUNE.DAT", "data/ALSO.DAT");
    EXPECT_EQ(calls_of("save", "JUNE.DAT"), (std::vector<std::string>{"directory read", "directory read",
                                                                     "ftruncate JUNE.DAT", "fsync JUNE.DAT"}));
    EXPECT_EQ(contents("data/ALSO.DAT"), "\"C\",900\r\n");
}

TEST_F(TracedCalls, ALoadReadsTheDirectoryForTheListingAndTheLookupAlone) {
    put("data/JUNE.DAT", "\"\",0\r\n");
    EXPECT_EQ(calls_of("load", "june.DAT"), (std::vector<std::string>{"directory read", "directory read"}));
}

}  // namespace
}  // namespace abacora
