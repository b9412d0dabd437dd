#pragma once
// The files that a sound configuration text makes the library read with
// it: those it includes and those its load hooks name. A hook makes the
// library read more configuration files while it reads one; those files
// are looked at before the library reads them, as the others are. Both
// read the text by the same tokens, so that an include is found exactly
// where the hooks' reading passes over one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace abacora {

// The names that `text` includes, as "<name>" outside its strings and
// comments, in their order.
std::vector<std::string> included_names(std::string_view text);

// The names in the "files" of each hook whose "func" is "load", in a
// "@hooks" anywhere in `text`, as written ("~/" and "|||" are left for the
// caller). A name may be built by the functions "concat", "getenv" and
// "datadir" (which gives `data_directory`). Nothing when a name is built
// otherwise or the text nests too deep to read: then its file is not known.
std::optional<std::vector<std::string>> hook_loaded_names(std::string_view text, const std::string& data_directory);

}  // namespace abacora
