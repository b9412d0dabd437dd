/*
 * Changes a copy of the shell's modes, so the caller's original stays fit for restoring.
 */
#include "terminal/terminal_modes.h"

namespace abacora {

termios program_modes_from(const termios& shell_modes) {
    termios modes = shell_modes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    // Without ICRNL, Enter arrives as 13, distinct from Ctrl+J's 10.
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    // A read waits for one byte, with no timer.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace abacora
