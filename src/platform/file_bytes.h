#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace survexa {

// A regular file's bytes, at most `limit` of them. The file is opened without waiting on a pipe
// or device put in its place; a folder, a pipe, a device or a larger file is refused before any
// byte is read. The failure says why: the system's reason, or "not a regular file" / "larger than
// N bytes".
Result<std::vector<unsigned char>> readFileBytes(const std::string& path, size_t limit);

// Writes `parts`, one after the other, to a temporary file beside `path` and then puts it in
// the place of `path`: a reader sees the old file or the whole new one, never a part. The
// failure is the system's reason; the temporary file is removed.
Status writeFileAtomically(const std::string& path, std::initializer_list<std::string_view> parts);
inline Status writeFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(path, {text});
}

}  // namespace survexa
