#pragma once
// Reading a JSON document that someone else wrote: a size limit checked before the file is read,
// nesting limited before the parser sees it, UTF-8 checked, and typed field readers whose
// failures name the field ("tasks[1].site: not a whole number"). Every refusal is one line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.h"

// Inside a function returning a Result: the value of expr in var, or its failure returned.
#define SURVEXA_TRY(var, expr) \
    auto var##_ = (expr); \
    if (!var##_) return Failure{var##_.error()}; \
    auto var = std::move(var##_).value()

namespace survexa::assignments {

using Json = nlohmann::json;

inline constexpr int kMaxNesting = 32;

// The parsed document, or why it was refused.
Result<Json> parseDocument(std::string_view text, std::size_t maxBytes);
// The file's text, refused without reading it when it is larger than maxBytes.
Result<std::string> readDocumentFile(const std::string& path, std::size_t maxBytes);

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates, or code points
// above U+10FFFF.
bool validUtf8(std::string_view text);

// Field readers: `where` names the field in the message.
Result<std::string> stringField(const Json& object, const char* key, const std::string& where, std::size_t maxLength,
                                bool required = true);
Result<double> numberField(const Json& object, const char* key, const std::string& where, double low, double high,
                           std::optional<double> fallback = std::nullopt);
Result<long long> wholeField(const Json& object, const char* key, const std::string& where, long long low,
                             long long high, std::optional<long long> fallback = std::nullopt);
Result<bool> boolField(const Json& object, const char* key, const std::string& where,
                       std::optional<bool> fallback = std::nullopt);
// A failure naming the first key of the object not among the known ones.
Status onlyKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where);

}  // namespace survexa::assignments
