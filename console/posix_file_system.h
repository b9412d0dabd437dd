#pragma once

#include "console/file_system.h"

namespace abacora {

// The current directory of the process.
class PosixFileSystem final : public FileSystem {
public:
    std::vector<Entry> entries() override;
    std::string current_directory() override;
    std::uint64_t free_bytes() override;
    std::string read_file(const std::string& name) override;
    void replace_file(const std::string& name, std::string_view bytes) override;
};

}  // namespace abacora
