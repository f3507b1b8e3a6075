#include "platform/decimal.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace survexa {

#if defined(__cpp_lib_to_chars)
std::from_chars_result readDecimal(const char* begin, const char* end, double& out) {
    return std::from_chars(begin, end, out);
}
#else
// strtod stands in, refusing what from_chars refuses (leading blanks, a plus sign, hexadecimal)
// and reporting a value out of range alike.
std::from_chars_result readDecimal(const char* begin, const char* end, double& out) {
    const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
    if (begin == end || std::isspace(static_cast<unsigned char>(*begin)) || *begin == '+' ||
        (digits != end && (*digits == '+' || *digits == '-' || std::isspace(static_cast<unsigned char>(*digits)))))
        return {begin, std::errc::invalid_argument};
    if (end - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        out = 0.0;
        return {digits + 1, std::errc()};  // from_chars reads the 0 and stops at the x
    }
    std::string copy(begin, end);
    char* stop = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &stop);
    if (stop == copy.c_str()) return {begin, std::errc::invalid_argument};
    const char* ptr = begin + (stop - copy.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    out = value;
    return {ptr, std::errc()};
}
#endif

}  // namespace survexa
