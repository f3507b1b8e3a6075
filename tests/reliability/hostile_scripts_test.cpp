// Hostile scripts: the program ends with exit code 2 and one line naming the script line, and
// the preferences file is not touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::TempDir;

// One row of the table: the script to feed in and the line that the error message must name.
struct HostileScript {
    const char* name;
    const char* input;  // for the table
    // A std::string and not a C string, since one script holds a NUL byte, which would end it
    // early.
    std::string script;
    int line;  // the line the message names; 0: no line (the file itself)
};

const HostileScript kScripts[] = {
    {"UnknownCommand", "`rm -rf /`", "rm -rf /\n", 1},
    {"ShellInAName", "`tap $(touch /tmp/survexa-shell-ran)` (no such object)",
     "tap OnboardingBtn\ntap \"$(touch /tmp/survexa-shell-ran)\"\n", 2},
    {"UnclosedQuote", "`tap \"OnboardingBtn`", "frames 1\ntap \"OnboardingBtn\n", 2},
    {"NegativeFrames", "`frames -1`", "frames -1\n", 1},
    {"TooManyFrames", "`frames 99999999999999999999`", "frames 99999999999999999999\n", 1},
    {"HugePixels", "`touch 1e39 5` (beyond any float)", "touch 1e39 5\n", 1},
    {"NotANumber", "`drag nan inf`", "drag nan inf\n", 1},
    {"BinaryBytes", "binary bytes", std::string("frames 1\n\x00\xff\xfe", 12), 2},
    {"TerminalCodes", "a command with terminal control codes", "\x1b[2J\x1b]0;owned\x07\n", 1},
    {"LongLine", "a line of 10 MB", "frames 1\n" + std::string(10u << 20, 'x') + "\n", 2},
    {"LongName", "`tap` with a name of 1 MB", "tap " + std::string(1u << 20, 'N') + "\n", 1},
    {"CallUnknownHandler", "`call MainSingletonController Quit`", "call MainSingletonController Quit\n", 1},
};

void PrintTo(const HostileScript& s, std::ostream* os) { *os << s.name; }

class HostileScriptTest : public ::testing::TestWithParam<HostileScript> {};

TEST_P(HostileScriptTest, EndsWithCodeTwoAndOneLineAndLeavesThePreferences) {
    const HostileScript& c = GetParam();
    TempDir dir;
    const std::string prefs = dir.file("preferences.json");
    const std::string before = R"({"IsFirst": 1, "RATEUS": "DONE"})";
    testing::writeFile(prefs, before);
    auto r = testing::runProgram({"--headless", "--prefs", prefs}, c.script);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // Without a newline, find gives npos and substr keeps the whole text; the count below then
    // fails.
    std::string line = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_LT(line.size(), 400u) << "one short line, not the input echoed whole";
    // The length 3 keeps the NUL in the set of forbidden bytes.
    EXPECT_EQ(line.find_first_of(std::string("\x1b\x07\0", 3)), std::string::npos)
        << "control codes reach the terminal";
    if (c.line) {
        EXPECT_NE(line.find("line " + std::to_string(c.line) + ":"), std::string::npos) << line;
    }
    // Compared byte for byte: a rewrite with the same values in another layout fails too.
    EXPECT_EQ(testing::readFile(prefs), before);
    // Only the script that names this path can fail here, so a file left by something else does
    // not fail the other rows.
    EXPECT_FALSE(std::filesystem::exists("/tmp/survexa-shell-ran") &&
                 c.script.find("/tmp/survexa-shell-ran") != std::string::npos);
    // The message, without the temporary script path.
    std::string message = line.substr(line.find(" line ") == std::string::npos ? 0 : line.find(" line ") + 1);
    // Cut for the results table only; the checks above saw the full line.
    if (message.size() > 120) message = message.substr(0, 120) + "...";
    testing::tableRow("Scripts", c.input, "exit code 2, preferences untouched; `" + message + "`");
}

INSTANTIATE_TEST_SUITE_P(Scripts, HostileScriptTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
