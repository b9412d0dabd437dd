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
#include "system/files/system_result.h"

namespace abacora {

class SaveTarget {
public:
    explicit SaveTarget(SaveCalls& calls) : calls_(calls) {}
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;
    ~SaveTarget();

    // Finds the file of the name in `directory` (with its last "/", empty
    // for the current directory). A link that the kernel will not follow
    // (one planted by another user in a shared sticky directory) is
    // refused_way, as a file locked against the save; a directory on the
    // way that the user may not search is too. A name that is anything but
    // a regular file is not_a_data_file. A dangling link's target is
    // created here, empty, by the kernel; it is removed again unless the
    // save is done.
    //
    // Should another file take the name between the finding and the
    // writing, the save writes that one, where the kernel lets the saver.
    SystemResult<> find(const std::string& directory, const std::string& name);

    // The directory that holds the file, and its name there.
    int directory() const { return directory_.fd(); }
    const std::string& name() const { return name_; }
    // Whether the file was found through a link, so that it may lie in
    // another directory than the name.
    bool through_link() const { return through_link_; }
    // The file being replaced; none for a new one.
    const std::optional<struct stat>& old() const { return old_; }

    // Opens the file itself for writing (`access` O_WRONLY or O_RDWR), as
    // the kernel lets the saver with the rights it runs with: a protected
    // file is refused here, before anything is written.
    SystemResult<OpenFile> open_file(int access) const;

    void done() { done_ = true; }

private:
    // A descriptor of the file that the path stands for, or none when there
    // is no such file and the path is no link.
    SystemResult<OpenFile> open_file_named(const std::string& path);
    SystemResult<> open_directory(const std::string& directory);

    SaveCalls& calls_;
    OpenFile directory_;
    std::string name_;
    bool through_link_ = false;
    std::optional<struct stat> old_;
    bool created_ = false;
    bool done_ = false;
};

}  // namespace abacora
