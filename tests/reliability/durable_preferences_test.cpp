// Durable preferences: a writer killed at random moments leaves the old or the new file, never a
// mix and never nothing; a save that fails warns once, keeps the values, and the next good save
// writes them all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/log.h"
#include "platform/preferences.h"
#include "reliability/child.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// What the writer tells the test across the kill: shared memory survives the writer.
struct Progress {
    std::atomic<long> started{0};    // the generation being saved
    std::atomic<long> completed{0};  // the last generation whose save returned true
    std::atomic<int> inSave{0};      // inside save() right now
    std::atomic<int> ready{0};       // the store was read
};

// Every key of one generation carries the generation, so a mix of two saves shows.
void fill(Preferences& prefs, long generation) {
    prefs.setInt("generation", static_cast<int>(generation));
    prefs.setInt("IsFirst", static_cast<int>(generation % 2));
    prefs.setString("RATEUS", "DONE-" + std::to_string(generation));
    // Some bulk, so that a save takes more than one write.
    prefs.setString("padding", std::string(static_cast<size_t>(2000 + generation % 5000), 'a' + generation % 26));
}

// The generation a file holds, or -1 with `why` when the file is torn or mixed.
long generationIn(const std::string& text, std::string& why) {
    auto values = Preferences::parse(text);
    if (!values) {
        why = values.error();
        return -1;
    }
    Preferences prefs;
    for (const auto& [key, value] : values.value()) {
        if (auto* i = std::get_if<int>(&value)) prefs.setInt(key, *i);
        else prefs.setString(key, std::get<std::string>(value));
    }
    long g = prefs.getInt("generation", -1);
    Preferences expected;
    fill(expected, g);
    if (values.value() != expected.values()) {
        why = "values of different saves in one file (generation " + std::to_string(g) + ")";
        return -1;
    }
    return g;
}

[[noreturn]] void writeForever(const std::string& path, Progress& progress) {
    Preferences prefs;
    prefs.load(path);
    long g = prefs.getInt("generation", 0);
    progress.ready = 1;
    for (;;) {
        ++g;
        fill(prefs, g);
        progress.started = g;
        progress.inSave = 1;
        bool ok = prefs.save();
        progress.inSave = 0;
        if (ok) progress.completed = g;
    }
}

// Waits until `done` holds or a second has passed (a stuck writer is killed all the same).
template <class F>
void waitFor(F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

TEST(DurablePreferences, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewFile) {
    constexpr int kInSave = 300;  // kills that must land inside a save
    constexpr int kMost = 3000;
    TempDir dir;
    const std::string path = dir.file("preferences.json");
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress;
    std::mt19937 random(20261223);
    auto micros = [&](int most) {
        return std::chrono::microseconds(std::uniform_int_distribution<int>(0, most)(random));
    };

    int kills = 0, inSave = 0, torn = 0, lost = 0, missing = 0;
    long highest = 0;  // the newest generation a completed save wrote
    while ((inSave < kInSave || kills < kInSave) && kills < kMost) {
        progress->ready = 0;
        progress->inSave = 0;
        long before = progress->completed;
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) writeForever(path, *progress);
        if (kills % 10 == 0) {
            // Anywhere: while starting, reading the store or saving.
            std::this_thread::sleep_for(micros(3000));
        } else {
            waitFor([&] { return progress->ready.load() != 0; });
            // Now and then only after a save got through, so the file moves on.
            if (kills % 4 == 0) waitFor([&] { return progress->completed.load() > before; });
            waitFor([&] { return progress->inSave.load() != 0; });
            std::this_thread::sleep_for(micros(400));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        if (progress->inSave) ++inSave;
        highest = std::max(highest, progress->completed.load());

        if (!fs::exists(path)) {
            if (highest > 0) ++missing;
            continue;
        }
        std::string why;
        long g = generationIn(testing::readFile(path), why);
        if (g < 0) {
            ++torn;
            ADD_FAILURE() << "after kill " << kills << ": " << why;
        } else if (g < highest) {
            ++lost;
            ADD_FAILURE() << "after kill " << kills << ": generation " << g << " but " << highest << " was saved";
        }
    }
    EXPECT_GE(inSave, kInSave);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_GT(highest, 0);
    // Nothing was ever set aside as unreadable, and the leftovers of killed saves are cleared
    // by the next reader.
    Preferences reader;
    reader.load(path);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "left over: " << entry.path();
    testing::tableRow(
        "Saving",
        "SIGKILL of a process saving in a loop, until " + std::to_string(kInSave) + " kills landed inside a save",
        "every file afterwards parsed and held one whole save, never older than the last "
        "completed one: 0 torn, 0 empty, 0 lost");
    std::printf("durable preferences: %d kills, %d inside a save, %ld saves completed\n", kills, inSave, highest);
    progress->~Progress();
    ::munmap(shared, sizeof(Progress));
}

// ---- saves that fail ----

struct FailingSave {
    const char* name;
    const char* input;
    // Breaks saving at the path (in the child); returns how to repair it.
    std::function<std::function<void()>(const std::string& folder, const std::string& path)> breakIt;
    bool unprivileged = false;
};

const FailingSave kFailures[] = {
    {"FolderAtThePath", "a folder where the file should be",
     [](const std::string&, const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
         return std::function<void()>([path] { fs::remove(path); });
     }},
    {"FileAsTheFolder", "a file where the folder should be",
     [](const std::string& folder, const std::string&) {
         fs::remove_all(folder);
         testing::writeFile(folder, "x");
         return std::function<void()>([folder] {
             fs::remove(folder);
             fs::create_directory(folder);
         });
     }},
    {"ReadOnlyFolder", "a read-only folder (mode 555, saved by an unprivileged user)",
     [](const std::string& folder, const std::string&) {
         // Owned by the unprivileged user, who may make it writable again.
         [[maybe_unused]] int ignored = ::chown(folder.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
         ::chmod(folder.c_str(), 0555);
         return std::function<void()>([folder] { ::chmod(folder.c_str(), 0755); });
     },
     true},
    {"DiskFull", "a full disk (the file size limit makes every write fail)",
     [](const std::string&, const std::string&) {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         rlim_t was = limit.rlim_cur;
         limit.rlim_cur = 16;
         ::setrlimit(RLIMIT_FSIZE, &limit);
         return std::function<void()>([limit, was]() mutable {
             limit.rlim_cur = was;
             ::setrlimit(RLIMIT_FSIZE, &limit);
         });
     }},
};

void PrintTo(const FailingSave& c, std::ostream* os) { *os << c.name; }

class FailingSaveTest : public ::testing::TestWithParam<FailingSave> {};

TEST_P(FailingSaveTest, WarnsOnceKeepsTheValuesAndTheNextSaveWritesThemAll) {
    const FailingSave& c = GetParam();
    TempDir dir;
    const std::string folder = dir.file("survexa");
    const std::string path = folder + "/preferences.json";
    fs::create_directory(folder);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0777);
    {
        Preferences first;
        first.load(path);
        first.setInt("IsFirst", 1);
        ASSERT_TRUE(first.save());
        ::chmod(path.c_str(), 0666);
    }
    // Broken with the test's rights; saved (and repaired) with the child's.
    std::string answer = testing::inChild([&] {
        Log log;
        std::vector<std::string> warnings;
        log.addSink([&](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) warnings.emplace_back(line);
        });
        Preferences prefs(&log);
        prefs.load(path);
        prefs.setInt("FIRSTTIMEOPENING", 0);
        prefs.setString("GoldAL", "ACTIVE");
        auto repair = c.breakIt(folder, path);
        if (c.unprivileged && ::geteuid() == 0 &&
            (::setgid(testing::kUnprivilegedUser) != 0 || ::setuid(testing::kUnprivilegedUser) != 0))
            return std::string("cannot become an unprivileged user");
        if (prefs.save()) return std::string("the save succeeded");
        if (warnings.size() != 1) return "warnings: " + std::to_string(warnings.size());
        if (prefs.getInt("FIRSTTIMEOPENING", 1) != 0 || prefs.getString("GoldAL") != "ACTIVE" || !prefs.dirty())
            return std::string("the values were not kept");
        std::string warning = testing::replaceAll(warnings[0], path, "FILE");
        repair();
        if (!prefs.save()) return "the save after the repair failed: " + warnings.back();
        Preferences again;
        again.load(path);
        if (again.values() != prefs.values()) return std::string("the repaired save lost values");
        return "OK " + warning;
    });
    ASSERT_EQ(answer.substr(0, 2), "OK") << answer;
    testing::tableRow("Saving", c.input,
                      "the save returned false with one warning: `" + answer.substr(3) +
                          "`; the values stayed in memory and the next save wrote them all");
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingSaveTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- never more than the reader takes ----

// The store never writes a file that its own reader would refuse (and move aside at the next
// start): a value that would make it too large is refused, and so is a save that would, with
// what another run saved meanwhile.
TEST(DurablePreferences, NothingLargerThanTheReaderTakesIsWritten) {
    TempDir dir;
    const std::string path = dir.file("preferences.json");
    Log log;
    std::vector<std::string> warnings;
    log.addSink([&](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) warnings.emplace_back(line);
    });
    Preferences prefs(&log);
    prefs.load(path);
    prefs.setString("GoldAL", "ACTIVE");
    const size_t half = Preferences::kMaxFileSize / 2;
    prefs.setString("Big", std::string(half, 'x'));
    prefs.setString("Bigger", std::string(half, 'y'));  // together above the limit
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(prefs.hasKey("Bigger"));
    ASSERT_TRUE(prefs.save());
    std::string setRefused = testing::replaceAll(warnings[0], path, "FILE");

    // Another run fills the file meanwhile; this run's change would take it above the limit.
    Preferences other;
    other.load(path);
    other.deleteKey("Big");
    other.setString("Other", std::string(half + 1000, 'z'));
    ASSERT_TRUE(other.save());
    warnings.clear();
    prefs.setString("Big", std::string(half - 1000, 'w'));
    EXPECT_FALSE(prefs.save());
    ASSERT_EQ(warnings.size(), 1u);
    std::string saveRefused = testing::replaceAll(warnings[0], path, "FILE");

    Log quiet;
    int reread = 0;
    quiet.addSink([&](LogLevel level, std::string_view) { reread += level != LogLevel::Info; });
    Preferences next(&quiet);
    next.load(path);
    EXPECT_EQ(reread, 0) << "the file was refused at the next start";
    EXPECT_EQ(next.getString("GoldAL"), "ACTIVE");
    EXPECT_EQ(next.getString("Other").size(), half + 1000);
    testing::tableRow("Saving", "a value that would make the file larger than the 1 MiB a start reads",
                      "refused with one warning: `" + setRefused + "`; the file stays readable with every other value");
    testing::tableRow("Saving", "a save that would pass 1 MiB with what another run saved meanwhile",
                      "refused with one warning: `" + saveRefused + "`; the other run's file stays as it was");
}

}  // namespace
}  // namespace survexa
