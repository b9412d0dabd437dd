#include "console/line_input.h"
