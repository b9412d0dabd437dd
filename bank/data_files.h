#pragma once
// The one file slot of the program.
//
// A data file is read as its items are taken, a block of 512 bytes at a
// time, so a reader that stops early reads no more of the file however long
// it is; and no file is read beyond the longest that a ledger's data file
// can be. It is written whole when it is closed: the bytes of a write collect
// in the slot and the close hands them to the file system in one replace,
// so that a failed save leaves the old file as it was. Names are matched
// without regard to case, as the data files of the program always were.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/file_system.h"

namespace abacora {

// The longest text the program holds: what an item keeps of a file.
inline constexpr std::size_t longest_text = 32767;

// The bytes that the lines of a data file are made of.
namespace data_file_bytes {
inline constexpr char quote = '"';
inline constexpr char comma = ',';
inline constexpr char blank = ' ';
inline constexpr char carriage_return = '\r';
inline constexpr char line_feed = '\n';
inline constexpr std::string_view line_ending = "\r\n";
}  // namespace data_file_bytes

// The file that a name stands for, opened for reading as the slot's open
// for reading finds and opens it, with its errors.
std::unique_ptr<FileSystem::Reader> open_data_file(FileSystem& file_system, const std::string& name);

class DataFiles {
public:
    explicit DataFiles(FileSystem& file_system) : file_system_(file_system) {}

    // Opens the slot on an existing file: the file of exactly that name, or
    // else the one file whose name differs only in case. Errors: 55 when the
    // slot is open, 52 for an empty name, 53 when there is no such file.
    void open_for_reading(const std::string& name);
    // Opens the slot on a file opened already, which it reads as any other.
    // Error 55 when the slot is open.
    void open_for_reading(std::unique_ptr<FileSystem::Reader> file);
    // Opens the slot for a file that the close creates or replaces: the file
    // of exactly that name, else the one file whose name differs only in
    // case, else a new file of the name as given. Errors 55 and 52.
    void open_for_writing(const std::string& name);

    // One line of a data file: the text in double quotes, a comma, the
    // number in file form, 13 and 10.
    void write_line(std::string_view text, float number);
    // The next text item: quoted up to the closing quote, or else up to a
    // comma or line end with the blanks around it dropped. Error 62 at the
    // end of the file. An item keeps at most 32767 characters, the longest
    // text of the program; the bytes beyond are read and dropped, so the
    // items after it are read as ever.
    std::string read_text_item();
    // The next number item, up to a blank, comma or line end, as a single;
    // like a text item, at most 32767 of its characters count. Error 62 at
    // the end of the file.
    float read_number_item();
    // No byte left before the end of the file or a byte 26. Error 54 on a
    // file open for writing, 52 on a closed slot.
    bool at_end();

    // Closes the slot; a file open for writing is written out here. The slot
    // is closed even when that write fails, so a later save can open it.
    void close_all();
    // Closes the slot without writing what was written to it: the file
    // stays as it was. A slot that goes while open closes so too.
    void abandon();

private:
    enum class Mode { closed, reading, writing };
    static constexpr std::size_t buffer_size = 512;

    void open(const std::string& name);
    void require_closed() const;
    void require(Mode mode) const;
    // Whether a byte is left before the end of the file or a byte 26; the
    // buffer is filled again from the file when it has been taken.
    bool before_end();
    char next() const { return buffer_[buffer_position_]; }
    void take() { ++buffer_position_; }
    void skip_blanks();
    void take_separator();

    FileSystem& file_system_;
    Mode mode_ = Mode::closed;
    FileSystem::Found file_;
    std::unique_ptr<FileSystem::Reader> reader_;
    std::array<char, buffer_size> buffer_{};
    std::size_t buffer_length_ = 0;
    std::size_t buffer_position_ = 0;
    // The bytes taken from the file so far, which stop at the most that a
    // data file can hold.
    std::size_t bytes_read_ = 0;
    // The bytes written so far.
    std::string written_;
};

}  // namespace abacora
