#include "system/files/replace_by_rename.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "system/process/end_signal.h"
#include "system/files/file_errors.h"
#include "system/files/file_writes.h"
#include "system/files/save_temporaries.h"

namespace abacora {

namespace {

constexpr int temporary_attempts = 100;

// The temporary file of a save; removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(SaveCalls& calls, int directory) : calls_(calls), directory_(directory) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd >= 0) ::close(fd);
        if (!renamed && !name.empty()) calls_.unlinkat(directory_, name.c_str(), 0);
    }

    std::string name;
    int fd = -1;
    bool renamed = false;

private:
    SaveCalls& calls_;
    int directory_;
};

// Makes the temporary file in its directory. Returns 0, or the error
// number when the directory takes no new file (no right to write it);
// raises on every other failure.
int create(SaveCalls& calls, TemporaryFile& temp, int directory) {
    for (int attempt = 0; attempt < temporary_attempts; ++attempt) {
        const std::string name = temporary_name(attempt);
        const int fd = end_signal::retry_interrupted([&] {
            return calls.openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd >= 0) {
            temp.name = name;
            temp.fd = fd;
            return 0;
        }
        if (errno == EACCES || errno == EPERM) return errno;
        if (errno != EEXIST) raise_errno(errno);
    }
    raise_errno(EEXIST);
}

// The new file takes the owner and group of the one it replaces where the
// system lets it: only root may give a file to another owner, and an owner
// may give it only a group of its own. Where neither is let, the file stays
// the saver's, as a new file would be, and the save goes on: that is no
// failed save. The mode comes last, as a change of owner clears the
// set-user and set-group bits.
void keep_owner_and_mode(SaveCalls& calls, int fd, const struct stat& old) {
    if (calls.fchown(fd, old.st_uid, old.st_gid) != 0)
        static_cast<void>(calls.fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    if (calls.fchmod(fd, old.st_mode & 07777) != 0) raise_errno(errno);
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here is not a failed save.
void sync_directory(SaveCalls& calls, int directory) {
    const int fd = calls.openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    calls.fsync(fd);
    ::close(fd);
}

}  // namespace

int replace_by_rename(SaveCalls& calls, const SaveTarget& target, std::string_view bytes) {
    const int directory = target.directory();
    remove_stale_temporaries(calls, directory);
    TemporaryFile temp(calls, directory);
    if (const int refused = create(calls, temp, directory); refused != 0) return refused;
    if (target.old()) keep_owner_and_mode(calls, temp.fd, *target.old());
    write_all(calls, temp.fd, bytes);
    sync_file(calls, temp.fd);
    close_file(std::exchange(temp.fd, -1));
    if (calls.renameat(directory, temp.name.c_str(), directory, target.name().c_str()) != 0)
        raise_errno(errno);
    temp.renamed = true;
    sync_directory(calls, directory);
    return 0;
}

}  // namespace abacora
