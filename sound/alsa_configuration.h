#pragma once
// The configuration files that the sound library reads when it opens its
// first device, looked at before it does. The library reads each file to
// its end and holds the whole in memory, so one that never ends (a link to
// /dev/zero) would take the memory of the machine, and one that never
// answers (a FIFO) would hold the tones' thread for good.

namespace abacora {

// Whether every configuration file that the library would read is absent
// or a regular file of at most 1 MiB. They are the files that
// ALSA_CONFIG_PATH names, separated by colons, or else the library's own
// top file; the files that one of them includes ("<file>",
// "<confdir:file>"), and those that it has the library load by a hook
// ("@hooks [ { func load files [ ... ] } ]"): the top file loads the
// ".conf" files of its configuration directories, the system's file and
// the user's that way.
bool alsa_configuration_is_safe();

}  // namespace abacora
