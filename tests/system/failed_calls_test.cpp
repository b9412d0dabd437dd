// A save and a load failed at each of their system calls in turn, the
// first, the second and so on until one runs with no call failed: after
// each, the file is whole under every name it has, the old ledger or the
// new, no temporary file is left, and the error reported is that call's.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bank/data_files.h"
#include "console/run_error.h"
#include "system/files/file_errors.h"
#include "system/files/posix_file_system.h"
#include "tests/support/named_files.h"
#include "tests/support/run_errors.h"
#include "tests/support/temp_directory.h"

namespace abacora {
namespace {

namespace fs = std::filesystem;
using testing::error_of;

// Fails the call numbered `failing` (from 1) of every call made through
// it, with an errno that changes from call to call, so that a report names
// the call that failed and not another.
class CallThatFails : public SaveCalls {
public:
    explicit CallThatFails(int failing) : failing_(failing) {}

    int calls() const { return calls_; }
    // The errno given to the failed call; 0 while none has failed.
    int failed_with() const { return calls_ >= failing_ ? errno_of(failing_) : 0; }

    int openat(int directory, const char* name, int flags, mode_t mode) override {
        return fails() ? -1 : ::openat(directory, name, flags, mode);
    }
    ssize_t read(int fd, void* data, std::size_t size) override { return fails() ? -1 : ::read(fd, data, size); }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        return fails() ? -1 : ::write(fd, data, size);
    }
    int fsync(int fd) override { return fails() ? -1 : ::fsync(fd); }
    int ftruncate(int fd, off_t size) override { return fails() ? -1 : ::ftruncate(fd, size); }
    int fchown(int fd, uid_t owner, gid_t group) override { return fails() ? -1 : ::fchown(fd, owner, group); }
    int fchmod(int fd, mode_t mode) override { return fails() ? -1 : ::fchmod(fd, mode); }
    int renameat(int from_directory, const char* from, int to_directory, const char* to) override {
        return fails() ? -1 : ::renameat(from_directory, from, to_directory, to);
    }
    int unlinkat(int directory, const char* name, int flags) override {
        return fails() ? -1 : ::unlinkat(directory, name, flags);
    }
    int flock(int fd, int operation) override { return fails() ? -1 : ::flock(fd, operation); }

private:
    static int errno_of(int call) {
        static constexpr int errors[] = {EIO, ENOSPC, EROFS, EMFILE};
        return errors[call % std::size(errors)];
    }
    bool fails() {
        if (++calls_ != failing_) return false;
        errno = errno_of(failing_);
        return true;
    }

    int failing_;
    int calls_ = 0;
};

const std::string old_ledger = "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n";
const std::string new_ledger = "\"\",0\r\n\"C\",1000\r\n\"418\",12.5\r\n\"419\",7\r\n";

void save_new_ledger(FileSystem& disk) {
    DataFiles files(disk);
    files.open_for_writing("JUNE.DAT");
    files.write_line("", 0);
    files.write_line("C", 1000);
    files.write_line("418", 12.5f);
    files.write_line("419", 7);
    files.close_all();
}

struct FailedCalls : testing::InTempDirectory {
    // The names of the file besides its own, made once the old ledger is in
    // place.
    void sweep_saves(const char* other_name, void (*link)(const fs::path&, const fs::path&)) {
        int failing = 1;
        for (;; ++failing) {
            SCOPED_TRACE("call " + std::to_string(failing) + " failed");
            for (const fs::directory_entry& entry : fs::directory_iterator(directory)) fs::remove(entry.path());
            put("JUNE.DAT", old_ledger);
            link("JUNE.DAT", other_name);
            CallThatFails calls(failing);
            PosixFileSystem disk("", calls);
            const int error = error_of([&] { save_new_ledger(disk); });
            const std::string& kept = contents("JUNE.DAT");
            EXPECT_TRUE(kept == old_ledger || kept == new_ledger) << kept;
            EXPECT_EQ(contents(other_name), kept);
            EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT", other_name}));
            if (error != 0) {
                EXPECT_EQ(kept, old_ledger);
                EXPECT_EQ(error, file_error_number(calls.failed_with()));
            }
            if (calls.failed_with() == 0) {
                EXPECT_EQ(error, 0);
                EXPECT_EQ(kept, new_ledger);
                break;
            }
        }
        EXPECT_GT(failing, 5) << "the save made fewer calls than it has steps";
    }
};

void hard_link(const fs::path& to, const fs::path& link) { fs::create_hard_link(to, link); }
void symbolic_link(const fs::path& to, const fs::path& link) { fs::create_symlink(to, link); }

TEST_F(FailedCalls, ASaveByRenameFailedAtEachCall) { sweep_saves("LINK.DAT", symbolic_link); }

TEST_F(FailedCalls, ASaveInPlaceFailedAtEachCall) { sweep_saves("ALSO.DAT", hard_link); }

TEST_F(FailedCalls, ALoadFailedAtEachCall) {
    put("JUNE.DAT", old_ledger);
    const std::vector<std::string> references{"", "C", "417"};
    int failing = 1;
    for (;; ++failing) {
        SCOPED_TRACE("call " + std::to_string(failing) + " failed");
        CallThatFails calls(failing);
        PosixFileSystem disk("", calls);
        std::vector<std::string> loaded;
        const int error = error_of([&] { loaded = testing::loaded_references(disk, "JUNE.DAT"); });
        EXPECT_EQ(contents("JUNE.DAT"), old_ledger);
        EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT"}));
        if (calls.failed_with() == 0) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(loaded, references);
            break;
        }
        EXPECT_EQ(error, file_error_number(calls.failed_with()));
    }
    EXPECT_GT(failing, 3) << "the load made fewer calls than it has steps";
}

}  // namespace
}  // namespace abacora
