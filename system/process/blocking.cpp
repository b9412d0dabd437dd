/*
 * Changes O_NONBLOCK alone: the flags are read first so that the others survive.
 */
#include "system/process/blocking.h"

#include <fcntl.h>

namespace abacora {

bool set_blocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

}  // namespace abacora
