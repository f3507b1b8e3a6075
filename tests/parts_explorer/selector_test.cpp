// The parts explorer scene: the introduction panel, selection by tapping a part in 3D or its
// chip, the glow and dark materials, and the click sound.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/harness.h"

namespace survexa {
namespace {

using namespace survexa::testing;

// Eight pieces for seven selectable parts, because bubble and bubble2 are selected together.
const char* kParts[] = {"pitchScrew", "focusScrew", "tangentialScrewH", "tangentialScrewV", "bubble",
                        "bubble2",    "level",      "gunSight"};

// Indexed by Selection::description, not in the order of kParts: gunSight is 4, level 5 and
// tangentialScrewV 6. The texts are compared character for character with the body text, so any
// edit here must match the app's wording exactly.
const char* kDescriptions[] = {
    "A knob to adjust the view of the crosshairs to suit an individual's vision",
    "A large knob to adjust the view of an object seen through the eyepiece",
    "A knob to HORIZONTALLY rotate the WHOLE INSTRUMENT in a controlled way(it is basically used to get the target at "
    "the centre of the crosshair)",
    "A spirit level that tells when the totalstation itself is levelled",
    "Used to quickly align the totalstation with a distant object",
    "To quickly and accuratly place the instrument over the survey point, basically it shoots a laser to the ground, "
    "some old total station have an OPTICAL PLUMMET which has a lens with crosshair which allows you to look at the "
    "ground.",
    "A knob to rotate the TELESCOPE VERTICALLY in a controlled way(it is basically used to get the target at the "
    "centre of the crosshair)",
};

// Opens the parts scene from the menu.
constexpr const char* kToParts = "tap OnboardingBtn\ntap PartsBtn\nframes 1\n";

struct Selection {
    const char* tapped;  // the part tapped in 3D
    const char* chip;    // the chip that selects the same part
    const char* title;
    int description;
    // The pieces expected to have the Glow material; every other name in kParts must have
    // MainBlack.
    std::set<std::string> glowing;
};
void PrintTo(const Selection& c, std::ostream* os) { *os << c.tapped; }

// The bubble has two rows with the same expectations, so that tapping either piece is shown to
// light both.
const Selection kSelections[] = {
    {"pitchScrew", "PitchScrewBtn", "CROSSHAIR FOCUS", 0, {"pitchScrew"}},
    {"focusScrew", "FocusScrewBtn", "OPTICAL FOCUS", 1, {"focusScrew"}},
    {"tangentialScrewH", "HTangentialBtn", "HORIZONTAL MOTION SCREW", 2, {"tangentialScrewH"}},
    {"bubble", "BubbleBtn", "BUBBLE LEVEL", 3, {"bubble", "bubble2"}},
    {"bubble2", "BubbleBtn", "BUBBLE LEVEL", 3, {"bubble", "bubble2"}},
    {"gunSight", "GunBtn", "COLLIMATOR", 4, {"gunSight"}},
    {"level", "LevelScrewBtn", "LASER PLUMMET", 5, {"level"}},
    {"tangentialScrewV", "VTangentialBtn", "VERTICAL MOTION SCREW", 6, {"tangentialScrewV"}},
};

// Checks a snapshot taken right after one selection; how names the route, so a failure tells the
// 3D tap from the chip.
void expectSelected(const Json& s, const Selection& sel, const std::string& how) {
    const Json& o = s["objects"];
    EXPECT_EQ(o["TitleText"]["text"], sel.title) << how;
    EXPECT_EQ(o["BodyText"]["text"], kDescriptions[sel.description]) << how;
    for (const char* part : kParts)
        EXPECT_EQ(o[part]["material"], sel.glowing.count(part) ? "Glow" : "MainBlack") << how << ": " << part;
    // The whole list is compared, so a second click or any other sound since the previous dump
    // fails too.
    EXPECT_EQ(s["sounds"], Json::array({"select"})) << how;
    // Exactly the chip of the selected part stands out.
    const Json accent = o[sel.chip]["color"];
    // The accent is read from the selected chip itself, so no colour value is fixed here. The
    // count includes that chip, hence 1 is the least possible; if all the chips looked alike it
    // would be 7.
    int marked = 0;
    for (const char* chip :
         {"PitchScrewBtn", "FocusScrewBtn", "HTangentialBtn", "VTangentialBtn", "BubbleBtn", "GunBtn", "LevelScrewBtn"})
        marked += o[chip]["color"] == accent;
    EXPECT_EQ(marked, 1) << how;
}

class SelectionTest : public ::testing::TestWithParam<Selection> {};

TEST_P(SelectionTest, TappingThePartOrItsChipShowsItAndMakesOnlyItsPiecesGlow) {
    const Selection& sel = GetParam();
    TempDir dir;
    App app(dir.file("prefs.json"));
    ASSERT_TRUE(app.run(std::string(kToParts) + "tap IntroSkipBtn\ndump"));
    app.lastSnapshot();
    // Another part first, so that the selection has something to change.
    const char* other = std::string(sel.tapped) == "gunSight" ? "level" : "gunSight";
    // The dump between the taps takes up the first tap's sound, leaving a single "select" for the
    // selection under test.
    Json s = app.state(std::string("tap ") + other + "\ndump\ntap " + sel.tapped);
    ASSERT_FALSE(s.contains("error")) << s["error"];
    expectSelected(s, sel, std::string("tap ") + sel.tapped);

    // Selects the other part again first; otherwise the chip would be tapped with its part already
    // selected, and a chip that did nothing would pass.
    s = app.state(std::string("tap ") + other + "\ndump\ntap " + sel.chip);
    ASSERT_FALSE(s.contains("error")) << s["error"];
    expectSelected(s, sel, std::string("tap ") + sel.chip);
}

// Named by the tapped piece because test names must be unique: the two bubble rows share their
// chip and title.
INSTANTIATE_TEST_SUITE_P(Parts, SelectionTest, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.tapped); });

// The start state matches the first row of kSelections in title, text and glowing piece, though
// nothing has been tapped in the scene except the button that closes the introduction.
TEST(PartsExplorer, EntrySelectsTheCrosshairFocusKnobWithoutASound) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    Json s = app.state(std::string(kToParts) + "dump\ntap IntroSkipBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    const Json& o = s["objects"];
    EXPECT_EQ(o["TitleText"]["text"], "CROSSHAIR FOCUS");
    EXPECT_EQ(o["BodyText"]["text"], kDescriptions[0]);
    EXPECT_EQ(o["pitchScrew"]["material"], "Glow");
    for (const char* dark : {"focusScrew", "tangentialScrewH", "bubble", "gunSight", "level"})
        EXPECT_EQ(o[dark]["material"], "MainBlack") << dark;
    // The second bubble piece keeps the scene's material until the first selection.
    EXPECT_EQ(o["bubble2"]["material"], "Metal");
    // Only the introduction's page sound: the start selection is silent.
    EXPECT_EQ(s["sounds"], Json::array({"page"}));
}

TEST(PartsExplorer, SelectingTheSamePartTwiceClicksTwiceAndChangesNothingMore) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    ASSERT_TRUE(app.run(std::string(kToParts) + "tap IntroSkipBtn\ntap bubble\ndump"));
    // Kept as a copy to compare with after the second tap. The dump before it has already taken up
    // the first click, so the next snapshot holds one "select", not two.
    Json once = app.lastSnapshot();
    Json twice = app.state("tap bubble");
    EXPECT_EQ(twice["sounds"], Json::array({"select"}));
    // Compares with the first snapshot rather than with fixed names, so the check covers all eight
    // pieces whatever their materials are.
    for (const char* part : kParts) EXPECT_EQ(twice["objects"][part]["material"], once["objects"][part]["material"]);
    EXPECT_EQ(twice["objects"]["TitleText"]["text"], "BUBBLE LEVEL");
}

TEST(PartsExplorer, BackButtonReturnsToTheMenu) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    // The introduction is not skipped here, so the button has to work while that panel has not
    // been dismissed. One more frame runs before the scene name is read.
    Json s = app.state(std::string(kToParts) + "tap BackBtn\nframes 1");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_EQ(s["scene"], "StartSceneTS");
}

}  // namespace
}  // namespace survexa
