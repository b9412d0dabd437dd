#include "system/files/save.h"

#include <fcntl.h>

#include "system/files/file_writes.h"
#include "system/files/save_target.h"
#include "system/files/temporary_files.h"
#include "system/files/write_in_place.h"

namespace abacora {

namespace {

// A save that succeeded keeps what it made.
SystemResult<> kept(SaveTarget& target, SystemResult<> saved) {
    if (!saved.failed()) target.done();
    return saved;
}

bool takes_no_new_file(int error) { return error == EACCES || error == EPERM; }

}  // namespace

// The save, step by step. The steps that fail return at once; what they
// leave behind (the temporary file, the end of a dangling link, a half
// write in place) is undone as they go out of scope.
SystemResult<> save_file(SaveCalls& calls, const std::string& directory, const std::string& name,
                         std::string_view bytes, const std::vector<std::string>& temporaries_seen) {
    // 1. The file that the name stands for, at the end of its links.
    SaveTarget target(calls);
    if (const SystemResult<> found = target.find(directory, name); found.failed()) return found;
    const std::optional<struct stat>& old = target.old();

    // 2. A rename needs no right to write the old file: the kernel is asked
    // whether the saver may, as an open for writing.
    if (old) {
        if (const SystemResult<OpenFile> writable = target.open_file(O_WRONLY); writable.failed())
            return Failure{writable.error};
    }

    // 3. A rename would part a file from its other names: it is written in
    // place.
    if (old && old->st_nlink > 1) return kept(target, write_in_place(calls, target, bytes));

    // 4. The temporary files of saves that no process holds any more go.
    remove_stale_temporaries(calls, target.directory(),
                             target.through_link() ? temporary_files_in(calls, target.directory())
                                                   : temporaries_seen);

    // 5. The new bytes go to a temporary file beside the old one, locked
    // against the cleanups of other saves; a directory that takes no new
    // file can still hold a file that takes new bytes.
    TemporaryFile temporary(calls, target.directory());
    if (const SystemResult<> made = temporary.create(); made.failed()) {
        if (old && takes_no_new_file(made.error)) return kept(target, write_in_place(calls, target, bytes));
        return made;
    }
    if (old) {
        if (const SystemResult<> same = keep_owner_and_mode(calls, temporary.fd(), *old); same.failed())
            return same;
    }
    if (const SystemResult<> written = write_all(calls, temporary.fd(), bytes); written.failed()) return written;

    // 6. On the disk before it takes the name, and the name on the disk.
    if (const SystemResult<> synced = sync_file(calls, temporary.fd()); synced.failed()) return synced;
    if (const SystemResult<> renamed = temporary.rename_to(target.name()); renamed.failed()) return renamed;
    sync_directory(calls, target.directory());
    target.done();
    return Done{};
}

}  // namespace abacora
