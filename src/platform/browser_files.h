#pragma once
// Files that pass between the program and the learner's browser when the program runs in a page:
// a saved file handed over as a download, and a file chosen in the browser's picker. On a desktop
// (and in the program for Node) there is neither: a saved file stays where it was written, and a
// pack is named on the command line.
#include <string>
#include <string_view>

namespace survexa {

// Hands `contents` to the browser as a download named `name` (the file's own name, no folder) of
// the given media type. False where the program has no page to offer it (it then only saved it).
bool offerDownload(const std::string& name, std::string_view contents, const std::string& type);

// Whether the page can open the browser's file picker for a teacher's pack.
bool canPickPack();
// Opens the picker; the page reads the chosen file and hands its bytes back to the program.
// False where there is no picker.
bool pickPack();

}  // namespace survexa
