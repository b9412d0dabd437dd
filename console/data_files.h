#pragma once
// The one file slot of the program and the directory listing.
//
// A data file is read whole when it is opened and written whole when it is
// closed: the bytes of a write collect in the slot and the close hands them
// to the file system in one replace, so that a failed save leaves the old
// file as it was. Names are matched without regard to case, as the data
// files of the program always were.

#include <string>
#include <string_view>

#include "console/file_system.h"
#include "console/screen.h"

namespace abacora {

class DataFiles {
public:
    explicit DataFiles(FileSystem& file_system) : file_system_(file_system) {}

    // Opens the slot on an existing file: the file of exactly that name, or
    // else the one file whose name differs only in case. Errors: 55 when the
    // slot is open, 52 for an empty name, 53 when there is no such file.
    void open_for_reading(const std::string& name);
    // Opens the slot for a file that the close creates or replaces: the file
    // of exactly that name, else the one file whose name differs only in
    // case, else a new file of the name as given. Errors 55 and 52.
    void open_for_writing(const std::string& name);

    // One line of a data file: the text in double quotes, a comma, the
    // number in file form, 13 and 10.
    void write_line(std::string_view text, float number);
    // The next text item: quoted up to the closing quote, or else up to a
    // comma or line end with the blanks around it dropped. Error 62 at the
    // end of the file.
    std::string read_text_item();
    // The next number item, up to a blank, comma or line end, as a single.
    // Error 62 at the end of the file.
    float read_number_item();
    // No byte left before the end of the file or a byte 26. Error 54 on a
    // file open for writing, 52 on a closed slot.
    bool at_end() const;

    // Closes the slot; a file open for writing is written out here. The slot
    // is closed even when that write fails, so a later save can open it.
    void close_all();

    // The heading (the current directory), the entries that match the
    // pattern, in name order and four to a row, and the free space. Error
    // 53 after the heading when nothing matches.
    void list(Screen& screen, std::string_view pattern);

private:
    enum class Mode { closed, reading, writing };

    void open(const std::string& name);
    void require(Mode mode) const;
    bool before_end() const { return position_ < bytes_.size(); }
    char next() const { return bytes_[position_]; }
    void skip_blanks();
    void take_separator();

    FileSystem& file_system_;
    Mode mode_ = Mode::closed;
    std::string name_;
    // The file read, or the bytes written so far.
    std::string bytes_;
    std::size_t position_ = 0;
};

// Whether a name matches a pattern of "*" and "?" wildcards, without regard
// to case.
bool matches_pattern(std::string_view name, std::string_view pattern);

}  // namespace abacora
