// Hostile preferences files: each is moved aside (or left alone where it is no file) with one
// warning, and the app runs on defaults; the menu's first run then saves a good file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "platform/log.h"
#include "platform/preferences.h"
#include "reliability/child.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The brackets balance, so the text is valid JSON at any depth and only the depth is on trial:
// nested(2) gives {"a":[[]]}.
std::string nested(int depth) { return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// Finds the moved files by the marker in their names, since the time in the name cannot be known
// beforehand. Full paths are returned so that the content can be read back; their order is
// whatever the folder gives.
std::vector<std::string> asideFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            names.push_back(entry.path().string());
    return names;
}

// Steers three steps of the test: what the child expects of load, what must lie on disk
// afterwards, and whether the app is then started on the path.
enum class Outcome { MovedAside, LeftAlone, Accepted };

struct HostileFile {
    const char* name;
    const char* input;                             // for the table
    // Gets the path itself rather than returning content, because some rows put a folder, a pipe
    // or a link there.
    std::function<void(const std::string&)> make;  // creates what lies at the path
    Outcome outcome;
    bool unprivileged = false;  // read by an unprivileged user (root reads any file)
};

void text(const std::string& path, const std::string& content) { testing::writeFile(path, content); }

// Most rows differ from an acceptable file in one respect. Binary passes its length of 5, because
// a string built from the literal alone would end at the leading NUL and repeat the Empty row. In
// BadUtf8 the byte c3 opens a two-byte character, but 28 is no continuation byte.
const HostileFile kFiles[] = {
    {"Empty", "an empty file", [](auto& p) { text(p, ""); }, Outcome::MovedAside},
    {"Truncated", "a file cut off in the middle of a value",
     [](auto& p) { text(p, "{\"IsFirst\": 1, \"GoldAL\": \"ACT"); }, Outcome::MovedAside},
    {"NotJson", "`IsFirst=1` (not JSON)", [](auto& p) { text(p, "IsFirst=1\n"); }, Outcome::MovedAside},
    {"Binary", "binary bytes with NULs", [](auto& p) { text(p, std::string("\x00\xff\x7f{\x01", 5)); },
     Outcome::MovedAside},
    {"TrailingGarbage", "a good object followed by more text",
     [](auto& p) { text(p, "{\"IsFirst\": 1} {\"IsFirst\": 0}"); }, Outcome::MovedAside},
    {"Array", "a JSON array `[1, 2, 3]`", [](auto& p) { text(p, "[1, 2, 3]"); }, Outcome::MovedAside},
    {"String", "a JSON string", [](auto& p) { text(p, "\"IsFirst\""); }, Outcome::MovedAside},
    {"Null", "JSON `null`", [](auto& p) { text(p, "null"); }, Outcome::MovedAside},
    {"Fraction", "a value with a fraction `{\"IsFirst\": 1.5}`", [](auto& p) { text(p, "{\"IsFirst\": 1.5}"); },
     Outcome::MovedAside},
    {"Boolean", "a boolean value `{\"IsFirst\": true}`", [](auto& p) { text(p, "{\"IsFirst\": true}"); },
     Outcome::MovedAside},
    {"ObjectValue", "an object as a value", [](auto& p) { text(p, "{\"RATEUS\": {\"x\": 1}}"); }, Outcome::MovedAside},
    {"HugeInteger", "an integer beyond 32 bits `{\"IsFirst\": 99999999999}`",
     [](auto& p) { text(p, "{\"IsFirst\": 99999999999}"); }, Outcome::MovedAside},
    {"HugeUnsignedInteger", "an integer of 64 bits `{\"IsFirst\": 18446744073709551615}`",
     [](auto& p) { text(p, "{\"IsFirst\": 18446744073709551615}"); }, Outcome::MovedAside},
    {"ControlCodesInAKey", "a key with terminal control codes `{\"\\u001b]0;owned\\u0007\": true}`",
     [](auto& p) { text(p, "{\"\\u001b]0;owned\\u0007\": true}"); }, Outcome::MovedAside},
    {"BadUtf8", "a string that is not UTF-8", [](auto& p) { text(p, "{\"RATEUS\": \"\xc3\x28\"}"); },
     Outcome::MovedAside},
    {"DeeplyNested", "arrays nested 100000 deep", [](auto& p) { text(p, nested(100000)); }, Outcome::MovedAside},
    {"FiftyMegabytes", "a 50 MB file",
     [](auto& p) {
         // A well-formed object with one string of 52,428,800 characters, so nothing but its size
         // can be the reason to refuse it.
         std::string big = "{\"RATEUS\": \"" + std::string(50u << 20, 'x') + "\"}";
         text(p, big);
     },
     Outcome::MovedAside},
    {"Unreadable", "a file with mode 000 (read by an unprivileged user)",
     [](auto& p) {
         // The content would be accepted, so the mode alone makes the file hostile. It is written
         // before the mode is taken away, since an ordinary user could not open it for writing
         // afterwards.
         text(p, "{\"IsFirst\": 1}");
         ::chmod(p.c_str(), 0);
     },
     Outcome::MovedAside, true},
    {"Folder", "a folder where the file should be", [](auto& p) { fs::create_directory(p); }, Outcome::LeftAlone},
    {"Fifo", "a named pipe where the file should be", [](auto& p) { ::mkfifo(p.c_str(), 0644); }, Outcome::LeftAlone},
    {"DeviceLink", "a link to /dev/zero", [](auto& p) { fs::create_symlink("/dev/zero", p); }, Outcome::LeftAlone},
    {"KnownKeyOtherKind", "`{\"IsFirst\": \"yes\"}` (a string where the menu reads an integer)",
     [](auto& p) { text(p, "{\"IsFirst\": \"yes\"}"); }, Outcome::Accepted},
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.name; }

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileTest, IsSetAsideWithOneWarningAndTheAppRunsOnDefaults) {
    const HostileFile& c = GetParam();
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);  // the unprivileged reader may move the file aside
    const std::string path = dir.file("preferences.json");
    c.make(path);
    // The question follows links, so the pipe, the folder and the link to /dev/zero give an empty
    // string. Reading them here would wait for a writer, fail or never end.
    const std::string before = fs::is_regular_file(path) ? testing::readFile(path) : "";

    // The store alone: what load does with it.
    std::string answer = testing::inChild(
        [&] {
            Log log;
            std::vector<std::string> warnings;
            // Added before load so that no warning is missed. The line is a view, so it is copied
            // into a string that outlives the call.
            log.addSink([&](LogLevel level, std::string_view line) {
                if (level != LogLevel::Info) warnings.emplace_back(line);
            });
            Preferences prefs(&log);
            prefs.load(path);
            std::string result;
            if (c.outcome == Outcome::Accepted) {
                if (!warnings.empty()) return "a warning for an acceptable file: " + warnings[0];
                // The default 7 cannot be mistaken for a stored value here: the file holds "yes",
                // so 7 comes back only if the string is not taken for an integer.
                if (prefs.getInt("IsFirst", 7) != 7) return std::string("a string read as an integer");
                return std::string("OK");
            }
            if (warnings.size() != 1) return "warnings: " + std::to_string(warnings.size());
            // Meant for ControlCodesInAKey: the escapes in that file are plain text, but a JSON
            // parser turns them into real control characters, which a message quoting the key
            // could pass on.
            if (warnings[0].find_first_of("\x1b\x07") != std::string::npos)
                return "control codes in the warning: " + warnings[0];
            if (!prefs.values().empty()) return std::string("values were read from a hostile file");
            // Matches names such as unreadable-00000000-000000, with a further number such as -1
            // where there is one. Replacing the stamp keeps the table the same from run to run.
            static const std::regex stamp("unreadable-[0-9]{8}-[0-9]{6}(-[0-9]+)?");
            std::string shown = testing::replaceAll(warnings[0], path, "FILE");
            // The verdict and the warning travel in one string, because variables set in the child
            // do not reach the parent.
            return "OK " + std::regex_replace(shown, stamp, "unreadable-DATE-TIME");
        },
        c.unprivileged);
    ASSERT_EQ(answer.substr(0, 2), "OK") << answer;
    // An accepted file answers with a bare "OK", which has two characters; substr(3) would throw
    // on it, hence the test of the size.
    std::string warning = answer.size() > 3 ? answer.substr(3) : "";

    auto aside = asideFiles(dir);
    switch (c.outcome) {
        case Outcome::MovedAside:
            ASSERT_EQ(aside.size(), 1u);
            // Asks about the path itself without following a link, so a dangling link left behind
            // would still count as something there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            // Skips the Empty row, where there is no content to compare.
            if (!before.empty()) {
                EXPECT_EQ(testing::readFile(aside[0]), before) << "the content is kept as it was";
            }
            break;
        case Outcome::LeftAlone:
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
            break;
        case Outcome::Accepted: EXPECT_TRUE(aside.empty()); break;
    }

    // The app on what is left: it starts on defaults and the menu works.
    if (c.outcome == Outcome::MovedAside) {
        // Started only where the path is free again. It runs in this process, not in the child, so
        // it sees what load left on disk and nothing of that store's memory.
        testing::App app(path);
        auto s = app.state("tap OnboardingBtn\nframes 5");
        EXPECT_EQ(s["scene"], "StartSceneTS") << s.dump();
        app.finish();
        // A missing file is let pass; one that is there must parse, which shows that the run did
        // not leave another unreadable file.
        if (fs::exists(path)) {
            auto values = Preferences::parse(testing::readFile(path));
            EXPECT_TRUE(values.ok()) << values.error();
        }
    }

    const char* what = c.outcome == Outcome::MovedAside  ? "moved aside under a timestamped name; defaults"
                       : c.outcome == Outcome::LeftAlone ? "left where it is; defaults"
                                                         : "read; the menu's integer reads as its default";
    testing::tableRow("Preferences files", c.input,
                      std::string(what) + (warning.empty() ? "" : "; one warning: `" + warning + "`"));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Leftovers of saves that were killed are removed when the store is next read, while a
// temporary file of a live writer stays.
TEST(HostileFiles, TemporaryFilesOfDeadWritersAreRemovedAtLoad) {
    TempDir dir;
    const std::string path = dir.file("preferences.json");
    // The number is above the highest process id that Linux hands out, so no running process can
    // have it.
    const std::string dead = dir.file(".preferences.json.tmp-999999999");
    const std::string live = dir.file(".preferences.json.tmp-1");  // init never ends
    // Has the same dead number but belongs to another file's name, so the cleanup for
    // preferences.json must leave it.
    const std::string other = dir.file(".other.json.tmp-999999999");
    for (const auto& f : {dead, live, other}) testing::writeFile(f, "{\"IsFi");
    Preferences prefs;
    // There is no file at the path itself, so the cleanup has to happen even when there is nothing
    // to load.
    prefs.load(path);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    testing::tableRow("Preferences files", "temporary files left by a save that was killed",
                      "removed when the preferences are next read, unless their writer still runs");
}

}  // namespace
}  // namespace survexa
