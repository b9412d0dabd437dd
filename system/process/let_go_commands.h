#pragma once
// Print commands that the program no longer waits for, and the readers
// that throw their errors away: each finishes on its own and is collected
// once it has ended, so that none is left a zombie, however many there are.
// SIGCHLD only wakes the program's waits (system/process/signal_wake.h); the
// collecting is done outside the handler, when a print command starts or is
// finished and whenever the wait for keys is woken. Only the processes let
// go here are ever collected: any other child of the program is left to its
// owner.

#include <sys/types.h>

namespace abacora::let_go_commands {

// Keeps `pid` to be collected when it ends.
void add(pid_t pid);

// Collects every command let go that has ended.
void collect();

}  // namespace abacora::let_go_commands
