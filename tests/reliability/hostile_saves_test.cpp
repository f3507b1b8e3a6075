// What lies at the preferences path, or where the app saves, that is not an ordinary file of
// ours: the program never writes over anything but a regular file, writes through a link to its
// target, keeps the file's mode, finds its folder by the XDG rules, and says so (and exits 1)
// when this run's values could not be saved at the end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/log.h"
#include "platform/preferences.h"
#include "reliability/child.h"
#include "reliability/program.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ProgramRun;
using testing::TempDir;

// A run that changes values (the first tap of the menu) and quits normally.
const char* kChangesValues = "tap OnboardingBtn\nframes 5\n";

// `run` is taken by value and added to, so a caller can set a user or variables first and keep its
// own copy unchanged. The exit code and the output are left for the caller to judge.
ProgramResult runOn(const std::string& prefs, const TempDir& dir, ProgramRun run = {},
                    const std::string& mode = "--headless") {
    testing::writeFile(dir.file("script.txt"), kChangesValues);
    // Gives each run a cache of its own under the temporary folder instead of the one of whoever
    // runs the tests.
    run.env.push_back({"XDG_CACHE_HOME", dir.file("cache")});
    run.args.insert(run.args.end(), {mode, "--prefs", prefs, "--script", dir.file("script.txt")});
    return testing::runSurvexa(run);
}

std::string lastLine(const ProgramResult& r, const std::string& path) {
    std::string err = r.err;
    while (!err.empty() && err.back() == '\n') err.pop_back();
    // The trailing newlines are gone by now, or the last one would be found and the line be empty.
    // For "a\nb\n" the rest is "a\nb", the newline is at 1 and the line is "b"; without a newline
    // the whole text is taken.
    std::string line = err.substr(err.rfind('\n') == std::string::npos ? 0 : err.rfind('\n') + 1);
    return testing::replaceAll(line, path, "FILE");
}

// Uses lstat, so a link is reported as a link whatever it points to. A failed lstat counts as
// "nothing", and a kind not asked for here, such as a socket, falls through to "file".
std::string kindOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "named pipe";
    if (S_ISCHR(st.st_mode)) return "device";
    if (S_ISDIR(st.st_mode)) return "folder";
    return "file";
}

// ---- what lies at the path ----

struct Target {
    const char* name;
    const char* input;
    std::function<bool(const TempDir&, const std::string& path)> make;  // false: cannot here (skip)
    // Runs after the program has ended and before the exit code is checked; it looks at what lies
    // on disk.
    std::function<void(const TempDir&, const std::string& path, const ProgramResult&)> check;
    bool saved;  // the values reach a file
};

void stays(const std::string& path, const char* kind) { EXPECT_EQ(kindOf(path), kind) << "the path was replaced"; }

// Reads with the app's own loader, so a file that it refuses comes back without values and the
// caller's comparison fails.
Preferences readBack(const std::string& path) {
    Preferences prefs;
    prefs.load(path);
    return prefs;
}

// Each row pairs what is put at the path with what must be there afterwards. The rows that are not
// saved check only that the thing kept its kind; the saved ones also look at the values or the
// mode.
const Target kTargets[] = {
    {"Fifo", "a named pipe at the path", [](auto&, auto& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
     [](auto&, auto& p, auto&) { stays(p, "named pipe"); }, false},
    {"DeviceNode", "a device node at the path (a copy of /dev/null, made as root)",
     [](auto&, auto& p) { return ::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
     [](auto&, auto& p, auto&) { stays(p, "device"); }, false},
    {"LinkToDevNull", "a link to /dev/null (`--prefs` naming a device)",
     [](auto&, auto& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
     [](auto&, auto& p, auto&) {
         stays(p, "link");
         // Checks the target as well as the link: run as root, a save that followed the link and
         // renamed over its target would replace the system's device.
         EXPECT_EQ(kindOf("/dev/null"), "device");
     },
     false},
    {"Folder", "a folder at the path", [](auto&, auto& p) { return fs::create_directory(p); },
     [](auto&, auto& p, auto&) { stays(p, "folder"); }, false},
    {"LinkToFile", "a link to the learner's file elsewhere",
     [](auto& d, auto& p) {
         fs::create_directory(d.file("dotfiles"));
         testing::writeFile(d.file("dotfiles/prefs.json"), "{\"GoldAL\": \"ACTIVE\"}");
         // The link's target is relative, and such a target counts from the folder the link lies
         // in, not from the current one. A save that took it from the current folder would miss
         // the file.
         return ::symlink("dotfiles/prefs.json", p.c_str()) == 0;
     },
     [](auto& d, auto& p, auto&) {
         stays(p, "link");
         Preferences prefs = readBack(d.file("dotfiles/prefs.json"));
         // This value was in the file before the run and IsFirst was not, so together they show
         // that the link was followed for reading and for writing.
         EXPECT_EQ(prefs.getString("GoldAL"), "ACTIVE");
         EXPECT_EQ(prefs.getInt("IsFirst"), 1) << "the target holds the run's values";
     },
     true},
    {"DanglingLink", "a link to a file not made yet, in a folder that exists",
     [](auto& d, auto& p) {
         fs::create_directory(d.file("dotfiles"));
         // Only the folder is made; the link points to a name that does not exist yet, so asking
         // whether the path exists with links followed says no.
         return ::symlink((d.path() + "/dotfiles/new.json").c_str(), p.c_str()) == 0;
     },
     [](auto& d, auto& p, auto&) {
         stays(p, "link");
         EXPECT_EQ(readBack(d.file("dotfiles/new.json")).getInt("IsFirst"), 1);
     },
     true},
    {"ReadOnlyFile", "a read-only file (mode 0444)",
     [](auto&, auto& p) {
         testing::writeFile(p, "{\"GoldAL\": \"ACTIVE\"}");
         // Replacing a file by a rename needs rights on its folder, not on the file, so the values
         // can be saved although the file refuses writing.
         return ::chmod(p.c_str(), 0444) == 0;
     },
     [](auto&, auto& p, auto&) {
         struct stat st {};
         ASSERT_EQ(::stat(p.c_str(), &st), 0);
         // The mask drops the bits that tell the kind of file and keeps the permissions with the
         // set-id and sticky bits.
         EXPECT_EQ(st.st_mode & 07777, 0444u) << "the mode was changed";
         EXPECT_EQ(readBack(p).getString("GoldAL"), "ACTIVE");
     },
     true},
    {"PrivateFile", "a private file (mode 0600)",
     [](auto&, auto& p) {
         testing::writeFile(p, "{}");
         return ::chmod(p.c_str(), 0600) == 0;
     },
     [](auto&, auto& p, auto&) {
         struct stat st {};
         ASSERT_EQ(::stat(p.c_str(), &st), 0);
         // A file made anew under the common umask 022 would come out as 0644 and let others read
         // it, so the mode has to be carried over.
         EXPECT_EQ(st.st_mode & 07777, 0600u) << "the mode was changed";
     },
     true},
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class SaveTargetTest : public ::testing::TestWithParam<Target> {};

TEST_P(SaveTargetTest, OnlyARegularFileIsWrittenAndItKeepsWhatItIs) {
    const Target& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("preferences.json");
    if (!c.make(dir, path)) GTEST_SKIP() << "cannot make " << c.input << " here";
    ProgramResult r = runOn(path, dir);
    // Comes before the exit code is looked at. Its expectations do not end this test, so one
    // failure can show both the state of the path and the result of the run.
    c.check(dir, path, r);
    std::string outcome;
    if (c.saved) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        outcome = "exit code 0; saved, and the path is still a " + kindOf(path);
        if (kindOf(path) == "link") outcome += " (its target holds the values)";
        // Picks the rows about a file's mode by their names. LinkToFile has "File" in its name
        // too, so the kind is asked as well.
        if (std::string(c.name).find("File") != std::string::npos && kindOf(path) == "file") {
            struct stat st {};
            ::stat(path.c_str(), &st);
            // Room for four octal digits and the end of the string; the mask keeps the number to
            // 7777 at most.
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
            outcome += std::string(" of mode ") + mode;
        }
    } else {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.lines(), 2) << r.err;  // one at the start, one at the end
        outcome = "exit code 1; never written, still a " + kindOf(path) + "; at the end: `" + lastLine(r, path) + "`";
    }
    testing::tableRow("Files that are not ours", c.input, outcome);
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveTargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// A link planted under the name a save's temporary file once had is never followed.
TEST(HostileSaves, ALinkPlantedAtATemporaryNameIsNotFollowed) {
    TempDir dir;
    const std::string path = dir.file("preferences.json");
    const std::string victim = dir.file("victim");
    testing::writeFile(victim, "precious");
    // The save below happens in this process, so the link carries this process's id.
    const std::string planted = dir.file(".preferences.json.tmp-" + std::to_string(::getpid()));
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    Preferences prefs;
    // Comes before save, which takes no path of its own. No file is there yet, so the store starts
    // without values.
    prefs.load(path);
    prefs.setInt("IsFirst", 1);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(testing::readFile(victim), "precious");
    // The path must be a file of its own; "link" here would mean that the planted link had been
    // renamed into place.
    EXPECT_EQ(kindOf(path), "file");
    testing::tableRow("Files that are not ours",
                      "a link to a file outside, planted at the name of a save's temporary file",
                      "not followed: the temporary file is made exclusively under a name of its own; the file "
                      "outside is untouched");
}

// ---- where the preferences go ----

// A run in the temporary folder's `cwd`, with these variables, as this user (4242 has no home).
ProgramRun inFolder(const TempDir& d, decltype(ProgramRun::env) env, int uid) {
    // A variable given as nullopt is to be absent from the run, which is not the same as empty. A
    // uid of -1 keeps the current user; a uid of 0 or more needs root, which the test checks.
    ProgramRun run;
    run.env = std::move(env);
    run.cwd = d.file("cwd");
    run.uid = uid;
    return run;
}

struct Place {
    const char* name;
    const char* input;
    // A function, because the paths depend on a temporary folder that exists only once the test
    // runs.
    std::function<ProgramRun(const TempDir&)> setUp;
    const char* expected;  // where the file lands, under the temporary folder; empty: refused
};

const Place kPlaces[] = {
    {"RelativeConfigHome", "`XDG_CONFIG_HOME=relative` (a relative folder)",
     [](const TempDir& d) {
         // The relative folder has to be passed over for the one under HOME; if it were used, the
         // file would land in cwd/relative.
         return inFolder(d, {{"XDG_CONFIG_HOME", "relative"}, {"HOME", d.file("home")}}, -1);
     },
     "home/.config/survexa/preferences.json"},
    {"RelativeHome", "no `XDG_CONFIG_HOME` and `HOME=.` (a relative home)",
     [](const TempDir& d) {
         // Here HOME itself would lead into the current folder, and the user has no home to fall
         // back on, so refusing is all that is left.
         return inFolder(d, {{"XDG_CONFIG_HOME", std::nullopt}, {"HOME", "."}}, 4242);
     },
     ""},
    {"NoHomeAtAll", "neither `HOME` nor `XDG_CONFIG_HOME`, for a user the system has no home for",
     [](const TempDir& d) {
         return inFolder(d, {{"XDG_CONFIG_HOME", std::nullopt}, {"HOME", std::nullopt}}, 4242);
     },
     ""},
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

class PlaceTest : public ::testing::TestWithParam<Place> {};

TEST_P(PlaceTest, ThePreferencesFollowTheXdgRulesAndNeverLandInTheCurrentFolder) {
    const Place& c = GetParam();
    TempDir dir;
    fs::create_directories(dir.file("cwd"));
    fs::create_directories(dir.file("home"));
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(dir.file("cwd").c_str(), 0777);
    ProgramRun run = c.setUp(dir);
    if (run.uid >= 0 && ::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user without a home";
    testing::writeFile(dir.file("script.txt"), kChangesValues);
    ::chmod(dir.file("script.txt").c_str(), 0644);
    // There is no --prefs, so the program has to work out the place by itself.
    run.args = {"--headless", "--script", dir.file("script.txt")};
    ProgramResult r = testing::runSurvexa(run);
    // The folder is open to everyone, so even user 4242 could write there: an empty folder shows
    // where the program chose to save, not that a write was refused.
    EXPECT_TRUE(fs::is_empty(dir.file("cwd"))) << "something landed in the current folder";
    std::string outcome;
    // True when the string is not empty, as its first character is then not the closing NUL.
    if (*c.expected) {
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(dir.file(c.expected)));
        // Skips the five characters of "home/", which leaves .config/survexa/preferences.json.
        outcome = std::string("ignored; saved in `$HOME/") + (c.expected + 5) + "`";
    } else {
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.lines(), 1) << r.err;
        outcome = "exit code 2 before anything runs: `" + r.firstLine() + "`";
    }
    testing::tableRow("Files that are not ours", c.input, outcome);
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- saves that fail at the end of a run ----

TEST(HostileSaves, AFullDiskAtTheEndSaysTheValuesAreLostAndExitsOne) {
    // Both modes are tried, each with a new folder and a new disk. GTEST_SKIP leaves the whole
    // test, so without a mount the second mode is not tried either.
    for (const char* mode : {"--headless", "--offscreen"}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        testing::FullDisk disk(dir.file("disk"), {"survexa"});
        if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
        const std::string path = disk.path() + "/survexa/preferences.json";
        ProgramResult r = runOn(path, dir, {}, mode);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.lines(), 1) << r.err;
        EXPECT_NE(r.err.find("lost"), std::string::npos) << r.err;
        // At the end of a run there is no later save, so the message must not promise one.
        EXPECT_EQ(r.err.find("saved next time"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path));
        // Character 2 is the first one after the dashes: 'o' gives "an offscreen run", otherwise
        // the text is "a headless run".
        testing::tableRow("Saving",
                          std::string("a full disk at the end of ") + (mode[2] == 'o' ? "an " : "a ") + (mode + 2) +
                              " run (a full 64 KiB tmpfs)",
                          "exit code 1; `" + lastLine(r, path) + "`; no temporary file left");
        // Whatever is still in the folder is a failure of its own, so the message names each file
        // that was left.
        for (const auto& e : fs::directory_iterator(disk.path() + "/survexa")) ADD_FAILURE() << "left: " << e.path();
    }
}

TEST(HostileSaves, AReadOnlyFolderAtTheEndSaysTheValuesAreLostAndExitsOne) {
    // Root itself would not be stopped by the folder's mode, so the run has to switch to another
    // user, and only root can do that.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directories(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0555);
    const std::string path = dir.file("ro/preferences.json");
    ProgramRun run;
    run.uid = static_cast<int>(testing::kUnprivilegedUser);
    // runOn writes this script too but sets no mode, so it is made here first and opened to the
    // other user before the run.
    testing::writeFile(dir.file("script.txt"), kChangesValues);
    ::chmod(dir.file("script.txt").c_str(), 0644);
    ProgramResult r = runOn(path, dir, run);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // SaveTargetTest expects two lines where something unusable lies at the path; here there is
    // simply no file yet, so only the failed save is reported.
    EXPECT_EQ(r.lines(), 1) << r.err;
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    testing::tableRow("Saving", "a read-only folder at the end of a run (saved by an unprivileged user)",
                      "exit code 1; `" + lastLine(r, path) + "`");
}

// A missing folder under a folder that may not be written: the reason is the parent's.
TEST(HostileSaves, AFolderThatCannotBeMadeGivesTheRealReason) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directories(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0555);
    const std::string path = dir.file("ro/survexa/preferences.json");
    std::string answer = testing::inChild(
        [&] {
            Log log;
            std::string warning;
            // Keeps the last line of any level. The view is copied into the string, which is still
            // there when save has returned.
            log.addSink([&](LogLevel, std::string_view line) { warning = line; });
            Preferences prefs(&log);
            prefs.load(path);
            prefs.setInt("IsFirst", 1);
            if (prefs.save()) return std::string("saved");
            return testing::replaceAll(warning, dir.path(), "DIR");
        },
        true);
    // Making the folder fails with "Permission denied"; going on to open a file inside the missing
    // folder would give "No such file or directory" and hide that reason. An answer of "saved"
    // fails here too.
    EXPECT_NE(answer.find("Permission denied"), std::string::npos) << answer;
    testing::tableRow("Saving", "a missing folder under a read-only one (mode 555, saved by an unprivileged user)",
                      "the save returned false with the folder's own reason: `" + answer + "`");
}

}  // namespace
}  // namespace survexa
