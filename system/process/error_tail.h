#pragma once
// The end of what a print command writes on its standard error: only its
// last line is told to the user, so only the last 64 KiB are kept, however
// much the command writes.

#include <cstddef>
#include <string>
#include <string_view>

namespace abacora {

class ErrorTail {
public:
    static constexpr std::size_t most_kept = 64 * 1024;

    // Adds bytes at the end; the oldest go once more than `most_kept` are held.
    void add(std::string_view bytes);
    std::string_view kept() const { return kept_; }
    // The last line that holds more than blanks, at most 200 characters,
    // with its control characters shown as "?". "" when there is none.
    std::string last_line() const;

private:
    std::string kept_;
};

}  // namespace abacora
