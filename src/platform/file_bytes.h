#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/result.h"

namespace survexa {

// A regular file's bytes, at most `limit` of them. The file is opened without waiting on a pipe
// or device put in its place; a folder, a pipe, a device or a larger file is refused before any
// byte is read. The failure says why: the system's reason, or "not a regular file" / "larger than
// N bytes".
Result<std::vector<unsigned char>> readFileBytes(const std::string& path, size_t limit);

}  // namespace survexa
