// Field practice's settings on screen: the tolerances page from the task list, kept in the
// preferences and used in grading; the instrument sheet's switches; the motion screws' knobs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "field_practice/field_practice.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::App;
using testing::Json;
using testing::TempDir;

class FieldSettings : public ::testing::Test {
protected:
    void SetUp() override {
        fieldPracticeLaunch().site = 42;
        step("tap OnboardingBtn\nframes 40\ntap FieldPracticeBtn\nframes 2");
    }
    Json step(const std::string& script) {
        Json s = app.state(script);
        EXPECT_FALSE(s.contains("error")) << s.dump();
        return s;
    }
    TempDir dir;
    App app{dir.file("preferences.json")};
};

TEST_F(FieldSettings, TolerancesAreSetOnTheirPageStoredAndGradedBy) {
    Json s = step("tap SettingsBtn");
    EXPECT_TRUE(s["objects"]["SettingsPage"]["visible"]);
    EXPECT_FALSE(s["objects"]["TaskListPage"]["visible"]);
    // The defaults, and nothing stored for them.
    const std::pair<const char*, const char*> defaults[] = {
        {"HorizontalMmValue", "10 mm"}, {"HorizontalPpmValue", "2 ppm"}, {"VerticalMmValue", "15 mm"},
        {"SetOutMmValue", "20 mm"},     {"ErrorArcsecValue", "5\u2033"}, {"LevelArcsecValue", "20\u2033"}};
    for (const auto& [name, text] : defaults) EXPECT_EQ(s["objects"][name]["text"], text) << name;
    EXPECT_FALSE(s["prefs"].contains("FieldPractice.Tolerance.LevelArcsec"));

    // Up and down by a unit, and no lower than 1.
    std::string script = "tap LevelArcsecUpKey\ntap LevelArcsecUpKey\ntap LevelArcsecDownKey\n";
    for (int k = 0; k < 6; ++k) script += "tap ErrorArcsecDownKey\n";
    s = step(script);
    EXPECT_EQ(s["prefs"]["FieldPractice.Tolerance.LevelArcsec"], 21);
    EXPECT_EQ(s["objects"]["LevelArcsecValue"]["text"], "21\u2033 *");
    EXPECT_EQ(s["prefs"]["FieldPractice.Tolerance.ErrorArcsec"], 1);

    // The levelling is graded by the tolerance set, and the task list and the task page say it.
    s = step("tap SettingsCloseBtn");
    EXPECT_EQ(s["objects"]["LevellingTaskLine"]["text"], "Foot screws and bubble: within 21\u2033");
    s = step("tap LevellingTaskBtn");
    EXPECT_NE(s["objects"]["HintText"]["text"].get<std::string>().find("(within 21\u2033)"), std::string::npos);
    s = step("tap LevelDoneKey");
    ASSERT_TRUE(s["grade"].is_object());
    EXPECT_EQ(s["grade"]["criteria"][0]["tolerance"], 21.0);

    // DEFAULTS removes what was stored.
    s = step("tap TasksBtn\ntap SettingsBtn\ntap DefaultsBtn");
    EXPECT_FALSE(s["prefs"].contains("FieldPractice.Tolerance.LevelArcsec"));
    EXPECT_FALSE(s["prefs"].contains("FieldPractice.Tolerance.ErrorArcsec"));
    EXPECT_EQ(s["objects"]["LevelArcsecValue"]["text"], "20\u2033");
    // Back from the page goes to the task list.
    s = step("tap BackBtn");
    EXPECT_TRUE(s["objects"]["TaskListPage"]["visible"]);
}

// Each switch of the instrument sheet: the figure in the snapshot it turns on and off.
struct Switch {
    const char* name;
    const char* path;  // under site.errors
};
class InstrumentSheet : public FieldSettings, public ::testing::WithParamInterface<Switch> {};

bool engaged(const Json& errors, const std::string& path) {
    const Json& v = errors[path];
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_null()) return false;
    return v.is_number() ? v.get<double>() != 0.0 : true;
}

TEST_P(InstrumentSheet, ASwitchTurnsItsErrorOnAndOff) {
    const Switch& sw = GetParam();
    Json before = step("tap ObservationTaskBtn\ntap InstrumentKey");
    EXPECT_TRUE(before["objects"]["InstrumentSheet"]["visible"]);
    EXPECT_FALSE(before["objects"]["ScopeView"]["visible"]);
    std::string button = std::string(sw.name) + "Switch";
    bool was = engaged(before["site"]["errors"], sw.path);
    Json after = step("tap " + button);
    EXPECT_NE(engaged(after["site"]["errors"], sw.path), was);
    // The key's caption says the state.
    const char* state = engaged(after["site"]["errors"], sw.path) ? "ON" : "OFF";
    EXPECT_EQ(after["objects"][std::string(sw.name) + "State"]["text"], state);
    Json again = step("tap " + button + "\ntap InstrumentCloseBtn");
    EXPECT_EQ(engaged(again["site"]["errors"], sw.path), was);
    EXPECT_TRUE(again["objects"]["TaskPage"]["visible"]);
    EXPECT_FALSE(again["objects"]["InstrumentSheet"]["visible"]);
    EXPECT_TRUE(again["objects"]["ScopeView"]["visible"]);
}

const Switch kSwitches[] = {
    {"Collimation", "collimation"}, {"VerticalIndex", "verticalIndex"},     {"Centring", "centring"},
    {"Compensator", "compensator"}, {"EarthCorrection", "earthCorrection"},
};
INSTANTIATE_TEST_SUITE_P(Switches, InstrumentSheet, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldSettings, TheErrorsLineAndTheSwitchCaptionsFollowTheSheet) {
    Json s = step("tap TwoFaceTaskBtn");
    // On in the two-face check, as on the sheet.
    EXPECT_EQ(s["objects"]["ErrorsText"]["text"], "ERRORS: c i  COMP ON  C+R ON");
    s = step(
        "tap InstrumentKey\ntap CollimationSwitch\ntap PrismConstantSwitch\ntap TargetHeightSwitch\n"
        "tap EarthCorrectionSwitch");
    EXPECT_EQ(s["objects"]["ErrorsText"]["text"], "ERRORS: i prism pole  COMP ON  C+R OFF");
    EXPECT_NE(s["site"]["errors"]["prismConstantSet"], s["site"]["prismConstant"]);
    EXPECT_NE(s["site"]["errors"]["targetHeightMark"], s["site"]["targetHeight"]);
    // A fresh task starts with its own errors again; the correction stays as the instrument was set.
    s = step("tap InstrumentCloseBtn\ntap BackBtn\ntap ObservationTaskBtn");
    EXPECT_EQ(s["objects"]["ErrorsText"]["text"], "ERRORS: none  COMP ON  C+R OFF");
}

TEST_F(FieldSettings, TheMotionScrewsKnobsSpinInProportionToTheTurn) {
    Json s = step("tap ObservationTaskBtn");
    ASSERT_EQ(s["instrument"]["screws"]["horizontal"], 0.0);
    // Coarse, then medium: a degree turns the knob sixty times as far as an arc minute.
    s = step("tap RightKey");
    double coarse = s["instrument"]["screws"]["horizontal"];
    s = step("tap FineKey\ntap RightKey\ntap RightKey\ntap LeftKey");
    double medium = s["instrument"]["screws"]["horizontal"].get<double>() - coarse;
    EXPECT_GT(coarse, 0.0);
    EXPECT_NEAR(coarse / medium, 60.0, 1e-6);
    EXPECT_EQ(s["instrument"]["screws"]["vertical"], 0.0);
    // The vertical screw turns with the telescope, down one way and up the other.
    s = step("tap DownKey\ntap DownKey");
    double down = s["instrument"]["screws"]["vertical"];
    EXPECT_NEAR(down, 2 * medium, 1e-6);
    // A drag across the 3D view turns the screws too, and the knob in the scene turns with them.
    Json knob = s["objects"]["HorizontalTS"]["rotation"];
    s = step("touch 60 800\ndrag -4 0 10\nrelease");
    EXPECT_LT(s["instrument"]["screws"]["horizontal"].get<double>(), coarse + medium);
    EXPECT_NE(s["objects"]["HorizontalTS"]["rotation"], knob);
}

}  // namespace
}  // namespace survexa
