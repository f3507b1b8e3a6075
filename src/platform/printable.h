#pragma once
// Text from outside (file names, keys, script lines) as messages quote it: control characters
// are written as \xNN, so that what a file or a script says never reaches a terminal as control
// codes.
#include <cstdio>
#include <string>

namespace survexa {

inline std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace survexa
