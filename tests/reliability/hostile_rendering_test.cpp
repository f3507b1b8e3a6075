// Hostile ground for the rendered modes: screenshots onto a device or a full disk, and a
// program cache with pipes, foreign binaries or a full disk in it. A screenshot that could not
// be written is an error; the cache never hangs, crashes or draws with a foreign program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "reliability/program.h"
#include "reliability/table.h"
#include "render/gl_program.h"
#include "render/program_cache.h"
#include "render/render_support.h"
#include "render/shaders.h"
#include "support/harness.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ProgramRun;
using testing::TempDir;

// An offscreen first run that takes one screenshot of the parts explorer (the UI, the 3D view
// and its smoothing: every program), with the program cache in `cache`.
ProgramResult screenshot(const TempDir& dir, const std::string& cache, const std::string& picture) {
    // Written anew for each run, because the picture's path is part of the script: KeptPrograms
    // runs it once for first.png and again for again.png.
    testing::writeFile(dir.file("shot.txt"),
                       "tap OnboardingBtn\nwait 1\ntap PartsBtn\nframes 20\nscreenshot " + picture + "\n");
    // Makes each run a first run. Without it a second run in the same folder would start from the
    // values saved by the first and might not show what the script taps. Removing a file that is
    // not there is no error.
    fs::remove(dir.file("preferences.json"));
    ProgramRun run;
    run.seconds = 60;
    run.env = {{"XDG_CACHE_HOME", cache}};
    run.args = {"--offscreen", "--samples",         "0", "--prefs", dir.file("preferences.json"),
                "--script",    dir.file("shot.txt")};
    return testing::runSurvexa(run);
}

// The script's path is replaced before the folder's, as it begins with it.
std::string shown(const ProgramResult& r, const TempDir& dir) {
    std::string line = testing::replaceAll(r.firstLine(), dir.file("shot.txt"), "FILE");
    return testing::replaceAll(line, dir.path(), "DIR");
}

// ---- screenshots ----

TEST(HostileRendering, AScreenshotOntoADeviceThatRefusesItIsAnError) {
    TempDir dir;
    // On Linux each write to /dev/full fails as if the disk were full, so this needs neither root
    // nor a mount.
    ProgramResult r = screenshot(dir, dir.file("cache"), "/dev/full");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.lines(), 1) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    // A save that renames a finished file over its target would, as root, put a regular file in
    // the device's place; the exit code alone would not show it.
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    testing::tableRow("Screenshots", "`screenshot /dev/full`",
                      "exit code 2; `" + shown(r, dir) + "`; the device left as it is");
}

TEST(HostileRendering, AScreenshotOntoAFullDiskIsAnErrorAndLeavesNoFile) {
    TempDir dir;
    // Declared after `dir`, so it is destroyed first, while the folder it lies in still exists.
    testing::FullDisk disk(dir.file("disk"));
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // The cache stays in the ordinary folder, so the picture is the only thing that meets the full
    // disk.
    ProgramResult r = screenshot(dir, dir.file("cache"), disk.path() + "/shot.png");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.lines(), 1) << r.err;
    EXPECT_FALSE(fs::exists(disk.path() + "/shot.png")) << "an empty picture was left";
    testing::tableRow("Screenshots", "`screenshot` onto a full disk (a full 64 KiB tmpfs)",
                      "exit code 2; `" + shown(r, dir) + "`; no empty file left");
}

TEST(HostileRendering, TheDemoStopsAtTheFirstScreenshotItCannotWrite) {
    TempDir dir;
    testing::FullDisk disk(dir.file("disk"));
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    ProgramRun run;
    run.seconds = 120;
    run.env = {{"XDG_CACHE_HOME", dir.file("cache")}};
    run.args = {"--offscreen", "--demo", "--screenshots", disk.path() + "/shots"};
    ProgramResult r = testing::runSurvexa(run);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.lines(), 1) << r.err;
    // The exit code could also come from a tour that ran to its end and reported the error then;
    // the missing second heading shows that it stopped early.
    EXPECT_EQ(r.out.find("Demo 2/6"), std::string::npos) << "the tour went on: " << r.out;
    EXPECT_EQ(r.out.find("screenshots in"), std::string::npos) << r.out;
    testing::tableRow("Screenshots", "the demo's screenshots onto a full disk",
                      "exit code 2 at the first: `" + testing::replaceAll(r.firstLine(), disk.path(), "DISK") +
                          "`; the tour stops there");
}

// ---- the program cache ----

// The kept programs of a first offscreen run, and its picture.
struct KeptPrograms {
    // The order of these members matters: they are initialised from top to bottom, `cache` from
    // `dir` and `folder` from `cache`.
    TempDir dir;
    std::string cache = dir.file("cache");
    std::string folder = cache + "/survexa/programs";
    std::string picture;
    std::vector<std::string> files;

    // Must succeed before again() is called, which compares with `picture`. An empty folder counts
    // as failure, since a test looping over no files would pass without trying anything.
    bool make() {
        ProgramResult r = screenshot(dir, cache, dir.file("first.png"));
        if (r.exitCode != 0) return false;
        picture = testing::readFile(dir.file("first.png"));
        for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().string());
        // A folder is listed in no fixed order; sorting makes files[0], the source of the foreign
        // binary, the same choice for the same names.
        std::sort(files.begin(), files.end());
        return !files.empty();
    }
    // Runs again with the cache as the test left it; the picture must be the first one's.
    ProgramResult again() {
        ProgramResult r = screenshot(dir, cache, dir.file("again.png"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_FALSE(r.killed) << "the start hung";
        // Compared with == inside EXPECT_TRUE so that a failure does not print the bytes of two
        // pictures.
        EXPECT_TRUE(testing::readFile(dir.file("again.png")) == picture) << "another picture was drawn";
        return r;
    }
};

TEST(HostileRendering, PipesInTheProgramCacheAreNotOpened) {
    KeptPrograms kept;
    ASSERT_TRUE(kept.make());
    for (const auto& f : kept.files) {
        // mkfifo fails where a name is taken, so the kept program goes first. The loop runs over
        // the collected paths, not over the folder while it changes.
        fs::remove(f);
        ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
    }
    // Opening a pipe to read normally waits for a writer, and none ever comes here; such a wait
    // would show up in again() as a killed run.
    ProgramResult r = kept.again();
    EXPECT_EQ(r.err, "");
    testing::tableRow(
        "Program cache", "a named pipe in place of every kept program",
        "not opened (only regular files are, without waiting); every program compiled, the same picture drawn");
}

TEST(HostileRendering, AForeignBinaryUnderAProgramsKeyIsNotUsed) {
    KeptPrograms kept;
    ASSERT_TRUE(kept.make());
    // One file supplies the foreign binary, and at least one other is needed to receive it.
    ASSERT_GE(kept.files.size(), 2u);
    // Every kept program replaced by the first one's binary, with the key patched in (the key
    // follows the 8-byte magic): the driver links each of them.
    const std::string foreign = testing::readFile(kept.files[0]);
    std::vector<std::string> patched;
    for (size_t i = 1; i < kept.files.size(); ++i) {
        std::string own = testing::readFile(kept.files[i]);
        std::string bytes = foreign;
        // Bytes 8 to 15 come from the file's own program and the rest from files[0], so the key
        // fits the name while the driver's bytes belong to another program.
        std::memcpy(bytes.data() + 8, own.data() + 8, 8);
        testing::writeFile(kept.files[i], bytes);
        patched.push_back(bytes);
    }
    kept.again();
    // `patched` begins with the second file, so files[1] pairs with patched[0]. Any difference
    // means that the run wrote the file again.
    for (size_t i = 1; i < kept.files.size(); ++i)
        EXPECT_NE(testing::readFile(kept.files[i]), patched[i - 1]) << "the foreign binary stayed";
    testing::tableRow("Program cache", "another program's binary with the key patched into its header",
                      "refused by the checksum in its header, which covers the key; compiled again, the kept "
                      "binary replaced, the same picture drawn");
}

TEST(HostileRendering, DamagedDriverBytesAreNotGivenToTheDriver) {
    KeptPrograms kept;
    ASSERT_TRUE(kept.make());
    for (const auto& f : kept.files) {
        std::string bytes = testing::readFile(f);
        // Changes bytes 40, 137, 234 and so on; XOR with a non-zero value alters each of them. The
        // start of the file, with the magic and the key, stays as it was, so the file still looks
        // like the right one.
        for (size_t i = 40; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        testing::writeFile(f, bytes);
    }
    kept.again();
    testing::tableRow(
        "Program cache", "a kept program with its driver's bytes changed",
        "refused by the checksum in its header before the driver sees it; compiled again, the same picture drawn");
}

TEST(HostileRendering, AFullCacheDiskStartsWithoutTheCaches) {
    TempDir dir;
    testing::FullDisk disk(dir.file("disk"));
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // Only the cache is on the full disk; the picture goes to the ordinary folder and has to
    // succeed.
    ProgramResult r = screenshot(dir, disk.path(), dir.file("shot.png"));
    EXPECT_EQ(r.exitCode, 0) << r.err << " signal " << r.signal;
    EXPECT_EQ(r.lines(), 1) << r.err;
    EXPECT_TRUE(fs::exists(dir.file("shot.png")));
    testing::tableRow("Program cache", "`$XDG_CACHE_HOME` on a full disk (a full 64 KiB tmpfs)",
                      "found before the GL context is made; started without the kept programs and with the driver's "
                      "shader cache off: `" +
                          testing::replaceAll(r.firstLine(), disk.path(), "DISK") + "`; the picture drawn");
}

// A link planted at the name a binary's temporary file once had is never followed.
using KeptProgramsTest = testing::RenderTest;

TEST_F(KeptProgramsTest, ALinkPlantedAtAProgramsTemporaryNameIsNotFollowed) {
    TempDir dir;
    render::ProgramCache cache(dir.file("programs"));
    const char* vs = render::shaders::kUiVertex;
    // This variable hides the namespace alias only as a plain name. In `fs::` below the lookup
    // skips variables, so the alias is still found.
    const char* fs = render::shaders::kUiFragment;
    const std::string path = cache.pathFor(vs, fs);
    fs::create_directories(dir.file("programs"));
    testing::writeFile(dir.file("victim"), "precious");
    // The program is built in this process, so this process's id is the one a name made from the
    // writer's id would carry.
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), (path + ".tmp-" + std::to_string(::getpid())).c_str()), 0);
    render::GlProgram program(vs, fs, "UI", &cache);
    EXPECT_EQ(testing::readFile(dir.file("victim")), "precious");
    // Looks at the path without following links: the planted link must not have been renamed into
    // place either.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    testing::tableRow("Program cache", "a link to a file outside, planted at the name of a binary's temporary file",
                      "not followed: the temporary file is made exclusively under a name of its own; the file outside "
                      "is untouched");
}

}  // namespace
}  // namespace survexa
