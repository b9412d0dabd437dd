#pragma once
// The directory that holds the data files, behind an interface so that tests
// can use a directory of their own and inject disk faults. Names are plain
// names within that directory; failures are RunErrors with the numbers of
// the file errors.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace abacora {

// Ctrl+Z: where a data file ends, whatever follows it.
inline constexpr char end_of_file_mark = 26;

class FileSystem {
public:
    struct Entry {
        std::string name;
        bool is_directory = false;
    };

    // What the directory holds under a name, as one read of it found.
    enum class Kind { none, file, directory, other };
    struct Found {
        // The program's name of the entry, or the name as given when there
        // is none: the name that a save makes.
        std::string name;
        // The file system's own name of it, which the open and the replace
        // take instead of looking the name up again.
        std::string system_name;
        // `none` also for a symbolic link to nothing, whose end a save
        // makes; `other` for a FIFO, a device or a socket.
        Kind kind = Kind::none;
    };

    // A file open for reading, taken from its start a block at a time, so
    // that a reader stops where it likes without holding the rest.
    class Reader {
    public:
        virtual ~Reader() = default;
        // Up to `size` bytes into `buffer`; 0 at the end of the file.
        virtual std::size_t read(char* buffer, std::size_t size) = 0;
    };

    virtual ~FileSystem() = default;

    // Entries of the current directory, in any order, without "." and "..".
    virtual std::vector<Entry> entries() = 0;
    // The entry that a name stands for (see NameLookup), from one read of
    // the directory. Error 64 for a name that is not one entry's.
    virtual Found find(const std::string& name) = 0;
    // Absolute path of the current directory.
    virtual std::string current_directory() = 0;
    virtual std::uint64_t free_bytes() = 0;
    // Error 53 when there is no such file, 75 when it is not a file.
    virtual std::unique_ptr<Reader> open_for_reading(const Found& file) = 0;
    // Replaces the file with `bytes`, keeping what the name is (a link
    // stays a link, a file with other names stays one file): on any failure
    // the old file is left as it was, as far as the system lets the program
    // put it back, and the error is raised (61 for a full disk).
    virtual void replace_file(const Found& file, std::string_view bytes) = 0;
};

}  // namespace abacora
