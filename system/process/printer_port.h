#pragma once

#include <memory>

#include "console/printer.h"

namespace abacora {

// The printer named by ABACORA_PRINTER: a path (a device or a file) that is
// appended to, or "|command" to pipe the stream into a command; when it is
// unset, the file PRINTER.PRN in the current directory.
std::unique_ptr<PrinterPort> printer_port_from_environment();

}  // namespace abacora
