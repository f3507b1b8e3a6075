#include "platform/browser_files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace survexa {

#ifdef __EMSCRIPTEN__
// The page's script (web/module.js) makes the download and opens the picker; the program for
// Node has no such functions.
bool offerDownload(const std::string& name, std::string_view contents, const std::string& type) {
    return EM_ASM_INT(
               {
                   if (!Module.offerDownload) return 0;
                   return Module.offerDownload(UTF8ToString($0), HEAPU8.slice($1, $1 + $2), UTF8ToString($3)) ? 1 : 0;
               },
               name.c_str(), contents.data(), contents.size(), type.c_str()) != 0;
}

bool canPickPack() {
    return EM_ASM_INT({ return Module.pickPack ? 1 : 0; }) != 0;
}

bool pickPack() {
    return EM_ASM_INT({ return Module.pickPack ? (Module.pickPack() ? 1 : 0) : 0; }) != 0;
}
#else
bool offerDownload(const std::string&, std::string_view, const std::string&) { return false; }
bool canPickPack() { return false; }
bool pickPack() { return false; }
#endif

}  // namespace survexa
