// Presses off the learner's path: Down before the menu, Enter without Down, the TS info button on
// other pages, and presses after the end. Each case runs a few presses on a freshly opened panel
// and compares the page, the cued keys, the selection triggers fired and the key clicks heard.
#include <gtest/gtest.h>

#include <functional>

#include "panel/resection.h"
#include "panel/setting_out.h"
#include "panel_support.h"

namespace survexa::testing {
namespace {

struct EdgeCase {
    const char* name;
    int exercise;  // index into exercises()
    const char* presses;
    int page;
    const char* cues;
    std::vector<std::string> triggers;  // fired on the selection image, in order
    int clicks;                         // key clicks heard
    std::function<void(ExerciseApp&)> more = {};
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class EdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCases, AsExpected) {
    const EdgeCase& c = GetParam();
    ExerciseApp run(exercises()[static_cast<size_t>(c.exercise)]);
    run.openPanel();
    run.sounds();
    run.run(c.presses);
    EXPECT_EQ(run.controller().page, c.page);
    EXPECT_EQ(run.cues(), c.cues);
    EXPECT_EQ(run.engine().find("SelectionImage")->get<Animator>()->triggers(), c.triggers);
    const auto sounds = run.sounds();
    EXPECT_EQ(static_cast<int>(std::count(sounds.begin(), sounds.end(), "key")), c.clicks);
    EXPECT_EQ(sounds.size(), static_cast<size_t>(c.clicks));
    if (c.more) c.more(run);
}

const std::string kCS2 = "ChangeSelection2", kCS3 = "ChangeSelection3", kCS4 = "ChangeSelection4", kBack = "BackToOne";

INSTANTIATE_TEST_SUITE_P(
    Panel, EdgeCases,
    ::testing::Values(
        // Station orientation: the TS info button hides its panel on any page, with a click.
        EdgeCase{"StationOrientationInfoButtonOnPageOne",
                 0,
                 "call StationOrientationController OnInfoBtnClicked",
                 1,
                 "FOne:PS",
                 {},
                 1},
        // Observation: Enter before Down runs the observation; Bottom keeps its cue, Enter has none.
        EdgeCase{"ObservationEnterBeforeDown",
                 1,
                 "tap FOne\ntap FFour\ntap Enter\nwait 1.1",
                 3,
                 "FOne:UU FFour:UU Bottom:PS",
                 {},
                 3,
                 [](ExerciseApp& run) {
                     EXPECT_FALSE(run.active("SelectionImage"));
                     EXPECT_TRUE(run.active("TSInfoCanvas"));
                     EXPECT_EQ(displayTexts(run.engine()), pageTexts("observation result"));
                 }},
        // Observation: Down again fires the same trigger and leaves the cues as they were.
        EdgeCase{"ObservationDownTwice",
                 1,
                 "tap FOne\ntap FFour\ntap Bottom\ntap Bottom",
                 3,
                 "FOne:UU FFour:UU Bottom:UU Enter:PS",
                 {kCS2, kCS2},
                 4},
        // Observation: the TS info button ends the exercise on any page, without a click.
        EdgeCase{"ObservationInfoButtonOnPageOne",
                 1,
                 "call ObservationController TSInfoCLickListner",
                 0,
                 "FOne:PS",
                 {},
                 0,
                 [](ExerciseApp& run) {
                     EXPECT_FALSE(run.active("TSCanvas"));
                     EXPECT_TRUE(run.active("InfoEnd"));
                     EXPECT_EQ(run.engine().screen().orientation(), Orientation::Portrait);
                 }},
        // Resection: Down acts before the menu; after three early presses the first one on the
        // menu already fires the fourth selection and cues Enter.
        EdgeCase{"ResectionDownBeforeTheMenu",
                 2,
                 "tap Bottom\ntap Bottom\ntap Bottom",
                 1,
                 "FOne:PS Bottom:UU Enter:PS",
                 {kCS2, kCS3, kCS4},
                 3},
        EdgeCase{"ResectionEarlyDownThenMenu",
                 2,
                 "tap Bottom\ntap Bottom\ntap Bottom\ntap FOne\ntap Function\ntap FOne\ntap Bottom",
                 4,
                 "FOne:UU Bottom:UU Function:UU Enter:PS",
                 {kCS2, kCS3, kCS4, kCS4},
                 7,
                 [](ExerciseApp& run) { EXPECT_EQ(dynamic_cast<ResectionTS&>(run.controller()).downclick, 2); }},
        // Resection: Enter on the menu without Down; only Enter's highlighted colour is cued.
        EdgeCase{"ResectionEnterWithoutDown",
                 2,
                 "tap FOne\ntap Function\ntap FOne\ntap Enter",
                 5,
                 "FOne:UU Bottom:PS Function:UU Enter:SP",
                 {kBack},
                 4,
                 [](ExerciseApp& run) { EXPECT_EQ(displayTexts(run.engine()), pageTexts("resection menu")); }},
        // Resection: TS info presses after the fifth only hide the TS info panel again.
        EdgeCase{"ResectionInfoButtonAfterTheFifth",
                 2,
                 "call ResectionController TSInfoCLickListner\ncall ResectionController TSInfoCLickListner\n"
                 "call ResectionController TSInfoCLickListner\ncall ResectionController TSInfoCLickListner\n"
                 "call ResectionController TSInfoCLickListner\ncall ResectionController TSInfoCLickListner",
                 1,
                 "FOne:PS",
                 {},
                 0,
                 [](ExerciseApp& run) {
                     EXPECT_EQ(dynamic_cast<ResectionTS&>(run.controller()).buttonClicks, 4);
                     EXPECT_FALSE(run.active("TSInfoCanvas"));
                 }},
        // Setting out: Down works on every page, the same step each time.
        EdgeCase{
            "SettingOutDownOnPageOne", 3, "tap Bottom\ntap Bottom", 1, "FOne:PS Bottom:UU Enter:PS", {kCS2, kCS2}, 2},
        // Setting out: Enter on the menu without Down.
        EdgeCase{"SettingOutEnterWithoutDown",
                 3,
                 "tap FOne\ntap Function\ntap Function\ntap FFour\ntap Enter",
                 6,
                 "FOne:UU FTwo:PS FFour:UU Bottom:PP Function:UU Enter:UU",
                 {},
                 5,
                 [](ExerciseApp& run) {
                     EXPECT_EQ(displayTexts(run.engine()), pageTexts("setting-out main"));
                     EXPECT_FALSE(run.active("SelectionImage"));
                 }},
        // Setting out: after the end the TS info button repeats the end steps; the count stays 3.
        EdgeCase{"SettingOutInfoButtonAfterTheEnd",
                 3,
                 "call SettingOutController TSInfoCLickListner\ncall SettingOutController TSInfoCLickListner\n"
                 "call SettingOutController TSInfoCLickListner\ncall SettingOutController TSInfoCLickListner\n"
                 "call SettingOutController TSInfoCLickListner",
                 1,
                 "FOne:PS",
                 {},
                 0,
                 [](ExerciseApp& run) {
                     EXPECT_EQ(dynamic_cast<SettingOutTS&>(run.controller()).buttonClicks, 3);
                     EXPECT_FALSE(run.active("TSCanvas"));
                     EXPECT_TRUE(run.active("InfoEnd"));
                     EXPECT_FALSE(run.active("InfoStart"));
                 }},
        // Tilt: the first TS info press opens the levelling whatever the page.
        EdgeCase{"TiltInfoButtonOnPageOne",
                 4,
                 "call TiltController TSInfoCLickListner\nframes 2",
                 1,
                 "FOne:PS",
                 {},
                 0,
                 [](ExerciseApp& run) {
                     EXPECT_TRUE(run.active("TiltCanvas"));
                     EXPECT_TRUE(run.active("leftRightBottom"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa::testing
