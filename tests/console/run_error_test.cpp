/*
 * Pins the run-time error constants and their messages to a fixed table, so that a changed number
 * or a reworded text fails here. The numbers are written out as literals beside the constants,
 * because comparing a constant with itself would prove nothing. A second test covers numbers
 * outside the table, which share one fallback text.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "console/run_error.h"

namespace abacora {
namespace {

struct ErrorCase {
    int name;  // the program's name for the number
    int number;
    std::string_view text;
};

// Every run-time error the program raises, by its name, its number and its
// fixed text.
constexpr ErrorCase error_cases[] = {
    {err::illegal_function_call, 5, "Illegal function call"},
    {err::overflow, 6, "Overflow"},
    {err::type_mismatch, 13, "Type mismatch"},
    {err::device_timeout, 24, "Device timeout"},
    {err::device_fault, 25, "Device fault"},
    {err::out_of_paper, 27, "Out of paper"},
    {err::bad_file_name_or_number, 52, "Bad file name or number"},
    {err::file_not_found, 53, "File not found"},
    {err::bad_file_mode, 54, "Bad file mode"},
    {err::file_already_open, 55, "File already open"},
    {err::device_io_error, 57, "Device I/O error"},
    {err::disk_full, 61, "Disk full"},
    {err::input_past_end, 62, "Input past end of file"},
    {err::bad_file_name, 64, "Bad file name"},
    {err::too_many_files, 67, "Too many files"},
    {err::device_unavailable, 68, "Device unavailable"},
    {err::permission_denied, 70, "Permission denied"},
    {err::disk_not_ready, 71, "Disk not ready"},
    {err::disk_media_error, 72, "Disk-media error"},
    {err::path_file_access_error, 75, "Path/File access error"},
    {err::path_not_found, 76, "Path not found"},
};

TEST(RunError, EveryNumberHasItsNameAndItsText) {
    for (const ErrorCase& c : error_cases) {
        // The constant is checked first; the text is then looked up by the literal number, so a
        // wrong constant cannot hide a wrong text.
        EXPECT_EQ(c.name, c.number) << c.text;
        EXPECT_EQ(error_text(c.number), c.text) << "error " << c.number;
    }
}

TEST(RunError, NumberThatIsNeverRaisedHasNoTextOfItsOwn) {
    // These lie below the table (0 and 1), in its gaps (7 between 6 and 13, 26 between 25 and 27)
    // and just past its last entry, 76.
    for (int number : {0, 1, 7, 26, 77}) EXPECT_EQ(error_text(number), "Unprintable error") << number;
}

}  // namespace
}  // namespace abacora
