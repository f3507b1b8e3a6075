/*
 * Takes untrusted text to typed values in stages, each returning a value or a one-line failure.
 * readDocumentFile bounds what is read from disk, parseDocument checks the text and yields a JSON
 * object, and the field readers then pick single keys out of it. onlyKeys complements them by
 * refusing keys that no reader would look at. Nothing is shared between calls, and bad input is
 * reported through the returned result.
 */
#include "assignments/json_input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json_nesting.h"

namespace survexa::assignments {

namespace {

// Joins the path for a message: "tasks[1]" and "site" give "tasks[1].site", while an empty path,
// meaning the top level, gives just "site".
std::string field(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

}  // namespace

bool validUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow. Bytes 0x80 to 0xBF cannot lead a
        // sequence and get -1.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        // The last byte of the sequence must lie inside the text, so a character cut off by the
        // end is refused before the loop below reads past it.
        if (extra < 0 || c > 0xF4 || i + extra >= n) return false;
        // The mask strips the length bits from the lead byte, leaving 5, 4 or 3 bits of value. E2
        // 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        // The smallest code point that needs each length. C0 80 decodes to 0, below the 0x80 that
        // a two-byte form must reach, so it is refused as overlong.
        static constexpr std::uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

Result<Json> parseDocument(std::string_view text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return Failure{"larger than " + std::to_string(maxBytes) + " bytes"};
    if (!validUtf8(text)) return Failure{"not UTF-8 text"};
    // Must come before the parse, which would otherwise build the deep structure first.
    if (!jsonNestingWithin(text, kMaxNesting)) return Failure{"nested deeper than " + std::to_string(kMaxNesting)};
    // With exceptions turned off, the parser reports a syntax error as a discarded value, tested
    // next.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return Failure{"not JSON"};
    if (!j.is_object()) return Failure{"not a JSON object"};
    return j;
}

Result<std::string> readDocumentFile(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    // A folder, a pipe or a device is refused before it is opened: a pipe could block the read.
    auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return Failure{"no such file"};
    if (!std::filesystem::is_regular_file(status)) return Failure{"not a regular file"};
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return Failure{"cannot be read (" + ec.message() + ")"};
    if (size > maxBytes) return Failure{"larger than " + std::to_string(maxBytes) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"cannot be opened"};
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = std::move(text).str();
    // The file can grow between the size query and the read, so the limit is checked again on what
    // was actually read.
    if (s.size() > maxBytes) return Failure{"larger than " + std::to_string(maxBytes) + " bytes"};
    return s;
}

Result<std::string> stringField(const Json& object, const char* key, const std::string& where, std::size_t maxLength,
                                bool required) {
    // Only an absent key counts as missing. A key present with null is found here and refused
    // below as the wrong type, and the other readers do the same.
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) return Failure{field(where, key) + ": missing"};
        return std::string();
    }
    if (!it->is_string()) return Failure{field(where, key) + ": not a string"};
    const std::string& s = it->get_ref<const std::string&>();
    // The limit counts bytes, not characters: a name of 10 two-byte letters uses 20.
    if (s.size() > maxLength)
        return Failure{field(where, key) + ": longer than " + std::to_string(maxLength) + " bytes"};
    return s;
}

Result<double> numberField(const Json& object, const char* key, const std::string& where, double low, double high,
                           std::optional<double> fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (fallback) return *fallback;
        return Failure{field(where, key) + ": missing"};
    }
    // Whole numbers pass too, so 10 and 10.0 are both accepted. The fallback above is returned
    // without a range check.
    if (!it->is_number()) return Failure{field(where, key) + ": not a number"};
    double v = it->get<double>();
    if (!std::isfinite(v) || v < low || v > high) {
        std::ostringstream range;
        range << field(where, key) << ": out of range (" << low << " to " << high << ")";
        return Failure{range.str()};
    }
    return v;
}

Result<long long> wholeField(const Json& object, const char* key, const std::string& where, long long low,
                             long long high, std::optional<long long> fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (fallback) return *fallback;
        return Failure{field(where, key) + ": missing"};
    }
    // The parser stores a number written with a point or an exponent as floating, so 5.0 is
    // refused even though its value is whole.
    if (it->is_number_float() || !it->is_number()) return Failure{field(where, key) + ": not a whole number"};
    // Unsigned values beyond the signed range are out of range, not wrapped.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(high))
        return Failure{field(where, key) + ": out of range (" + std::to_string(low) + " to " + std::to_string(high) +
                       ")"};
    long long v = it->get<long long>();
    if (v < low || v > high)
        return Failure{field(where, key) + ": out of range (" + std::to_string(low) + " to " + std::to_string(high) +
                       ")"};
    return v;
}

Result<bool> boolField(const Json& object, const char* key, const std::string& where, std::optional<bool> fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (fallback) return *fallback;
        return Failure{field(where, key) + ": missing"};
    }
    if (!it->is_boolean()) return Failure{field(where, key) + ": not true or false"};
    return it->get<bool>();
}

Status onlyKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where) {
    // Json keeps its keys sorted, so with several unknown keys the one named is the first in key
    // order, not in file order.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            return Failure{field(where, it.key().c_str()) + ": not a field of " + (where.empty() ? "the file" : where)};
    return {};
}

}  // namespace survexa::assignments
