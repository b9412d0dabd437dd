#pragma once
// Reading an edited line after a prompt: the whole line as typed, or one
// text or number item with the prompt mark "? ". An invalid answer is asked
// again ("Redo from start"), so the caller only ever sees a valid one.

#include <string>
#include <string_view>

#include "console/console.h"

namespace abacora {

// Prints the prompt unchanged, lets the user edit one line of at most 255
// characters and returns it exactly as typed; the line is then ended.
std::string read_whole_line(Console& console, std::string_view prompt);

enum class PromptMark { shown, omitted };

// One text item: leading blanks dropped; a quoted text up to its closing
// quote, commas included; otherwise up to a comma, trailing blanks dropped.
std::string read_text_item(Console& console, std::string_view prompt,
                           PromptMark mark = PromptMark::shown);

// One number item as a single; an empty answer gives 0.
float read_number_item(Console& console, std::string_view prompt,
                       PromptMark mark = PromptMark::shown);

}  // namespace abacora
