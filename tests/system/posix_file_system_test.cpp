/*
 * Runs saves and loads on a real directory and checks what is left there: the bytes, the names,
 * the inode, owner and rights, and the error reported. Most tests hand PosixFileSystem an object
 * derived from SaveCalls, whose overrides fail, note or probe a system call and otherwise pass it
 * on to the kernel, so the test reads the object after the save to see what happened inside it.
 * Two ways of saving are told apart throughout: a new temporary file renamed over the old one, and
 * writing in place where the file has a second hard link or its directory takes no new file.
 * Results are mostly read back with contents() and names() instead of through the disk under test.
 * What depends on the user, a process limit or another process's lock is run as nobody, in a
 * child, or skipped.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bank/data_files.h"
#include "system/files/file_errors.h"
#include "system/files/open_file.h"
#include "system/files/posix_file_system.h"
#include "console/run_error.h"
#include "tests/support/as_another_user.h"
#include "tests/support/named_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/run_errors.h"

namespace abacora::testing {
namespace {

namespace fs = std::filesystem;


// A disk that fails as it fills: half of the first block goes through,
// then every write fails with the error.
class DiskThatFails : public SaveCalls {
public:
    explicit DiskThatFails(int error) : error_(error) {}
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // A block of one byte has no half to write, so it fails at once. A block of 4096 bytes
        // writes 2048 and returns that short count; the caller must come back for the rest, and
        // that second call gets the error.
        if (!written_some_ && size > 1) {
            written_some_ = true;
            return ::write(fd, data, size / 2);
        }
        errno = error_;
        return -1;
    }

private:
    int error_;
    // Set by the first partial write and never cleared, so each failing save needs an object of
    // its own.
    bool written_some_ = false;
};

// A disk full once, after half of the first block, that then takes writes
// again.
struct DiskFullOnce : SaveCalls {
    // Counts all calls, failed ones included; the test reads it to see that putting the old bytes
    // back took a single write.
    int writes = 0;
    ssize_t write(int fd, const void* data, std::size_t size) override {
        switch (writes++) {
            case 0: return ::write(fd, data, size / 2);
            case 1: errno = ENOSPC; return -1;
            default: return ::write(fd, data, size);
        }
    }
};

// Notes the directory of the last file created.
struct NotingCreates : SaveCalls {
    fs::path directory_of_created;
    int openat(int directory, const char* name, int flags, mode_t mode) override {
        // Opens without O_CREAT leave the note as it was. The path is read back from the
        // descriptor through /proc, so the save has to pass a real directory descriptor: AT_FDCWD
        // has no entry there and read_symlink would throw.
        if ((flags & O_CREAT) != 0)
            directory_of_created = fs::read_symlink("/proc/self/fd/" + std::to_string(directory));
        return ::openat(directory, name, flags, mode);
    }
};

// A directory that takes no new file: creating one fails with the error
// (EACCES without the right to write it).
class DirectoryWithoutRights : public SaveCalls {
public:
    explicit DirectoryWithoutRights(int error = EACCES) : error_(error) {}
    int openat(int directory, const char* name, int flags, mode_t mode) override {
        // An existing file can still be opened, which is what lets a save fall back to writing it
        // in place; the temporary file and a wholly new file are refused alike.
        if ((flags & O_CREAT) == 0) return ::openat(directory, name, flags, mode);
        errno = error_;
        return -1;
    }

private:
    int error_;
};

// Notes the calls that write, sync, cut and rename, in their order.
struct RecordingCalls : SaveCalls {
    std::vector<std::string> calls;
    ssize_t write(int fd, const void* data, std::size_t size) override {
        calls.push_back("write");
        return ::write(fd, data, size);
    }
    int fsync(int fd) override {
        // The same call syncs files and directories, and a save needs each at a different moment,
        // so the descriptor's type goes into the note.
        struct stat status {};
        ::fstat(fd, &status);
        calls.push_back(S_ISDIR(status.st_mode) ? "fsync directory" : "fsync file");
        return ::fsync(fd);
    }
    int ftruncate(int fd, off_t size) override {
        calls.push_back("ftruncate");
        return ::ftruncate(fd, size);
    }
    int renameat(int from_directory, const char* from, int to_directory, const char* to) override {
        calls.push_back("renameat");
        return ::renameat(from_directory, from, to_directory, to);
    }
};

struct stat status_of(const std::string& name) {
    // Follows symbolic links, as stat does. A failure is reported without ending the test, and the
    // caller then gets a zeroed status.
    struct stat status {};
    EXPECT_EQ(::stat(name.c_str(), &status), 0) << name;
    return status;
}

TEST_F(InTempDirectory, ReplacesAndReadsFilesOfTheCurrentDirectory) {
    PosixFileSystem disk;
    // The two bytes are added as characters because a NUL inside a literal would end the string
    // there. Neither the 0x1a nor the NUL may end the file: "tail" has to come back too.
    const std::string bytes = std::string("\"\",0\r\n\"C\",900\r\n") + '\x1a' + '\0' + "tail";
    save(disk, "JUNE.DAT", bytes);
    EXPECT_EQ(contents("JUNE.DAT"), bytes);
    EXPECT_EQ(read_file(disk, "JUNE.DAT"), bytes);

    // The second save is shorter than the first, so any old bytes left behind it would show.
    save(disk, "JUNE.DAT", "\"new\",1\r\n");
    EXPECT_EQ(read_file(disk, "JUNE.DAT"), "\"new\",1\r\n");
    save(disk, "EMPTY.DAT", "");
    EXPECT_EQ(read_file(disk, "EMPTY.DAT"), "");
    EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT", "EMPTY.DAT"}));
}

TEST_F(InTempDirectory, EntriesDirectoryAndFreeSpace) {
    PosixFileSystem disk;
    put("A.DAT", "x");
    fs::create_directory("OLD.DAT");
    fs::create_directory_symlink("OLD.DAT", "LINK.DAT");

    // A set makes the comparison independent of the order in which the directory gives its
    // entries. The link counts as a directory because its target is one.
    std::set<std::pair<std::string, bool>> found;
    for (const auto& entry : disk.entries()) found.insert({entry.name, entry.is_directory});
    EXPECT_EQ(found, (std::set<std::pair<std::string, bool>>{
                         {"A.DAT", false}, {"OLD.DAT", true}, {"LINK.DAT", true}}));
    EXPECT_EQ(disk.current_directory(), directory.string());
    EXPECT_GT(disk.free_bytes(), 0u);
}

TEST_F(InTempDirectory, NameAndAccessErrors) {
    PosixFileSystem disk;
    fs::create_directory("OLD.DAT");
    EXPECT_EQ(error_of([&] { read_file(disk, "NONE.DAT"); }), err::file_not_found);
    EXPECT_EQ(error_of([&] { read_file(disk, "OLD.DAT"); }), err::path_file_access_error);
    // There is no directory "sub", yet the error is not path_not_found: a name with a slash is
    // refused for its form, for reading and for saving alike.
    EXPECT_EQ(error_of([&] { read_file(disk, "sub/A.DAT"); }), err::bad_file_name);
    EXPECT_EQ(error_of([&] { save(disk, "sub/A.DAT", "x"); }), err::bad_file_name);
    EXPECT_EQ(error_of([&] { save(disk, "OLD.DAT", "x"); }), err::path_file_access_error);
    EXPECT_EQ(names(), (std::set<std::string>{"OLD.DAT"}));
}

TEST_F(InTempDirectory, AFullDiskLeavesTheOldFileByteForByteAndNoTemporaryFile) {
    const std::string old_bytes = "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n";
    put("JUNE.DAT", old_bytes);
    for (auto [error, expected] : {std::pair{ENOSPC, err::disk_full}, std::pair{EDQUOT, err::disk_full},
                                   std::pair{EIO, err::device_io_error}}) {
        // Built anew for each error, since the object lets its partial write through just once.
        DiskThatFails calls(error);
        PosixFileSystem disk("", calls);
        // 2048 bytes reach the temporary file before the error. The old file has a single name, so
        // it is not touched before the rename, which is never reached.
        EXPECT_EQ(error_of([&] { save(disk, "JUNE.DAT", std::string(4096, 'x')); }),
                  expected);
        EXPECT_EQ(contents("JUNE.DAT"), old_bytes);
        EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT"}));
    }
}

TEST_F(InTempDirectory, AFailedSaveThroughTheSlotKeepsTheOldFile) {
    put("JUNE.DAT", "\"old\",1\r\n");
    DiskThatFails calls(ENOSPC);
    PosixFileSystem disk("", calls);
    DataFiles files(disk);
    // The slot finds JUNE.DAT although the case differs; had it not, names() below could show a
    // second file.
    files.open_for_writing("june.DAT");
    files.write_line("new", 2);
    // The error is expected here and not from write_line: one thrown there would escape the test,
    // so the lines have to reach the disk at the close.
    EXPECT_EQ(error_of([&] { files.close_all(); }), err::disk_full);
    EXPECT_EQ(contents("JUNE.DAT"), "\"old\",1\r\n");
    EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT"}));
}

TEST_F(InTempDirectory, AReplacedFileKeepsItsPermissions) {
    PosixFileSystem disk;
    put("KEEP.DAT", "old");
    // These rights are 0640. With a umask of 022 a file newly created with 0666 would get 0644, so
    // the old rights must be carried over to the new inode.
    fs::permissions("KEEP.DAT", fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read);
    save(disk, "KEEP.DAT", "new");
    EXPECT_EQ(contents("KEEP.DAT"), "new");
    EXPECT_EQ(fs::status("KEEP.DAT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(InTempDirectory, AProtectedFileIsRefused) {
    // Root may write a file whatever its permission bits say, so under root the check is made by a
    // second run as nobody and this one ends here.
    if (ran_again_as_nobody()) return;
    PosixFileSystem disk;
    put("LOCKED.DAT", "old");
    fs::permissions("LOCKED.DAT", fs::perms::owner_read);
    // A rename asks for the right to write the directory, not the file, and would succeed here.
    // The save therefore has to test the right to the file itself before it replaces it.
    EXPECT_EQ(error_of([&] { save(disk, "LOCKED.DAT", "new"); }),
              err::path_file_access_error);
    EXPECT_EQ(contents("LOCKED.DAT"), "old");
}

TEST_F(InTempDirectory, ASaveThroughSymbolicLinksWritesTheFileAtTheirEndFromBesideIt) {
    fs::create_directory("data");
    put("data/REAL.DAT", "old");
    // The chain is LINK.DAT, data/HOP.DAT, data/REAL.DAT. Resolving the second link from the
    // current directory instead of from data would lead to a REAL.DAT at the top, which names()
    // below would show.
    fs::create_symlink("data/HOP.DAT", "LINK.DAT");
    fs::create_symlink("REAL.DAT", "data/HOP.DAT");  // relative to its own directory
    NotingCreates calls;
    PosixFileSystem disk("", calls);
    save(disk, "LINK.DAT", "new");
    EXPECT_EQ(contents("data/REAL.DAT"), "new");
    EXPECT_TRUE(fs::is_symlink("LINK.DAT"));
    EXPECT_TRUE(fs::is_symlink("data/HOP.DAT"));
    // The temporary file belongs beside the real file, because a rename works only within one file
    // system and a link may lead into another.
    EXPECT_EQ(calls.directory_of_created, directory / "data");
    EXPECT_EQ(names(), (std::set<std::string>{"LINK.DAT", "data"}));
    EXPECT_EQ(names(directory / "data"), (std::set<std::string>{"HOP.DAT", "REAL.DAT"}));
}

TEST_F(InTempDirectory, TheEndOfALinkIsCreatedOrRefusedAsAnOpenForWritingWould) {
    PosixFileSystem disk;
    fs::create_directory("data");
    fs::create_symlink("data/NEW.DAT", "DANGLING.DAT");
    save(disk, "DANGLING.DAT", "new");
    EXPECT_EQ(contents("data/NEW.DAT"), "new");
    EXPECT_TRUE(fs::is_symlink("DANGLING.DAT"));

    // Opening a pipe that has no other end normally waits for one, so a save or load that did not
    // look at the file's type could hang here instead of failing.
    ASSERT_EQ(::mkfifo("data/PIPE", 0600), 0);
    fs::create_symlink("data/PIPE", "PIPE.DAT");
    // A link to itself never ends. It is refused as a bad name, the same error that ELOOP has in
    // the table at the end.
    fs::create_symlink("LOOP.DAT", "LOOP.DAT");
    // Here the directory of the target is missing, not just the file, so unlike data/NEW.DAT it
    // cannot be created.
    fs::create_symlink("none/X.DAT", "NOWHERE.DAT");
    EXPECT_EQ(error_of([&] { save(disk, "PIPE.DAT", "x"); }), err::path_file_access_error);
    EXPECT_EQ(error_of([&] { read_file(disk, "PIPE.DAT"); }), err::path_file_access_error);
    EXPECT_EQ(error_of([&] { save(disk, "LOOP.DAT", "x"); }), err::bad_file_name);
    EXPECT_EQ(error_of([&] { save(disk, "NOWHERE.DAT", "x"); }), err::path_not_found);
    EXPECT_EQ(names(directory / "data"), (std::set<std::string>{"NEW.DAT", "PIPE"}));
}

TEST_F(InTempDirectory, AFailedSaveThroughADanglingLinkLeavesNoFileAtItsEnd) {
    fs::create_directory("data");
    fs::create_symlink("data/NEW.DAT", "DANGLING.DAT");
    DiskThatFails calls(ENOSPC);
    PosixFileSystem disk("", calls);
    EXPECT_EQ(error_of([&] { save(disk, "DANGLING.DAT", std::string(4096, 'x')); }), err::disk_full);
    // An empty set covers both leftovers at once: the temporary file and a half-written NEW.DAT.
    EXPECT_EQ(names(directory / "data"), (std::set<std::string>{}));
    EXPECT_TRUE(fs::is_symlink("DANGLING.DAT"));
}

// The kernel's protection of links in shared sticky directories switched on
// for as long as it lives, and back as it was after.
class ProtectedSymlinks {
public:
    ProtectedSymlinks() {
        std::ifstream(setting) >> before_;
        // The stream is a temporary, so it is closed and its byte written before the next line
        // reads the setting back. A write that is refused goes unreported here; on() shows it.
        if (before_ == "0") std::ofstream(setting) << "1";
        // Read again instead of assumed, since even root may be unable to change the setting, in a
        // container for example.
        std::ifstream(setting) >> now_;
    }
    ~ProtectedSymlinks() {
        // Writes only where the constructor found "0", so a setting that was already on, or could
        // not be read, is left alone.
        if (before_ == "0") std::ofstream(setting) << before_;
    }
    bool on() const { return now_ == "1"; }

private:
    static constexpr const char* setting = "/proc/sys/fs/protected_symlinks";
    std::string before_;
    std::string now_;
};

TEST_F(InTempDirectory, ALinkPlantedInASharedStickyDirectoryIsRefusedAsTheKernelRefusesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may plant a link owned by another user";
    const ProtectedSymlinks protection;
    if (!protection.on()) GTEST_SKIP() << "fs.protected_symlinks cannot be read or switched on here";
    put("VICTIM.DAT", "old");
    fs::create_directory("shared");
    // Mode 01777, as /tmp has. The kernel's rule covers directories that are both sticky and
    // writable by all, and refuses a link there whose owner is neither the user following it nor
    // the directory's owner.
    fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink(directory / "VICTIM.DAT", "shared/LINK.DAT");
    // lchown changes the link itself; chown would follow it and give VICTIM.DAT away. Root owns
    // the directory and does the save, so a link of nobody's matches neither.
    ASSERT_EQ(::lchown("shared/LINK.DAT", testing::nobody, testing::nobody), 0);
    PosixFileSystem disk((directory / "shared").string());
    // This refusal has a number of its own: an ordinary EACCES maps to path_file_access_error in
    // the table at the end.
    EXPECT_EQ(error_of([&] { save(disk, "LINK.DAT", "new"); }), err::permission_denied);
    EXPECT_EQ(contents("VICTIM.DAT"), "old");
    EXPECT_TRUE(fs::is_symlink("shared/LINK.DAT"));
    EXPECT_EQ(names(directory / "shared"), (std::set<std::string>{"LINK.DAT"}));
}

// A group that the ordinary user who runs the test belongs to besides its
// own; nobody is given one when root runs the test again as nobody.
constexpr gid_t group_of_nobody = 12346;

std::optional<gid_t> another_group_of_mine() {
    // With a size of 0 getgroups returns just the count; the second call fills the list and gives
    // the number really stored.
    std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
    groups.resize(static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
    // The list may include the effective group, which a new file could get anyway and which would
    // therefore prove nothing.
    for (const gid_t group : groups)
        if (group != ::getegid()) return group;
    return std::nullopt;
}

TEST_F(InTempDirectory, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() == 0) {
        put("THEIRS.DAT", "old");
        // Plain numbers will do for root: the kernel does not ask for an account with this id.
        ASSERT_EQ(::chown("THEIRS.DAT", 12345, 12345), 0);
        // A change of owner clears the set-user and set-group bits: they
        // must come back after it.
        ASSERT_EQ(::chmod("THEIRS.DAT", 06750), 0);
        PosixFileSystem disk;
        save(disk, "THEIRS.DAT", "new");
        EXPECT_EQ(contents("THEIRS.DAT"), "new");
        const struct stat status = status_of("THEIRS.DAT");
        EXPECT_EQ(status.st_uid, 12345u);
        EXPECT_EQ(status.st_gid, 12345u);
        EXPECT_EQ(status.st_mode & 07777, 06750u);
    }
    // As root, this starts the second half as nobody with an extra group and ends; an ordinary
    // user goes straight on with its own groups.
    if (ran_again_as_nobody({group_of_nobody})) return;
    // An ordinary user may give a file only a group of its own, and a new
    // file gets the user's own group.
    const std::optional<gid_t> group = another_group_of_mine();
    if (!group) GTEST_SKIP() << "the user running the tests belongs to no group besides its own";
    put("OURS.DAT", "old");
    // An owner of -1 leaves the owner as it is, so this asks for no right that an ordinary user
    // lacks.
    ASSERT_EQ(::chown("OURS.DAT", static_cast<uid_t>(-1), *group), 0);
    ASSERT_EQ(::chmod("OURS.DAT", 0640), 0);
    PosixFileSystem disk;
    save(disk, "OURS.DAT", "new");
    EXPECT_EQ(contents("OURS.DAT"), "new");
    EXPECT_EQ(status_of("OURS.DAT").st_gid, *group);
    EXPECT_EQ(status_of("OURS.DAT").st_mode & 07777, 0640u);
}

TEST_F(InTempDirectory, AFileWithTwoNamesStaysOneFileWithTheNewBytes) {
    // 21 old bytes against 9 new ones: without a cut to the new length, 12 old bytes would stay at
    // the end.
    put("A.DAT", "\"old\",1\r\n\"longer\",2\r\n");
    fs::create_hard_link("A.DAT", "B.DAT");
    // A rename would give A.DAT a new inode and leave B.DAT with the old bytes, splitting one
    // ledger into two. The same inode under both names rules that out.
    const ino_t inode = status_of("A.DAT").st_ino;
    PosixFileSystem disk;
    save(disk, "A.DAT", "\"new\",3\r\n");
    EXPECT_EQ(contents("B.DAT"), "\"new\",3\r\n");
    EXPECT_EQ(status_of("A.DAT").st_ino, inode);
    EXPECT_EQ(status_of("B.DAT").st_ino, inode);
    EXPECT_EQ(names(), (std::set<std::string>{"A.DAT", "B.DAT"}));
}

TEST_F(InTempDirectory, ADirectoryThatTakesNoNewFileHasItsFileWrittenInPlace) {
    // EPERM where the directory is append-only or a security module says no.
    for (const int refusal : {EACCES, EPERM}) {
        put("JUNE.DAT", "\"old\",1\r\n");
        const ino_t inode = status_of("JUNE.DAT").st_ino;
        DirectoryWithoutRights calls(refusal);
        PosixFileSystem disk("", calls);
        // The text grows from 9 bytes to 34, so writing in place has to lengthen the file as well
        // as overwrite it.
        save(disk, "JUNE.DAT", "\"new, and longer than the old\",2\r\n");
        EXPECT_EQ(contents("JUNE.DAT"), "\"new, and longer than the old\",2\r\n") << refusal;
        EXPECT_EQ(status_of("JUNE.DAT").st_ino, inode) << refusal;
        // With no old file to write into there is no second way to save, so the refusal is
        // reported, under the same number for both errnos.
        EXPECT_EQ(error_of([&] { save(disk, "NEW.DAT", "x"); }), err::path_file_access_error);
        EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT"}));
    }
}

TEST_F(InTempDirectory, TheNewBytesAreOnTheDiskBeforeTheSaveIsDone) {
    put("A.DAT", "old");
    RecordingCalls renamed;
    save(PosixFileSystem(std::string(), renamed), "A.DAT", "new");
    // The order is the point. Syncing the file before the rename keeps a power failure from
    // leaving the name on a file whose bytes never reached the disk; syncing the directory
    // afterwards makes the rename itself last.
    EXPECT_EQ(renamed.calls,
              (std::vector<std::string>{"write", "fsync file", "renameat", "fsync directory"}));

    fs::create_hard_link("A.DAT", "B.DAT");
    RecordingCalls in_place;
    save(PosixFileSystem(std::string(), in_place), "A.DAT", "newer");
    // No name changes, so no directory sync is needed. The cut comes before the sync, which then
    // covers the bytes and the length together. It is made even here, where the file grows from 3
    // bytes to 5.
    EXPECT_EQ(in_place.calls, (std::vector<std::string>{"write", "ftruncate", "fsync file"}));
    EXPECT_EQ(contents("B.DAT"), "newer");
}

TEST_F(InTempDirectory, ASaveFollowsAChainOfFortyLinksAndNoMore) {
    put("REAL.DAT", "old");
    // LINK1.DAT is the first of 40 links to REAL.DAT, LINK0.DAT one more.
    fs::create_symlink("REAL.DAT", "LINK40.DAT");
    // Runs downwards from LINK39.DAT, which points to LINK40.DAT, to LINK0.DAT, which points to
    // LINK1.DAT. A save to LINK1.DAT thus passes 40 links and one to LINK0.DAT 41; Linux itself
    // follows at most 40.
    for (int link = 39; link >= 0; --link)
        fs::create_symlink("LINK" + std::to_string(link + 1) + ".DAT", "LINK" + std::to_string(link) + ".DAT");
    PosixFileSystem disk;
    // error_of gives 0 when the action raises no error.
    EXPECT_EQ(error_of([&] { save(disk, "LINK1.DAT", "new"); }), 0);
    EXPECT_EQ(contents("REAL.DAT"), "new");
    EXPECT_EQ(error_of([&] { save(disk, "LINK0.DAT", "newer"); }), err::bad_file_name);
    EXPECT_EQ(contents("REAL.DAT"), "new");
}

TEST_F(InTempDirectory, AFileInADirectoryWithoutTheRightToWriteItIsSaved) {
    // The missing right would not hold root back, so root leaves the check to a run as nobody.
    if (ran_again_as_nobody()) return;
    fs::create_directory("locked");
    put("locked/JUNE.DAT", "old");
    // Mode 0500: the directory can be listed and entered, but no file can be created, renamed or
    // removed in it. This is the real case that DirectoryWithoutRights imitates.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    fs::current_path("locked");
    PosixFileSystem disk;
    EXPECT_EQ(error_of([&] { save(disk, "JUNE.DAT", "new"); }), 0);
    EXPECT_EQ(contents("JUNE.DAT"), "new");
    EXPECT_EQ(error_of([&] { save(disk, "NEW.DAT", "x"); }), err::path_file_access_error);
    fs::current_path(directory);
    // The rights come back before the test ends, since without them an ordinary user could not
    // remove JUNE.DAT from the directory.
    fs::permissions("locked", fs::perms::owner_all);
    EXPECT_EQ(names(directory / "locked"), (std::set<std::string>{"JUNE.DAT"}));
}

TEST_F(InTempDirectory, AFailedWriteInPlacePutsTheOldBytesBack) {
    const std::string old_bytes = "\"\",0\r\n\"C\",900\r\n";
    put("A.DAT", old_bytes);
    fs::create_hard_link("A.DAT", "B.DAT");
    DiskFullOnce calls;
    PosixFileSystem disk("", calls);
    EXPECT_EQ(error_of([&] { save(disk, "A.DAT", std::string(4096, 'x')); }),
              err::disk_full);
    // The first write has already run over the 15 old bytes by about 2 KiB when the second fails.
    // Putting them back therefore takes a write of the old bytes and a cut to 15, which the
    // contents of B.DAT confirm.
    EXPECT_EQ(calls.writes, 3) << "part of the new bytes, the failure, the old bytes";
    EXPECT_EQ(contents("B.DAT"), old_bytes);
    EXPECT_EQ(fs::hard_link_count("A.DAT"), 2u);
}

// A ledger's lines, `count` of them.
std::string ledger_lines(int count, const std::string& reference) {
    // References count from 0: ledger_lines(2, "new") gives "new0",0 and "new1",1, and 61 lines
    // end with new60.
    std::string bytes;
    for (int entry = 0; entry < count; ++entry)
        bytes += "\"" + reference + std::to_string(entry) + "\"," + std::to_string(entry) + "\r\n";
    return bytes;
}

// A save cut off after the new bytes and before the file is cut to their
// length, as by kill -9: nothing written or cut after that point reaches
// the file, so the old bytes cannot be put back either.
struct SaveCutOffBeforeTheCut : SaveCalls {
    bool cut_off = false;
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // The comma sets errno first and then returns -1.
        if (cut_off) return errno = EIO, -1;
        return ::write(fd, data, size);
    }
    int ftruncate(int, off_t) override {
        // Set here and not at a write, so all the new bytes are in the file when the calls begin
        // to fail.
        cut_off = true;
        return errno = EIO, -1;
    }
};

TEST_F(InTempDirectory, AnInPlaceSaveCutOffBeforeTheFileIsCutReadsAsTheNewLedger) {
    // 101 old lines take 1194 bytes and the 61 new ones below 712. With the cut missing, old lines
    // still follow the new ones in the file, and a load has to stop at the end of the new ledger.
    put("A.DAT", ledger_lines(101, "old"));
    fs::create_hard_link("A.DAT", "B.DAT");
    SaveCutOffBeforeTheCut calls;
    PosixFileSystem cut_off("", calls);
    EXPECT_EQ(error_of([&] { save(cut_off, "A.DAT", ledger_lines(61, "new")); }),
              err::device_io_error);

    PosixFileSystem disk;
    // Read under the other name, to show that what a load makes of the file does not depend on
    // which name was saved.
    const std::vector<std::string> references = testing::loaded_references(disk, "B.DAT");
    ASSERT_EQ(references.size(), 61u);
    EXPECT_EQ(references.back(), "new60");

    // A save that is done has no mark at its end.
    save(disk, "A.DAT", ledger_lines(2, "new"));
    EXPECT_EQ(contents("B.DAT"), ledger_lines(2, "new"));
}

// Notes, at each write, whether another descriptor of the file could take
// a shared lock on it, as a load in another program does.
struct LockWatchingCalls : SaveCalls {
    // Must come from an open of its own. flock belongs to the open file description, so a
    // duplicate of the save's descriptor would share its lock and meet no conflict.
    int other = -1;
    std::vector<bool> lockable;
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // Must not wait: the save that holds the lock runs in this same thread and could never let
        // go.
        const bool locked = ::flock(other, LOCK_SH | LOCK_NB) == 0;
        lockable.push_back(locked);
        // Given back at once, so that watching does not itself keep the save from its lock.
        if (locked) ::flock(other, LOCK_UN);
        return ::write(fd, data, size);
    }
};

TEST_F(InTempDirectory, AFileIsLockedWhileItIsWrittenInPlaceAndSharedWhileItIsRead) {
    put("A.DAT", "old");
    fs::create_hard_link("A.DAT", "B.DAT");
    const OpenFile other(::open("B.DAT", O_RDONLY | O_CLOEXEC));
    LockWatchingCalls calls;
    calls.other = other.fd();
    save(PosixFileSystem(std::string(), calls), "A.DAT", "new");
    // One element also means one write: the new bytes go out in a single call, with the file
    // already locked.
    EXPECT_EQ(calls.lockable, std::vector<bool>{false});
    EXPECT_EQ(::flock(other.fd(), LOCK_EX | LOCK_NB), 0) << "the save let go of its lock";
    ASSERT_EQ(::flock(other.fd(), LOCK_UN), 0);

    PosixFileSystem disk;
    std::unique_ptr<FileSystem::Reader> reader = disk.open_for_reading(disk.find("A.DAT"));
    EXPECT_EQ(::flock(other.fd(), LOCK_SH | LOCK_NB), 0) << "loads share the file";
    // Dropped before the exclusive try below, so that the reader's lock alone decides its result.
    ASSERT_EQ(::flock(other.fd(), LOCK_UN), 0);
    EXPECT_NE(::flock(other.fd(), LOCK_EX | LOCK_NB), 0) << "a save waits for the load";
    // The shared lock lasts as long as the reader, so a load keeps saves out until its reader is
    // destroyed.
    reader.reset();
    EXPECT_EQ(::flock(other.fd(), LOCK_EX | LOCK_NB), 0);
}

// A child process that holds an exclusive lock on a file, as a save in
// another pid namespace or on another machine holds its temporary file,
// until the test lets it go.
class ChildHoldingALock {
public:
    explicit ChildHoldingALock(const std::string& name) {
        // Two pipes make the order certain: on ready_ the child says that it has tried the lock,
        // and on release_ it waits for the parent.
        EXPECT_EQ(::pipe(ready_), 0);
        EXPECT_EQ(::pipe(release_), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_[0]);
            ::close(release_[1]);
            // Opened after the fork, so the lock belongs to the child alone; a descriptor
            // inherited from the parent would share it.
            const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            static_cast<void>(::write(ready_[1], &locked, 1));
            char byte;
            // Nothing is ever sent. The read returns at end of file, once the parent closes its
            // end or dies, which works because the child has closed its own copy of the writing
            // end.
            static_cast<void>(::read(release_[0], &byte, 1));
            ::_exit(0);
        }
        ::close(ready_[1]);
        ::close(release_[0]);
        // Stays 'n' if the child ends without an answer, so the expectation below fails instead of
        // passing by chance.
        char locked = 'n';
        // Waits for the child's answer, so the lock is held by the time the constructor returns.
        static_cast<void>(::read(ready_[0], &locked, 1));
        EXPECT_EQ(locked, 'y');
        ::close(ready_[0]);
    }
    ~ChildHoldingALock() {
        ::close(release_[1]);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST_F(InTempDirectory, ASaveRemovesOnlyTheTemporaryFilesThatNoSaveHolds) {
    // The process numbers say nothing: the live one is this very process's.
    const std::string stale = ".abacora-save-" + std::to_string(::getpid()) + "-7.tmp";
    const std::string live = ".abacora-save-" + std::to_string(::getpid()) + "-8.tmp";
    // Each breaks the pattern in one place: a letter after the second number, a letter instead of
    // it, an empty first number, and an ending after .tmp. A looser match would delete a user's
    // file.
    const std::string look_alikes[] = {".abacora-save-1-1x.tmp", ".abacora-save-1-x.tmp", ".abacora-save--1.tmp",
                                       ".abacora-save-1-1.tmp.DAT"};
    for (const std::string& name : {stale, live}) put(name, "half a save");
    for (const std::string& name : look_alikes) put(name, "a file of the user's");
    // Both names carry the same process number, so the lock is the one thing that tells the live
    // file from the stale one.
    const ChildHoldingALock saving(live);
    PosixFileSystem disk;
    save(disk, "A.DAT", "new");
    std::set<std::string> kept{"A.DAT", live};
    kept.insert(std::begin(look_alikes), std::end(look_alikes));
    EXPECT_EQ(names(), kept);

    // Through a link, those beside the file that the link names.
    fs::create_directory("data");
    put("data/" + stale, "half a save");
    fs::create_symlink("data/REAL.DAT", "LINK.DAT");
    save(disk, "LINK.DAT", "new");
    // REAL.DAT is new, made at the end of the link, and the stale file beside it is gone although
    // the save was asked for in the directory above.
    EXPECT_EQ(names(directory / "data"), (std::set<std::string>{"REAL.DAT"}));
    kept.insert({"data", "LINK.DAT"});

    // Giving a file to another user takes root, so the last part is left out for others.
    if (::geteuid() != 0) return;
    // Another user's temporary file is left to that user.
    put(stale, "half a save");
    ASSERT_EQ(::chown(stale.c_str(), testing::nobody, testing::nobody), 0);
    save(disk, "A.DAT", "newer");
    // Nobody holds a lock on it, yet it stays: the owner counts as well as the lock.
    kept.insert(stale);
    EXPECT_EQ(names(), kept);
}

// Notes, at each write of a save, whether another process could lock the
// temporary file the save writes, as another save's cleanup would try.
struct TemporaryLockWatch : SaveCalls {
    std::vector<bool> lockable;
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // At a write the temporary file's name is not known here, so it is reached through /proc.
        // That opens the file anew, with a lock separate from the save's, where dup would share
        // it.
        note(::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC));
        return ::write(fd, data, size);
    }
    int renameat(int from_directory, const char* from, int to_directory, const char* to) override {
        // The last moment at which the file still has its temporary name. A lock dropped before
        // this would let another save's cleanup delete the file just before its rename.
        note(::openat(from_directory, from, O_RDONLY | O_CLOEXEC));
        return ::renameat(from_directory, from, to_directory, to);
    }
    // Whether a lock of its own on the file, opened anew, is taken at once.
    void note(int fd) {
        const OpenFile other(fd);
        // Without this, a failed open would pass for a locked file, because flock fails on a bad
        // descriptor too.
        EXPECT_GE(other.fd(), 0);
        lockable.push_back(::flock(other.fd(), LOCK_EX | LOCK_NB) == 0);
    }
};

TEST_F(InTempDirectory, ASaveHoldsItsTemporaryFileLockedUntilItIsRenamed) {
    TemporaryLockWatch calls;
    save(PosixFileSystem(std::string(), calls), "A.DAT", "new");
    // One note from the write and one from the rename, neither finding the file free.
    EXPECT_EQ(calls.lockable, (std::vector<bool>{false, false}));
    EXPECT_EQ(contents("A.DAT"), "new");
}

// The run-time error of an action taken in a child process whose files may
// grow to `largest` bytes and no further, with SIGXFSZ ignored as the
// program ignores it, so that a write beyond fails with EFBIG. The test
// process keeps its own limit.
int error_under_file_size_limit(rlim_t largest, auto&& action) {
    // The limit holds for a whole process, and an ordinary user cannot raise a hard limit again,
    // so it is set in a child that is then thrown away.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit {largest, largest};
        // 255 marks a limit that could not be set. The error number travels back as the exit
        // status, which carries 8 bits.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(255);
        ::_exit(error_of(action));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which is no run-time error and so fails the comparison.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(InTempDirectory, AFileSizeLimitFailsASaveAsAFullDiskAndKeepsTheOldFile) {
    // Lies between the two ledgers: the 20 old lines take 220 bytes, the 500 new ones 6780. The
    // write fails part of the way, while the old bytes can still be put back under the limit.
    constexpr rlim_t limit = 4096;
    const std::string old_bytes = ledger_lines(20, "old");
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written in place" : "renamed into place");
        put("JUNE.DAT", old_bytes);
        if (linked) fs::create_hard_link("JUNE.DAT", "ALSO.DAT");
        // Runs in the child, but on the same directory, so the parent can check the files
        // afterwards.
        const auto save_a_larger_ledger = [] { save(PosixFileSystem(), "JUNE.DAT", ledger_lines(500, "new")); };
        EXPECT_EQ(error_under_file_size_limit(limit, save_a_larger_ledger), err::disk_full);
        EXPECT_EQ(contents("JUNE.DAT"), old_bytes);
        const std::set<std::string> kept =
            linked ? std::set<std::string>{"JUNE.DAT", "ALSO.DAT"} : std::set<std::string>{"JUNE.DAT"};
        EXPECT_EQ(names(), kept);
        if (linked) {
            EXPECT_EQ(contents("ALSO.DAT"), old_bytes);
            fs::remove("ALSO.DAT");
        }
    }
}

TEST_F(InTempDirectory, AFileWrittenInPlaceIsKeptUpTo16MiB) {
    // 16 times 2 to the power of 20, or 16777216 bytes. The bound is on the old file, whose bytes
    // must be kept to be put back after a failure; the new text here is 3 bytes.
    constexpr std::uintmax_t largest = std::uintmax_t{16} << 20;
    put("BIG.DAT", "x");
    fs::create_hard_link("BIG.DAT", "ALSO.DAT");
    PosixFileSystem disk;
    // Lengthens the file without writing its bytes, so the test stays quick.
    fs::resize_file("BIG.DAT", largest);
    EXPECT_EQ(error_of([&] { save(disk, "BIG.DAT", "new"); }), 0);
    EXPECT_EQ(contents("ALSO.DAT"), "new");

    // The save above left 3 bytes, so the file is lengthened again, now one byte beyond the bound,
    // and has to be refused untouched.
    fs::resize_file("BIG.DAT", largest + 1);
    EXPECT_EQ(error_of([&] { save(disk, "BIG.DAT", "new"); }), err::path_file_access_error);
    EXPECT_EQ(fs::file_size("ALSO.DAT"), largest + 1);
}

TEST(FileErrorNumber, SystemErrorsMapToTheFileErrors) {
    // ENOENT gives path_not_found here, although reading a missing file reports file_not_found
    // above: that case is not settled by this mapping.
    const std::pair<int, int> table[] = {
        {ENOSPC, err::disk_full},          {EDQUOT, err::disk_full},
        {ENOENT, err::path_not_found},     {ENOTDIR, err::path_not_found},
        {EACCES, err::path_file_access_error}, {EPERM, err::path_file_access_error},
        {EROFS, err::permission_denied},   {ETXTBSY, err::permission_denied},
        {ENAMETOOLONG, err::bad_file_name}, {ELOOP, err::bad_file_name},
        {EINVAL, err::bad_file_name},
        {EMFILE, err::too_many_files},     {ENFILE, err::too_many_files},
        {ENOMEDIUM, err::disk_not_ready},  {EIO, err::device_io_error},
        {EFAULT, err::device_io_error},
    };
    for (auto [errno_value, number] : table)
        EXPECT_EQ(file_error_number(errno_value), number) << "errno " << errno_value;
}

}  // namespace
}  // namespace abacora::testing
