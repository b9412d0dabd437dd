#pragma once
// What a name given for a data file stands for among the entries of its
// directory, offered one by one as one read of the directory meets them:
// the entry of exactly that name; else the one file whose name differs only
// in case, as the program's data files were always matched; else a new file
// of the name as given.
//
// Two entries can list under one name where a name is not valid in the
// encoding of the file names and lists by its bytes, which may be another's
// characters: then the entry that the name's own characters make wins.

#include <optional>
#include <string>

#include "console/file_system.h"

namespace abacora {

class NameLookup {
public:
    // `own_system_name`: the file system's name for a new file of `name`.
    NameLookup(std::string name, std::string own_system_name);

    // Whether an entry of that program's name can be the one: a caller
    // that must look further at an entry to tell its kind asks first.
    bool may_match(const std::string& name) const;
    void offer(const FileSystem::Found& entry);

    FileSystem::Found found() const;

private:
    FileSystem::Found wanted_;
    std::optional<FileSystem::Found> exact_;
    std::optional<FileSystem::Found> other_case_;
    int other_cases_ = 0;
};

}  // namespace abacora
