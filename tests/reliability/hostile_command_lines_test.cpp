// Hostile command lines and script inputs: each ends the program with exit code 2 and one short
// line before anything runs, and the preferences file is not touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "reliability/program.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::ProgramRun;
using testing::TempDir;

// One command line that has to be refused. The test body replaces the placeholders in `args`, runs
// the program and checks how it ended; `section` and `input` then label the row added to the
// table. The fields with defaults come last, so a row spells them out only as far as the last one
// it changes.
struct HostileLine {
    const char* name;
    const char* input;              // for the table
    std::vector<std::string> args;  // "SCRIPT" is a script file of `script`, "DIR" a folder
    // Written to script.txt for each row, even where `args` has no SCRIPT. The default is a plain
    // script, so in rows that keep it the command line itself is what has to be refused.
    std::string script = "frames 2\n";
    std::string inputForEver = {};  // standard input, for ever
    const char* section = "Command line";
};

// The names become the suffixes of the test names, so they must be unique and made of letters,
// digits or underscores.
const HostileLine kLines[] = {
    {"DtNan", "`--dt nan`", {"--headless", "--dt", "nan", "--script", "SCRIPT"}},
    {"DtInfinity", "`--dt inf`", {"--headless", "--dt", "inf", "--script", "SCRIPT"}},
    {"DtMinusInfinity", "`--dt -inf`", {"--headless", "--dt", "-inf", "--script", "SCRIPT"}},
    {"DtBeyondDouble", "`--dt 1e400`", {"--headless", "--dt", "1e400", "--script", "SCRIPT"}},
    {"MonkeyHuge", "`--monkey 99999999999999999999`", {"--headless", "--monkey", "99999999999999999999"}},
    {"MonkeyNegative", "`--monkey -1`", {"--headless", "--monkey", "-1"}},
    {"MonkeyNan", "`--monkey nan`", {"--headless", "--monkey", "nan"}},
    {"SeedNegative", "`--seed -1`", {"--headless", "--monkey", "10", "--seed", "-1"}},
    {"MonkeyWithScript", "`--monkey 10 --script FILE`", {"--headless", "--monkey", "10", "--script", "SCRIPT"}},
    {"MonkeyWithDemo", "`--monkey 10 --demo`", {"--headless", "--monkey", "10", "--demo"}},
    {"ScreenshotsWithoutDemo",
     "`--screenshots DIR` without `--demo`",
     {"--headless", "--screenshots", "DIR", "--script", "SCRIPT"}},
    {"ScriptDevZero", "`--script /dev/zero`", {"--headless", "--script", "/dev/zero"}, "", {}, "Scripts"},
    {"ScriptFolder", "`--script DIR` (a folder)", {"--headless", "--script", "DIR"}, "", {}, "Scripts"},
    {"EndlessLine", "standard input that never ends a line", {"--headless", "--script", "-"}, "", "x", "Scripts"},
    {"EndlessScript",
     "standard input of `frames 0` lines that never ends",
     {"--headless", "--script", "-"},
     "",
     "frames 0\n",
     "Scripts"},
    {"ControlCodesOffscreen",
     "a runtime error quoting terminal control codes, in an offscreen run",
     {"--offscreen", "--script", "SCRIPT"},
     "tap \"\x1b]0;owned\x07\"\n",
     {},
     "Scripts"},
    {"LongTapName",
     "`tap` of an unknown name of 4000 characters",
     {"--headless", "--script", "SCRIPT"},
     "tap " + std::string(4000, 'N') + "\n",
     {},
     "Scripts"},
};

// GoogleTest finds this through the namespace of the type; without it a failure would print the
// struct as raw bytes.
void PrintTo(const HostileLine& c, std::ostream* os) { *os << c.name; }

class HostileLineTest : public ::testing::TestWithParam<HostileLine> {};

TEST_P(HostileLineTest, EndsWithCodeTwoAndOneShortLine) {
    const HostileLine& c = GetParam();
    TempDir dir;
    const std::string prefs = dir.file("preferences.json");
    const std::string before = R"({"IsFirst": 1, "RATEUS": "DONE"})";
    testing::writeFile(prefs, before);
    testing::writeFile(dir.file("script.txt"), c.script);
    ProgramRun run;
    run.seconds = 60;
    run.inputForEver = c.inputForEver;
    run.env = {{"XDG_CACHE_HOME", dir.file("cache")}};
    // The copy is needed: the rows are const, and a placeholder is replaced in place, only where
    // it is the whole argument.
    for (std::string a : c.args) {
        if (a == "SCRIPT") a = dir.file("script.txt");
        if (a == "DIR") a = dir.path();
        run.args.push_back(a);
    }
    run.args.insert(run.args.end(), {"--prefs", prefs});
    testing::ProgramResult r = testing::runSurvexa(run);
    EXPECT_FALSE(r.killed) << "it ran on";
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.lines(), 1) << r.err;
    std::string line = r.firstLine();
    // LongTapName needs this bound: a message that quoted its 4000 characters in full would still
    // be one line.
    EXPECT_LT(line.size(), 200u) << line;
    EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << "control codes reach the terminal";
    // Compared byte for byte, so even a save of the same values in another layout would fail.
    EXPECT_EQ(testing::readFile(prefs), before);
    // The script's path starts with the folder's path, so it is replaced first; the other way
    // round the line would read DIR/script.txt instead of FILE.
    line = testing::replaceAll(testing::replaceAll(line, dir.file("script.txt"), "FILE"), dir.path(), "DIR");
    testing::tableRow(c.section, c.input, "exit code 2, preferences untouched; `" + line + "`");
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileLineTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
