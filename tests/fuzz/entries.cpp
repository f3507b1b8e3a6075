/*
 * Feeds arbitrary bytes to the script, preferences and assignment parsers and aborts when a rule
 * that must hold for any input breaks. Refusing the input is a valid outcome, but the error must
 * be usable; accepted scripts have their fields checked, while preferences and results are written
 * out and parsed again. Each entry point sets g_input to its own local text before checking
 * anything, so a failure prints the right bytes; calls must therefore not overlap.
 */
#include "entries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/script.h"
#include "assignments/pack.h"
#include "assignments/results.h"
#include "field_practice/learner_name.h"
#include "platform/preferences.h"

namespace survexa::fuzz {
namespace {

// The input being checked, shown when a rule breaks.
const std::string* g_input = nullptr;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s; the input, escaped:\n", what);
    if (g_input)
        for (unsigned char c : *g_input) {
            // The backslash is escaped as well, as \x5c, so a printed \x0a can only mean a newline
            // byte. Reading bytes as unsigned keeps values from 0x80 up at two hex digits.
            if (c >= 0x20 && c < 0x7f && c != '\\') std::fputc(c, stderr);
            else std::fprintf(stderr, "\\x%02x", c);
        }
    std::fputc('\n', stderr);
    std::abort();
}

// A finite double can still be too large for a float: 1e39 passes isfinite but exceeds the float
// maximum of about 3.4e38.
bool fitsAFloat(double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); }

}  // namespace

void script(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    g_input = &text;
    auto lines = parseScript(text);
    if (!lines) {
        const ScriptError& error = lines.error();
        long newlines = 0;
        for (char c : text) newlines += c == '\n';
        // Text with n newlines has n + 1 lines, so "a\nb" allows 1 and 2, and empty input allows
        // only 1.
        if (error.line < 1 || error.line > newlines + 1) broken("an error names a line outside the script");
        if (error.message.empty()) broken("an error without a message");
        return;
    }
    int previous = 0;
    for (const ScriptLine& line : lines.value()) {
        // Numbers must rise strictly, though gaps are allowed: 1 then 3 passes, 2 then 2 does not.
        if (line.line <= previous) broken("line numbers out of order");
        previous = line.line;
        switch (line.command) {
            case Command::Frames:
            case Command::Back:
            case Command::Drag:
                if (line.count < 0 || line.count > 10'000'000) broken("a frame count out of range");
                break;
            default: break;
        }
        if (line.command == Command::Touch || line.command == Command::Drag || line.command == Command::Wait)
            if (!fitsAFloat(line.a) || !fitsAFloat(line.b)) broken("a number the driver cannot hold");
        if ((line.command == Command::Tap || line.command == Command::Call) && line.words.empty())
            broken("a command without its name");
    }
}

void preferences(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    g_input = &text;
    auto values = Preferences::parse(text);
    if (!values) {
        if (values.error().empty()) broken("refused without a reason");
        return;
    }
    std::string written = Preferences::serialize(values.value());
    auto again = Preferences::parse(written);
    if (!again) broken("what was written does not read back");
    // The parsed values are compared, not the text, so the writer is free to lay the file out
    // differently from the input.
    if (again.value() != values.value()) broken("what was written reads back different");
}

void assignmentFiles(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    g_input = &text;
    auto oneLine = [](const std::string& why) { return !why.empty() && why.find('\n') == std::string::npos; };
    if (auto pack = assignments::parsePack(text); !pack && !oneLine(pack.error()))
        broken("a pack refused without one line");
    // The same bytes typed as a name, a backspace (0x08) erasing: the name is empty or one a
    // results file takes, after every edit.
    field::NameEntry name;
    // For "ab\bc" the passes type "ab", erase, then type "c" into the same name. A missing
    // backspace gives npos, clamped to the size; end + 1 then steps past the size and ends the
    // loop. With <=, empty input still gets one pass.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('\b', at), text.size());
        name.apply({TextEditKind::Text, text.substr(at, end - at)});
        if (!name.text().empty() && !assignments::checkLearnerName(name.text()))
            broken("a typed name a results file refuses");
        if (end < text.size()) name.apply({TextEditKind::Erase, {}});
        if (!name.text().empty() && !assignments::checkLearnerName(name.text())) broken("an erase left a broken name");
        at = end + 1;
    }
    auto results = assignments::parseResults(text);
    if (!results) {
        if (!oneLine(results.error())) broken("results refused without one line");
        return;
    }
    auto again = assignments::parseResults(assignments::toJson(results.value()));
    if (!again) broken("results written do not read back");
    if (again.value().records.size() != results.value().records.size()) broken("results read back with other records");
    // The chain verdict is separate from parsing: results that parse may have a broken link, and
    // rewriting must neither mend nor move it.
    if (assignments::brokenLink(again.value()) != assignments::brokenLink(results.value()))
        broken("results read back with another chain verdict");
}

}  // namespace survexa::fuzz
