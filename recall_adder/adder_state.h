#pragma once
// What the recall adder keeps while it runs. It is made anew each time the
// tool starts, so nothing of one tape survives into the next.

#include "recall_adder/tape.h"

namespace abacora {

struct AdderState {
    Tape tape;
    // The slot that receives the next typed line; past the last slot the
    // tape is full.
    int next_slot = first_entry_slot;
    float running_total = 0;
    // Raised by a check so the entry loop redraws its screen.
    bool redraw_requested = false;

    bool tape_full() const { return next_slot > last_tape_slot; }
};

}  // namespace abacora
