#pragma once
// The terminal modes the program runs in: every byte read as it is typed,
// nothing echoed, no signals made of keys (Ctrl+C comes as a key), no flow
// control, and output passed on untranslated so that a line feed moves the
// cursor down and no more.

#include <termios.h>

namespace abacora {

termios program_modes_from(const termios& shell_modes);

}  // namespace abacora
