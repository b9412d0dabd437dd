#pragma once
// A data file is a regular file. Anything else of its name (a directory, a
// FIFO, a socket, a device) is refused as the system refuses to read a
// directory (error 75), and is never opened, so nothing waits for a partner.

#include <sys/stat.h>

#include <optional>
#include <string>

namespace abacora {

[[noreturn]] void refuse_as_not_a_file();

// A descriptor just opened without waiting, kept when it is a regular file;
// anything else put under the name since it was looked at is closed and
// refused.
int regular_or_refused(int fd);

// The regular file at `path`, the one a load reads; none when there is no
// file of that name.
std::optional<struct stat> existing_file(const std::string& path);

// Opens a file already found to be a regular one for reading. Opening does
// not wait, so a FIFO put in its place since is refused too. Error 53 when
// the file has gone.
int open_regular(const std::string& path);

}  // namespace abacora
