#pragma once
// The program's sections: the fixed blocks that the error trap names when it
// reports an error ("LINE " and the number), each error with the number of
// the block that holds the failing step. A Section guard (shell/program_state.h)
// marks where each block begins. Before the first section, in the start-up
// sequence, the title screen and the main menu, the number is 0. Each tool
// keeps the numbers of its own blocks beside its code; these are the shell's.

namespace abacora::sections {

// The shell's own.
inline constexpr int key_pause = 9100;
inline constexpr int error_trap = 9900;

}  // namespace abacora::sections
