/*
 * Turns script text into checked ScriptLine records, stopping at the first bad line. parseScript()
 * takes text already in memory and readScript() reads a descriptor in blocks; both count lines
 * from 1 and hand each to parseLine(). That splits the line into words, looks the first one up in
 * kCommands, then checks the argument count and the values, and appends a record only when all of
 * it passes. Nothing here runs a command.
 */
#include "app/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/decimal.h"
#include "platform/termination.h"

namespace survexa {

// A word of up to 40 bytes passes unchanged; one of 41 becomes its first 40 and three dots, so the
// result never exceeds 43 bytes.
std::string shortened(const std::string& word) { return word.size() <= 40 ? word : word.substr(0, 40) + "..."; }

// `have` records that a word has begun, even an empty one: `type ""` gives two words, the second
// empty, while a run of blanks gives none. Quotes may open in the middle of a word, so `ab"c d"e`
// is the one word `abc de`. There is no escape character, so a word cannot contain a double quote.
Result<std::vector<std::string>> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false, have = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"') inQuotes = false;
            else current += c;
            continue;
        }
        // Tested after the quoted case, so a quoted '#' is kept. Outside quotes it ends the line
        // even inside a word: `tap a#b` gives `tap` and `a`.
        if (c == '#') break;
        if (c == '"') {
            inQuotes = true;
            have = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Carriage return counts as a blank, so a line with a CRLF ending does not carry it
            // into its last word.
            if (have) words.push_back(current);
            current.clear();
            have = false;
        } else {
            current += c;
            have = true;
        }
    }
    if (inQuotes) return Failure{"unclosed double quote"};
    if (have) words.push_back(current);
    return words;
}

namespace {

// The word must be consumed whole and be finite, so trailing characters as in `1.5x` are refused.
// `out` may have been written even when the result is false.
bool number(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto [ptr, ec] = readDecimal(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// std::from_chars skips no blanks and takes no plus sign, so `+5` is refused, and `5.0` fails
// because parsing stops at the point. A value too large for long comes back as an error, before
// the range is looked at.
bool wholeNumber(const std::string& word, long& out, long low, long high) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// minArgs and maxArgs count the words after the command name; a count outside them is answered
// with `usage`.
struct CommandForm {
    Command command;
    size_t minArgs, maxArgs;
    const char* usage;
};

const std::map<std::string, CommandForm> kCommands{
    {"frames", {Command::Frames, 1, 1, "frames N"}},
    {"wait", {Command::Wait, 1, 1, "wait SECONDS"}},
    {"tap", {Command::Tap, 1, 1, "tap NAME"}},
    {"back", {Command::Back, 0, 1, "back [N]"}},
    {"touch", {Command::Touch, 2, 2, "touch X Y"}},
    {"drag", {Command::Drag, 2, 3, "drag DX DY [N]"}},
    {"release", {Command::Release, 0, 0, "release"}},
    {"type", {Command::Type, 1, 1, "type TEXT"}},
    {"call", {Command::Call, 2, 2, "call NAME METHOD"}},
    {"dump", {Command::Dump, 0, 0, "dump"}},
    {"screenshot", {Command::Screenshot, 1, 1, "screenshot FILE"}},
    {"quit", {Command::Quit, 0, 0, "quit"}},
};

constexpr long kMaxFrames = 10'000'000;
// A script is checked whole before it runs; this bounds what checking it keeps in memory.
constexpr int kMaxLines = 100'000;
// No command needs a longer line; refusing longer ones keeps every message short.
constexpr size_t kMaxLine = 4096;
// Pixel coordinates and distances beyond this are no screen's; the driver keeps them as floats.
constexpr double kMaxPixels = 1'000'000;

bool pixels(const std::string& word, double& out) { return number(word, out) && std::fabs(out) <= kMaxPixels; }

// Checks one line and adds its command to `out`; the line number counts every line read.
Result<void, ScriptError> parseLine(const std::string& raw, int number_, std::vector<ScriptLine>& out) {
    auto fail = [&](const std::string& message) { return Failure<ScriptError>{{number_, message}}; };
    if (raw.size() > kMaxLine) return fail("a line longer than " + std::to_string(kMaxLine) + " characters");
    if (number_ > kMaxLines) return fail("a script longer than " + std::to_string(kMaxLines) + " lines");
    auto split = splitWords(raw);
    if (!split) return fail(split.error());
    const std::vector<std::string>& words = split.value();
    // A blank or comment line succeeds without adding a record, so `out` may hold fewer entries
    // than lines read; ScriptLine::line keeps the real number.
    if (words.empty()) return {};
    auto it = kCommands.find(words[0]);
    if (it == kCommands.end()) return fail("unknown command '" + shortened(words[0]) + "'");
    const CommandForm& form = it->second;
    size_t args = words.size() - 1;
    if (args < form.minArgs || args > form.maxArgs) return fail(std::string("usage: ") + form.usage);
    ScriptLine line;
    line.line = number_;
    line.command = form.command;
    line.words.assign(words.begin() + 1, words.end());
    switch (form.command) {
        case Command::Frames:
            if (!wholeNumber(line.words[0], line.count, 0, kMaxFrames))
                return fail("frames wants a whole number of frames from 0 to 10000000");
            break;
        case Command::Wait:
            if (!number(line.words[0], line.a) || line.a < 0 || line.a > 100000)
                return fail("wait wants seconds from 0 to 100000");
            break;
        case Command::Back:
            // Without the optional argument, count keeps its default of 1; the same holds for
            // drag.
            if (args == 1 && !wholeNumber(line.words[0], line.count, 1, kMaxFrames))
                return fail("back wants a whole number of frames from 1");
            break;
        case Command::Touch:
            if (!pixels(line.words[0], line.a) || !pixels(line.words[1], line.b))
                return fail("touch wants two pixel coordinates from -1000000 to 1000000");
            break;
        case Command::Drag:
            if (!pixels(line.words[0], line.a) || !pixels(line.words[1], line.b))
                return fail("drag wants two pixel distances from -1000000 to 1000000");
            if (args == 3 && !wholeNumber(line.words[2], line.count, 1, kMaxFrames))
                return fail("drag wants a whole number of frames from 1");
            break;
        case Command::Tap:
        case Command::Type:
        case Command::Call:
        case Command::Screenshot:
            // The count check alone would let `tap ""` through, since quotes make an empty word.
            for (const auto& w : line.words)
                if (w.empty()) return fail(std::string("usage: ") + form.usage);
            break;
        default: break;
    }
    out.push_back(std::move(line));
    return {};
}

}  // namespace

Result<std::vector<ScriptLine>, ScriptError> parseScript(const std::string& text) {
    std::vector<ScriptLine> out;
    std::istringstream in(text);
    std::string raw;
    int number_ = 0;
    // A final newline yields no extra empty line, which agrees with how readScript() treats the
    // end of its input.
    while (std::getline(in, raw))
        if (auto line = parseLine(raw, ++number_, out); !line) return Failure<ScriptError>{line.error()};
    return out;
}

Result<std::vector<ScriptLine>, ScriptError> readScript(const std::string& path) {
    auto fail = [](const std::string& message) { return Failure<ScriptError>{{0, message}}; };
    const bool standardInput = path == "-";
    int fd = standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the file on every return below, but leaves standard input open, as it was not opened
    // here.
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) ::close(fd);
        }
    } closer{fd, !standardInput};
    // Zeroed so that a failed fstat() leaves a mode that is not a folder's, and the second message
    // is given.
    struct stat st {};
    if (!standardInput && (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))))
        return fail(S_ISDIR(st.st_mode) ? "a folder, not a script" : "neither a file nor a pipe");
    // Line by line: a line is refused as soon as it is longer than any command, so that an
    // endless input (a device, a pipe that never ends a line) takes no more than one line's
    // memory.
    std::vector<ScriptLine> out;
    // Carries an unfinished line from one read to the next: `fra` at the end of one block and `mes
    // 3` at the start of the next join into `frames 3`.
    std::string current;
    int number_ = 0;
    char buf[65536];
    auto add = [&](int at) -> Result<void, ScriptError> { return parseLine(current, at, out); };
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // An interrupted read is retried unless a termination signal has been noted; then the
            // loop must end, or the program would go on waiting for input.
            if (errno == EINTR && !terminationSignal()) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        for (const char* p = buf; p < buf + n;) {
            const char* end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(buf + n - p)));
            current.append(p, end ? end : buf + n);
            // add() is bound to fail here, because parseLine() tests the length first, so error()
            // has a message to give. Testing after each append keeps `current` within kMaxLine
            // plus one buffer.
            if (current.size() > kMaxLine) return Failure<ScriptError>{add(number_ + 1).error()};
            if (!end) break;
            if (auto line = add(++number_); !line) return Failure<ScriptError>{line.error()};
            current.clear();
            p = end + 1;
        }
    }
    // The last line may lack its newline; what remains is then parsed as a line of its own.
    if (!current.empty())
        if (auto line = add(++number_); !line) return Failure<ScriptError>{line.error()};
    return out;
}

}  // namespace survexa
