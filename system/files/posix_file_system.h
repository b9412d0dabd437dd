#pragma once
// The data files in a directory of the file system: the current directory
// of the process, or the one an export names.

#include <string>
#include <vector>

#include "console/file_system.h"
#include "system/files/file_name_encoding.h"
#include "system/files/save_calls.h"

namespace abacora {

class PosixFileSystem final : public FileSystem {
public:
    // The data files of `directory` ("" for the current directory of the
    // process, which is looked up anew for each call), their names in the
    // encoding of the user's locale unless another is given.
    explicit PosixFileSystem(std::string directory = "",
                             FileNameEncoding names = FileNameEncoding::of_user_locale());
    PosixFileSystem(std::string directory, SaveCalls& calls,
                    FileNameEncoding names = FileNameEncoding::of_user_locale());

    // The names are the program's (see FileNameEncoding); a name that no
    // entry lists under names a new file by its characters in the locale's
    // encoding. The lookup notes the temporary files of saves that it meets
    // for the next save to clean up.
    std::vector<Entry> entries() override;
    Found find(const std::string& name) override;
    std::string current_directory() override;
    std::uint64_t free_bytes() override;
    std::unique_ptr<Reader> open_for_reading(const Found& file) override;
    // Replaces the file that the name stands for: the file that a symbolic
    // link names, through a chain of links, wherever it is (a dangling
    // link's target is created), as the kernel finds it when it opens the
    // name, so that a link it would not follow is refused (error 70).
    // Writes a temporary file beside it, syncs it and renames it over the
    // old one, which keeps its mode and, where the system lets the program
    // set them, its owner and group; the temporary file is removed on any
    // failure. A file with other names, or in a directory that takes no new
    // file, is written in place instead, and gets its old bytes back when
    // the new ones cannot all be written.
    void replace_file(const Found& file, std::string_view bytes) override;

private:
    std::string path_of(const std::string& name) const;
    const char* directory_path() const;

    // With its last "/", empty for the current directory.
    std::string directory_;
    SaveCalls& calls_;
    FileNameEncoding names_;
    // The temporary files of saves that the last lookup met.
    std::vector<std::string> temporaries_seen_;
};

}  // namespace abacora
