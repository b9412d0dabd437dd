#include "console/printer_port.h"
