#include "console/data_files.h"

namespace abacora {

void DataFiles::close_all() {}

}  // namespace abacora
