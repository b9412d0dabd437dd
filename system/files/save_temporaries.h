#pragma once
// The temporary files of saves: ".abacora-save-PID-N.tmp" beside the data
// file, PID the saving process. They do not end in ".DAT", so none ever
// lists; one whose save was ended by kill -9 or a power cut stays until a
// later save in its directory removes it.

#include <sys/types.h>

#include <string>

#include "system/files/save_calls.h"

namespace abacora {

// The name of this process's temporary file of the given attempt.
std::string temporary_name(int attempt);

// Removes from `directory` the temporary files that the saver owns and whose
// process has gone. Any that cannot be looked at or removed stays: that is
// no failed save.
void remove_stale_temporaries(SaveCalls& calls, int directory);

}  // namespace abacora
