#pragma once
// The number of the run-time error that an action raises, 0 when it raises
// none.

#include "console/run_error.h"

namespace abacora::testing {

int error_of(auto&& action) {
    try {
        action();
    } catch (const RunError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace abacora::testing
