/*
 * Finds the text of a run-time error by a linear search through a fixed table, with a fallback for
 * numbers that have no row.
 */
#include "console/run_error.h"

#include <array>
#include <utility>

namespace abacora {

namespace {

// The size is written out: one row too many does not compile, and a size set too high leaves a
// pair numbered 0 that error_text(0) would match.
constexpr std::array<std::pair<int, std::string_view>, 21> error_texts{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {13, "Type mismatch"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

// The view points at string literals, so it stays valid after the call.
std::string_view error_text(int number) {
    for (const auto& [n, text] : error_texts)
        if (n == number) return text;
    return "Unprintable error";
}

}  // namespace abacora
