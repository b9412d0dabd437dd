#include "sound/alsa_configuration.h"

#include "sound/alsa_hooks.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace abacora {

namespace {

constexpr off_t largest_file = 1024 * 1024;
constexpr const char* default_data_directory = "/usr/share/alsa";
constexpr std::string_view loaded_suffix = ".conf";
constexpr std::string_view data_directory_mark = "confdir:";
constexpr std::string_view search_directory_mark = "searchdir:";
constexpr std::string_view home_mark = "~/";
constexpr std::string_view alternatives_mark = "|||";
constexpr std::string_view path_separator = ":";

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The parts of `text` between its `separator`s, empty ones too.
std::vector<std::string> split_at(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t mark; (mark = text.find(separator, start)) != std::string::npos; start = mark + separator.size())
        parts.push_back(text.substr(start, mark - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The library's "~": HOME, or the user's entry when it is not set.
std::string home_directory() {
    if (const std::string home = setting("HOME"); !home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

// The directory's entries that the library loads: those named *.conf.
void add_directory_files(const std::string& directory, std::vector<std::string>& files) {
    DIR* entries = opendir(directory.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name.size() > loaded_suffix.size() && name.ends_with(loaded_suffix) && name.front() != '.')
            files.push_back(directory + "/" + std::string(name));
    }
    closedir(entries);
}

std::string data_directory() {
    const std::string data = setting("ALSA_CONFIG_DIR");
    return data.empty() ? default_data_directory : data;
}

// The files the library starts from; its own top file loads the rest by
// its hooks.
std::vector<std::string> files_read() {
    if (const std::string paths = setting("ALSA_CONFIG_PATH"); !paths.empty()) return split_at(paths, path_separator);
    return {data_directory() + "/alsa.conf"};
}

// No more than the `size` that the file was found to have, at most 1 MiB,
// even if it has grown since; the room for it is no larger either.
std::string text_of(const std::string& path, off_t size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(text.data(), size);
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// The paths already looked at, each once however often it is included.
using Seen = std::set<std::string>;

bool is_safe(const std::string& path, Seen& seen);

// The files an include may stand for: in the library's data directory by
// "confdir:", else the name itself and the name in each directory searched.
bool includes_are_safe(const std::string& text, Seen& seen) {
    std::vector<std::string> searched{data_directory()};
    for (const std::string& name : included_names(text)) {
        if (name.starts_with(search_directory_mark)) {
            searched.push_back(name.substr(search_directory_mark.size()));
            continue;
        }
        if (name.starts_with(data_directory_mark)) {
            if (!is_safe(data_directory() + "/" + name.substr(data_directory_mark.size()), seen)) return false;
            continue;
        }
        if (!is_safe(name, seen)) return false;
        if (name.starts_with('/')) continue;
        for (const std::string& directory : searched)
            if (!is_safe(directory + "/" + name, seen)) return false;
    }
    return true;
}

// The files a load hook's name stands for: "~/" is the user's home, and
// "a|||b" the first of a and b that exists, so both are looked at; a
// directory stands for its *.conf files.
bool loaded_files_are_safe(const std::string& name, Seen& seen) {
    const std::string path =
        name.starts_with(home_mark) ? home_directory() + "/" + name.substr(home_mark.size()) : name;
    for (const std::string& alternative : split_at(path, alternatives_mark)) {
        struct stat file {};
        if (stat(alternative.c_str(), &file) != 0 || !S_ISDIR(file.st_mode)) {
            if (!is_safe(alternative, seen)) return false;
            continue;
        }
        std::vector<std::string> files;
        add_directory_files(alternative, files);
        for (const std::string& loaded : files)
            if (!is_safe(loaded, seen)) return false;
    }
    return true;
}

// What the library reads with a file: its includes, and the files that
// its load hooks name. A hook's name that the check cannot work out is a
// file it cannot look at.
bool contents_are_safe(const std::string& path, off_t size, Seen& seen) {
    const std::string text = text_of(path, size);
    if (!includes_are_safe(text, seen)) return false;
    const std::optional<std::vector<std::string>> loaded = hook_loaded_names(text, data_directory());
    if (!loaded) return false;
    for (const std::string& name : *loaded)
        if (!loaded_files_are_safe(name, seen)) return false;
    return true;
}

// A link is followed, as the library follows it, and so is what the file
// makes the library read with it.
bool is_safe(const std::string& path, Seen& seen) {
    if (!seen.insert(path).second) return true;
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return true;
    return S_ISREG(file.st_mode) && file.st_size <= largest_file && contents_are_safe(path, file.st_size, seen);
}

}  // namespace

bool alsa_configuration_is_safe() {
    Seen seen;
    for (const std::string& path : files_read())
        if (!is_safe(path, seen)) return false;
    return true;
}

}  // namespace abacora
