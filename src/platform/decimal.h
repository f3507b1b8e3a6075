#pragma once
// A decimal number read as std::from_chars reads it (no leading blanks, no plus sign, no
// hexadecimal; a value out of range reported as such), with every C++ library: the browser
// build's has no floating-point from_chars.
#include <charconv>

namespace survexa {

std::from_chars_result readDecimal(const char* begin, const char* end, double& out);

}  // namespace survexa
