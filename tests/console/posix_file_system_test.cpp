/*
 * Runs the POSIX file system on real files in a temporary directory, covering replacement,
 * reading, directory entries, permissions and error numbers. To imitate a failing disk, some tests
 * hand the constructor their own write function, which stores part of the data and then reports an
 * error. They then check that the old file is unchanged and that no other name is left in the
 * directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "console/data_files.h"
#include "console/posix_file_system.h"
#include "console/run_error.h"
#include "tests/support/temp_directory.h"

namespace abacora {
namespace {

namespace fs = std::filesystem;
using testing::InTempDirectory;

// Returns the number of the run error that the action raises, or 0 when it raises none. Other
// exceptions pass through and fail the test.
int error_of(auto&& action) {
    try {
        action();
    } catch (const RunError& e) {
        return e.number;
    }
    return 0;
}

// The whole file, read through the file system's reader.
std::string read_file(FileSystem& disk, const std::string& name) {
    const std::unique_ptr<FileSystem::Reader> reader = disk.open_for_reading(name);
    std::string bytes;
    // Such a small block makes longer files take several reads. Appending by count keeps zero
    // bytes, and a count of 0 ends the loop.
    char block[7];
    while (const std::size_t got = reader->read(block, sizeof block)) bytes.append(block, got);
    return bytes;
}

// Write calls that fail as a disk does: half of the first block goes
// through, then the error.
template <int Errno>
ssize_t failing_write(int fd, const void* data, std::size_t size) {
    // Each error number has its own copy of this flag, since each is a separate instance of the
    // template. The failing call resets it, so the next save again begins with a partial write.
    static bool written_some = false;
    // A block of one byte cannot be halved into something useful, so it fails at once.
    if (!written_some && size > 1) {
        written_some = true;
        // A short count is a normal result of write, so the caller has to offer the rest again and
        // meets the error on that call.
        return ::write(fd, data, size / 2);
    }
    written_some = false;
    errno = Errno;
    return -1;
}

TEST_F(InTempDirectory, ReplacesAndReadsFilesOfTheCurrentDirectory) {
    PosixFileSystem disk;
    // Character 26 and a zero byte stand before the tail, so the test fails if either is taken as
    // the end of the file. They are added as single characters because a zero inside a literal
    // would end the string there.
    const std::string bytes = std::string("\"\",0\r\n\"C\",900\r\n") + '\x1a' + '\0' + "tail";
    disk.replace_file("JUNE.DAT", bytes);
    EXPECT_EQ(contents("JUNE.DAT"), bytes);
    EXPECT_EQ(read_file(disk, "JUNE.DAT"), bytes);

    disk.replace_file("JUNE.DAT", "\"new\",1\r\n");
    EXPECT_EQ(read_file(disk, "JUNE.DAT"), "\"new\",1\r\n");
    disk.replace_file("EMPTY.DAT", "");
    EXPECT_EQ(read_file(disk, "EMPTY.DAT"), "");
    // Also shows that a successful replacement leaves no helper file behind.
    EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT", "EMPTY.DAT"}));
}

TEST_F(InTempDirectory, EntriesDirectoryAndFreeSpace) {
    PosixFileSystem disk;
    put("A.DAT", "x");
    fs::create_directory("OLD.DAT");
    fs::create_directory_symlink("OLD.DAT", "LINK.DAT");

    std::set<std::pair<std::string, bool>> found;
    for (const auto& entry : disk.entries()) found.insert({entry.name, entry.is_directory});
    // A link to a directory counts as a directory. Comparing sets makes the order irrelevant, and
    // the exact match rules out "." and ".." as entries.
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
    // The slash alone makes the name bad: the directory sub does not exist, yet the error is not
    // about a missing path.
    EXPECT_EQ(error_of([&] { read_file(disk, "sub/A.DAT"); }), err::bad_file_name);
    EXPECT_EQ(error_of([&] { disk.replace_file("sub/A.DAT", "x"); }), err::bad_file_name);
    EXPECT_EQ(error_of([&] { disk.replace_file("OLD.DAT", "x"); }), err::path_file_access_error);
    EXPECT_EQ(names(), (std::set<std::string>{"OLD.DAT"}));
}

TEST_F(InTempDirectory, AFullDiskLeavesTheOldFileByteForByteAndNoTemporaryFile) {
    const std::string old_bytes = "\"\",0\r\n\"C\",900\r\n\"417\",250.75\r\n";
    put("JUNE.DAT", old_bytes);
    for (auto [write_call, expected] :
         {std::pair{&failing_write<ENOSPC>, err::disk_full},
          std::pair{&failing_write<EDQUOT>, err::disk_full},
          std::pair{&failing_write<EIO>, err::device_io_error}}) {
        PosixFileSystem disk(write_call);
        EXPECT_EQ(error_of([&] { disk.replace_file("JUNE.DAT", std::string(4096, 'x')); }),
                  expected);
        // The old bytes can survive a partial write only if the new ones go somewhere else until
        // they are complete.
        EXPECT_EQ(contents("JUNE.DAT"), old_bytes);
        EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT"}));
    }
}

TEST_F(InTempDirectory, AFailedSaveThroughTheSlotKeepsTheOldFile) {
    put("JUNE.DAT", "\"old\",1\r\n");
    PosixFileSystem disk(&failing_write<ENOSPC>);
    DataFiles files(disk);
    files.open_for_writing("june.DAT");
    files.write_line("new", 2);
    // write_line has passed without an error, so the failure of the disk first shows when the
    // files are closed. A caller must not take the data as saved before this call returns.
    EXPECT_EQ(error_of([&] { files.close_all(); }), err::disk_full);
    EXPECT_EQ(contents("JUNE.DAT"), "\"old\",1\r\n");
    EXPECT_EQ(names(), (std::set<std::string>{"JUNE.DAT"}));
}

TEST_F(InTempDirectory, AReplacedFileKeepsItsPermissions) {
    PosixFileSystem disk;
    put("KEEP.DAT", "old");
    // Read and write for the owner and read for the group, a mode that a newly created file would
    // not be sure to get by itself.
    fs::permissions("KEEP.DAT", fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read);
    disk.replace_file("KEEP.DAT", "new");
    EXPECT_EQ(contents("KEEP.DAT"), "new");
    // The mask leaves only the nine read, write and execute bits to compare.
    EXPECT_EQ(fs::status("KEEP.DAT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(InTempDirectory, AProtectedFileIsRefused) {
    // Permission bits do not stop root from writing, so the refusal could not be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    PosixFileSystem disk;
    put("LOCKED.DAT", "old");
    fs::permissions("LOCKED.DAT", fs::perms::owner_read);
    // Renaming a new file over this one would need write permission only for the directory, so the
    // file's own protection has to be respected separately.
    EXPECT_EQ(error_of([&] { disk.replace_file("LOCKED.DAT", "new"); }),
              err::path_file_access_error);
    EXPECT_EQ(contents("LOCKED.DAT"), "old");
}

TEST(FileErrorNumber, SystemErrorsMapToTheFileErrors) {
    // ENOENT stands for a missing path here, although reading a missing file in the current
    // directory gives file_not_found, so that case is not settled by this mapping alone. EFAULT
    // says nothing about files and is expected to come out as a device error.
    const std::pair<int, int> table[] = {
        {ENOSPC, err::disk_full},          {EDQUOT, err::disk_full},
        {ENOENT, err::path_not_found},     {ENOTDIR, err::path_not_found},
        {EACCES, err::path_file_access_error}, {EPERM, err::path_file_access_error},
        {EROFS, err::permission_denied},   {ETXTBSY, err::permission_denied},
        {ENAMETOOLONG, err::bad_file_name}, {EINVAL, err::bad_file_name},
        {EMFILE, err::too_many_files},     {ENFILE, err::too_many_files},
        {ENOMEDIUM, err::disk_not_ready},  {EIO, err::device_io_error},
        {EFAULT, err::device_io_error},
    };
    for (auto [errno_value, number] : table)
        EXPECT_EQ(file_error_number(errno_value), number) << "errno " << errno_value;
}

}  // namespace
}  // namespace abacora
