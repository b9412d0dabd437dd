/*
 * Reads a directory through one stream, handing over each entry while it is open and returning the
 * first failure.
 */
#include "system/files/directory_reads.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string_view>

namespace abacora {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

SystemResult<> for_each_entry(SaveCalls& calls, int directory, const char* path,
                              const std::function<void(const dirent&)>& each) {
    const int fd = calls.openat(directory, path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return last_failure();
    const std::unique_ptr<DIR, DirectoryCloser> entries(::fdopendir(fd));
    if (!entries) {
        // Taken before the close, which may change errno; without a stream the descriptor is still
        // this function's to close.
        const Failure failure = last_failure();
        ::close(fd);
        return failure;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") each(*entry);
        // readdir gives null both at the end and on failure, so errno must be cleared again after
        // `each`, which may have set it.
        errno = 0;
    }
    if (errno != 0) return last_failure();
    return Done{};
}

}  // namespace abacora
