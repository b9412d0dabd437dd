#include "sound/alsa_configuration.h"

#include <cstdlib>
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
// What the library's top file loads, in its own words: the directories of
// extra files, the system's file (the first of the two that exists) and
// the user's files.
constexpr const char* configuration_directories[] = {"/var/lib/alsa/conf.d", "/usr/etc/alsa/conf.d",
                                                     "/etc/alsa/conf.d"};
constexpr const char* system_files[] = {"/etc/asound.conf", "/usr/etc/asound.conf"};
constexpr std::string_view loaded_suffix = ".conf";

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> split_at_colons(const std::string& paths) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = paths.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(paths.substr(start, colon - start));
    parts.push_back(paths.substr(start));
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

std::vector<std::string> files_read() {
    if (const std::string paths = setting("ALSA_CONFIG_PATH"); !paths.empty()) return split_at_colons(paths);
    const std::string data = setting("ALSA_CONFIG_DIR");
    std::vector<std::string> files{(data.empty() ? default_data_directory : data) + "/alsa.conf"};
    for (const char* directory : configuration_directories) add_directory_files(directory, files);
    files.insert(files.end(), std::begin(system_files), std::end(system_files));
    const std::string home = home_directory();
    const std::string user_configuration = setting("XDG_CONFIG_HOME");
    files.push_back(home + "/.asoundrc");
    files.push_back((user_configuration.empty() ? home + "/.config" : user_configuration) + "/alsa/asoundrc");
    return files;
}

// A link is followed, as the library follows it.
bool is_safe(const std::string& path) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0) return true;
    return S_ISREG(file.st_mode) && file.st_size <= largest_file;
}

}  // namespace

bool alsa_configuration_is_safe() {
    for (const std::string& path : files_read())
        if (!is_safe(path)) return false;
    return true;
}

}  // namespace abacora
