#pragma once
// The temporary files of saves: ".abacora-save-PID-N.tmp" beside the data
// file, PID the saving process. They do not end in ".DAT", so none ever
// lists. A save holds an exclusive lock on its temporary file from its
// creation to its rename, so that the kernel, and not a process number,
// tells a live save's file from one whose save was ended by kill -9 or a
// power cut: a process number means nothing to a saver in another pid
// namespace or on another machine that shares the directory. A file left
// behind stays until a later save in its directory removes it.

#include <string>
#include <string_view>
#include <vector>

#include "system/files/open_file.h"
#include "system/files/save_calls.h"
#include "system/files/system_result.h"

namespace abacora {

// Whether a name is one that a save gives its temporary file.
bool is_temporary_name(std::string_view name);

// The temporary files of a directory, for a save whose file lies in another
// directory than the one looked up.
std::vector<std::string> temporary_files_in(SaveCalls& calls, int directory);

// Removes from `directory` those of the `listed` temporary files that the
// saver owns and no save holds. Any that cannot be looked at or removed
// stays: that is no failed save.
void remove_stale_temporaries(SaveCalls& calls, int directory, const std::vector<std::string>& listed);

// The temporary file of a save, locked while it lives; removed unless it was
// renamed into place.
class TemporaryFile {
public:
    TemporaryFile(SaveCalls& calls, int directory) : calls_(calls), directory_(directory) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Makes the file, empty and locked. The error is EACCES or EPERM when
    // the directory takes no new file.
    SystemResult<> create();
    int fd() const { return file_.fd(); }
    // Puts the file in place of `name`, the lock held until it is there.
    SystemResult<> rename_to(const std::string& name);

private:
    SaveCalls& calls_;
    int directory_;
    std::string name_;
    OpenFile file_;
    bool renamed_ = false;
};

}  // namespace abacora
