#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace survexa {
namespace {

// An absolute folder from the environment, or nothing.
std::string absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? value : "";
}

std::string underHome(const char* variable, const char* fallback) {
    if (std::string folder = absoluteFolder(variable); !folder.empty()) return folder;
    std::string home = homeFolder();
    return home.empty() ? home : home + "/" + fallback;
}

}  // namespace

std::string homeFolder() {
    if (std::string home = absoluteFolder("HOME"); !home.empty()) return home;
    // No usable HOME: the account's home folder, as a login would set it.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{}, *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string configFolder() { return underHome("XDG_CONFIG_HOME", ".config"); }

std::string cacheFolder() { return underHome("XDG_CACHE_HOME", ".cache"); }

}  // namespace survexa
