#include "console/posix_file_system.h"
