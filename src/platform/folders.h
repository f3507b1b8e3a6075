#pragma once
// Where the program keeps what it writes, by the XDG rules: an absolute $XDG_CONFIG_HOME or
// $XDG_CACHE_HOME, else ~/.config or ~/.cache. A relative value is ignored; the home folder is
// $HOME when it is absolute, else the account's. Empty when there is no home folder at all.
#include <string>

namespace survexa {

std::string homeFolder();
std::string configFolder();
std::string cacheFolder();

}  // namespace survexa
