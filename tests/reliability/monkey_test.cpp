// The random-input soak: short runs of the real program end without a violation, and the checks
// catch what they are there to catch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/monkey.h"
#include "app/session.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "panel/panel_model.h"
#include "platform/engine.h"
#include "reliability/table.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::TempDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr long kEvents = 1500;  // the sanitizer build is many times slower
#else
constexpr long kEvents = 20000;
#endif

struct Soak {
    const char* name;
    unsigned long seed;
    // Null differs from an empty file: with null nothing is written, and the program starts with
    // no preferences file.
    const char* prefs;  // the preferences file at the start; null: none
    const char* platform;
};

const Soak kSoaks[] = {
    {"FirstRun", 1, nullptr, "android"},
    {"ReturningLearner", 7, R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0, "SECONDTIMEOPENING": 0, "RATEUS": "DONE"})",
     "android"},
    {"Desktop", 23, nullptr, "desktop"},
};

void PrintTo(const Soak& s, std::ostream* os) { *os << s.name; }

class SoakTest : public ::testing::TestWithParam<Soak> {};

// Runs the real program on random input from a fixed seed, then checks the exit code, the printed
// summary and that the saved preferences still parse.
TEST_P(SoakTest, EndsWithoutAViolation) {
    const Soak& s = GetParam();
    TempDir dir;
    // Memory-backed storage where there is some: the soak saves often, and each save flushes.
    std::string folder = dir.path();
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array. If it
        // fails, folder stays at the TempDir.
        char pattern[] = "/dev/shm/survexa-test-XXXXXX";
        if (::mkdtemp(pattern)) folder = pattern;
    }
    std::string prefs = folder + "/preferences.json";
    if (s.prefs) testing::writeFile(prefs, s.prefs);
    auto r = testing::runProgram({"--headless", "--monkey", std::to_string(kEvents), "--seed", std::to_string(s.seed),
                                  "--prefs", prefs, "--platform", s.platform});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string summary = "monkey: " + std::to_string(kEvents) + " events, ";
    EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
    // The leading space matters: without it "10 violations" would match as well.
    EXPECT_NE(r.out.find(" 0 violations\n"), std::string::npos) << r.out;
    // A missing file passes; one that exists must be whole JSON that the program's own parser
    // accepts.
    if (std::filesystem::exists(prefs)) {
        auto values = Preferences::parse(testing::readFile(prefs));
        EXPECT_TRUE(values.ok()) << values.error();
    }
    // Only the folder made in /dev/shm is removed by hand. The checks above are EXPECT, which do
    // not return early, so this is reached after a failure too. With ec given, a failed removal
    // does not throw.
    if (folder != dir.path()) std::filesystem::remove_all(folder, ec);
}

INSTANTIATE_TEST_SUITE_P(Soaks, SoakTest, ::testing::ValuesIn(kSoaks),
                         [](const auto& info) { return std::string(info.param.name); });

// Each check, given the fault it looks for, stops the soak at the event that caused it.
struct Fault {
    const char* name;
    // Called again before each later event until the run stops, so a cause has to cope with its
    // fault being in place already.
    std::function<void(Session&)> cause;  // done before an event once the menu has been left
    const char* seen;                     // part of the violation message
};

// Each cause first looks for the state it needs, or makes it, and otherwise does nothing until a
// later event.
const Fault kFaults[] = {
    {"MenuInLandscape",
     [](Session& s) {
         // Faults start only after the practical scene, so this one waits until the random input
         // leads back to the menu.
         if (s.engine().scene()->name() == kStartScene) s.engine().screen().setOrientation(Orientation::LandscapeLeft);
     },
     "landscape"},
    {"TwoExercisesSelected",
     [](Session&) {
         if (auto* m = MainSingletonControllerTS::MyInstance) m->SetGame(true, true, false, false, false);
     },
     "2 exercises selected"},
    {"SelectionObjectLost",
     [](Session& s) {
         // Destroys the object that carries the selection; the null test covers the calls where
         // there is no instance.
         if (auto* m = MainSingletonControllerTS::MyInstance) s.engine().destroy(m->object());
     },
     "0 selection objects"},
    {"PageMovedBack",
     [](Session& s) {
         // Only a started panel that has reached page 1 or later is set back, so the drop to -1 is
         // a move backwards and not a starting value.
         for (const char* name :
              {"StationOrientationController", "ObservationController", "ResectionController", "SettingOutController"})
             if (Object* o = s.engine().find(name); o && o->activeSelf())
                 if (auto* c = o->get<InstrumentPanelController>(); c && c->isStarted() && c->page >= 1) c->page = -1;
     },
     "page moved back"},
    {"TornPreferencesFile",
     [](Session& s) {
         s.engine().preferences().setInt("IsFirst", 1);
         s.engine().preferences().save();
         // Cut off after the colon, with no value and no closing brace. It is written after the
         // save, which would otherwise replace it with whole JSON.
         testing::writeFile(s.engine().preferences().path(), "{\"IsFirst\": ");
         s.engine().preferences().setInt("IsFirst", 2);
         s.engine().preferences().save();
         testing::writeFile(s.engine().preferences().path(), "{\"IsFirst\": ");
     },
     "does not parse"},
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class FaultTest : public ::testing::TestWithParam<Fault> {};

// Runs the soak inside the test process, where the hook can reach the session, and expects it to
// stop with the message for the planted fault.
TEST_P(FaultTest, IsReportedWithTheSeedAndTheEvent) {
    const Fault& f = GetParam();
    TempDir dir;
    Options options;
    options.mode = Mode::Headless;
    options.prefs = dir.file("preferences.json");
    options.monkeyEvents = 3000;
    options.seed = 5;
    std::ostringstream out;
    Monkey monkey(options, out);
    // 0 stands for "practical scene not seen yet".
    long launchedAt = 0;
    monkey.beforeEvent = [&](Session& s, long event) {
        // The practical scene has been seen (the selection is written), then the fault comes.
        if (!launchedAt && s.engine().scene()->name() == kPracticalScene) launchedAt = event;
        // Seen at event 100, for example, the fault first comes before event 121, then before each
        // one after it.
        if (launchedAt && event > launchedAt + 20) f.cause(s);
    };
    EXPECT_EQ(monkey.run(), 1) << out.str();
    // An ASSERT, because the checks below read the violation's text and event.
    ASSERT_TRUE(monkey.report().violated);
    EXPECT_NE(monkey.report().violation.find(f.seen), std::string::npos) << monkey.report().violation;
    // The output must hold the arguments that repeat the failure: a violation at event 150 needs
    // "--monkey 150 --seed 5", not the 3000 events asked for.
    EXPECT_NE(out.str().find("--monkey " + std::to_string(monkey.report().violationEvent) + " --seed 5"),
              std::string::npos)
        << out.str();
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
