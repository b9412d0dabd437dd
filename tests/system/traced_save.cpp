// A save or a load through the slot, as the bank makes one after its
// listing of the current directory, for the tests that watch the real
// system calls under strace: traced_save save|load NAME.

#include <string>

#include "bank/data_files.h"
#include "console/run_error.h"
#include "system/files/posix_file_system.h"

int main(int argc, char** argv) {
    using namespace abacora;
    if (argc != 3) return 2;
    const std::string mode = argv[1];
    PosixFileSystem disk;
    DataFiles files(disk);
    try {
        disk.entries();
        if (mode == "save") {
            files.open_for_writing(argv[2]);
            files.write_line("C", 900);
        } else {
            files.open_for_reading(argv[2]);
            while (!files.at_end()) files.read_text_item();
        }
        files.close_all();
    } catch (const RunError& error) {
        return 100 + error.number % 100;
    }
    return 0;
}
