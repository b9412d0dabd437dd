#include "system/files/regular_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/run_error.h"
#include "system/process/end_signal.h"
#include "system/files/file_errors.h"

namespace abacora {

void refuse_as_not_a_file() { throw RunError{err::path_file_access_error}; }

std::optional<struct stat> existing_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        raise_errno(errno);
    }
    if (!S_ISREG(status.st_mode)) refuse_as_not_a_file();
    return status;
}

int open_regular(const std::string& path) {
    const int fd = end_signal::retry_interrupted(
        [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0 && errno == ENOENT) throw RunError{err::file_not_found};
    if (fd < 0) raise_errno(errno);
    return regular_or_refused(fd);
}

int regular_or_refused(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
    ::close(fd);
    refuse_as_not_a_file();
}

}  // namespace abacora
