#pragma once
// Test support for field practice driven as a learner drives it: the steps several tests share.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "assignments/pack.h"
#include "field_practice/assignment.h"
#include "field_practice/field_practice.h"
#include "support/harness.h"

namespace survexa::testing {

// Runs script text and returns the snapshot after it.
using Step = std::function<Json(const std::string& script)>;

// Opens the levelling task with a tap on `openButton`, then levels by the display's tilt
// readings as a learner reads the electronic bubble: coarse, medium and fine turns of the foot
// screws, then DONE. Returns the snapshot on the result page.
inline Json levelByBubble(const Step& step, const std::string& openButton) {
    Json s = step("tap " + openButton);
    const double steps[] = {60.0, 10.0, 2.0};
    for (int stage = 0; stage < 3; ++stage) {
        double east = s["site"]["errors"]["tilt"]["east"], north = s["site"]["errors"]["tilt"]["north"];
        std::string script;
        for (int k = 0; k < std::lround(std::trunc(std::fabs(east) / steps[stage])); ++k)
            script += east > 0 ? "tap FootLeftKey\n" : "tap FootRightKey\n";
        for (int k = 0; k < std::lround(std::trunc(std::fabs(north) / steps[stage])); ++k)
            script += north > 0 ? "tap FootDownKey\n" : "tap FootUpKey\n";
        s = step(script + "tap FootStepKey");
    }
    return step("tap LevelDoneKey");
}

// Preferences in `folder` of `dir` that hold only the learner's name, as --learner leaves it.
inline std::string namedPreferences(const TempDir& dir, const std::string& learner, const std::string& folder = {}) {
    std::string prefs = dir.file(folder.empty() ? "preferences.json" : folder + "/preferences.json");
    std::filesystem::create_directories(std::filesystem::path(prefs).parent_path());
    writeFile(prefs, Json{{field::kLearnerNameKey, learner}}.dump());
    return prefs;
}

// A run of the app in process under a teacher's pack (its text), on the preferences at `prefs`;
// the field session starts on site 1, and the pack closes with the run.
class PackRun {
public:
    PackRun(std::string prefsPath, const std::string& packText) : prefs(std::move(prefsPath)) {
        field::assignment() = {};
        Result<assignments::Pack> pack = assignments::parsePack(packText);
        EXPECT_TRUE(pack) << pack.error();
        field::assignment().pack = pack.value();
        fieldSession().setSite(1);
        app = std::make_unique<App>(prefs);
    }
    ~PackRun() { field::assignment() = {}; }
    PackRun(const PackRun&) = delete;
    PackRun& operator=(const PackRun&) = delete;

    Json step(const std::string& script) {
        Json s = app->state(script);
        EXPECT_FALSE(s.contains("error")) << s.dump();
        return s;
    }
    // The pack's first task, levelling, levelled by the bubble.
    Json level() {
        return levelByBubble([this](const std::string& script) { return step(script); }, "PackTask1Btn");
    }

    std::string prefs;
    std::unique_ptr<App> app;
};

}  // namespace survexa::testing
