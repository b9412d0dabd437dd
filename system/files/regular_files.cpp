/*
 * Tells regular files from everything else under a name, either by opening it or by its path
 * alone.
 */
#include "system/files/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "system/files/file_errors.h"
#include "system/process/end_signal.h"

namespace abacora {

SystemResult<OpenFile> open_regular(SaveCalls& calls, int directory, const std::string& name, int flags) {
    // O_NOCTTY keeps a terminal found under the name from becoming the controlling one.
    OpenFile file(end_signal::retry_interrupted(
        [&] { return calls.openat(directory, name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); }));
    if (file.fd() < 0) return last_failure();
    struct stat status {};
    // Asked of the descriptor, so the answer holds for the file opened even if the name has
    // changed hands.
    if (::fstat(file.fd(), &status) != 0) return last_failure();
    if (!S_ISREG(status.st_mode)) return Failure{not_a_data_file};
    return file;
}

SystemResult<bool> is_regular_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // A dangling link ends here too, as stat follows links.
        if (errno == ENOENT) return false;
        return last_failure();
    }
    if (!S_ISREG(status.st_mode)) return Failure{not_a_data_file};
    return true;
}

}  // namespace abacora
