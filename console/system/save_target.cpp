#include "console/system/save_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/system/file_errors.h"

namespace abacora {

namespace {

// The longest chain of symbolic links that a save follows, as many as the
// system itself follows when it opens a name.
constexpr int deepest_link_chain = 40;

// What a symbolic link holds.
std::string link_text(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink(path.c_str(), text.data(), text.size());
        if (got < 0) raise_errno(errno);
        if (static_cast<std::size_t>(got) < text.size()) {
            text.resize(static_cast<std::size_t>(got));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

}  // namespace

std::string directory_of(const std::string& path) {
    const std::size_t last_slash = path.rfind('/');
    if (last_slash == std::string::npos) return "";
    return path.substr(0, last_slash + 1);
}

std::string linked_file(const std::string& name) {
    std::string path = name;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            raise_errno(errno);
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == deepest_link_chain) raise_errno(ELOOP);
        const std::string target = link_text(path);
        path = target.starts_with('/') ? target : directory_of(path) + target;
    }
}

}  // namespace abacora
