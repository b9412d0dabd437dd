#pragma once
// The file that a save through a name writes, found as the kernel finds it
// when the name is opened: the name itself, or for a symbolic link the file
// at the end of its chain of links, wherever that is, with the kernel's own
// limits and protections of links. The save then works from a descriptor of
// the file's directory, so that it writes nowhere else.

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "system/files/open_file.h"
#include "system/files/save_calls.h"

namespace abacora {

class SaveTarget {
public:
    // The name in `directory` (with its last "/", empty for the current
    // directory). A link that the kernel will not follow (one planted by
    // another user in a shared sticky directory) is error 70, as a file
    // locked against the save; a directory on the way that the user may not
    // search is too. A name that is anything but a regular file is error 75.
    // A dangling link's target is created here, empty, by the kernel; it is
    // removed again unless the save is done.
    //
    // Should another file take the name between the finding and the
    // writing, the save writes that one, where the kernel lets the saver.
    SaveTarget(SaveCalls& calls, const std::string& directory, const std::string& name);
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;
    ~SaveTarget();

    // The directory that holds the file, and its name there.
    int directory() const { return directory_.fd(); }
    const std::string& name() const { return name_; }
    // The file being replaced; none for a new one.
    const std::optional<struct stat>& old() const { return old_; }

    // Opens the file itself for writing (`access` O_WRONLY or O_RDWR), as
    // the kernel lets the saver with the rights it runs with: a protected
    // file is refused here (error 75), before anything is written.
    int open_file(int access) const;
    // Renaming over a file needs no right to write it: the kernel is asked
    // whether the saver may, as that open.
    void check_writable() const { const OpenFile file(open_file(O_WRONLY)); }

    void done() { done_ = true; }

private:
    // A descriptor of the file that the path stands for, or -1 when there
    // is no such file and the path is no link.
    int open_file_named(const std::string& path);

    SaveCalls& calls_;
    OpenFile directory_{-1};
    std::string name_;
    std::optional<struct stat> old_;
    bool created_ = false;
    bool done_ = false;
};

}  // namespace abacora
