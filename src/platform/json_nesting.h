#pragma once
// How deep a JSON text nests its objects and arrays, counted before it is parsed: a file nested
// deeper than its reader allows is refused early, which keeps the parser's stack small.
#include <string_view>

namespace survexa {

// Whether no object or array of `text` lies deeper than `limit` levels (strings are skipped).
inline bool jsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') --depth;
    }
    return true;
}

}  // namespace survexa
