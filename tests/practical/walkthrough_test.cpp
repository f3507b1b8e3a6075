// The info button's pages, the closing step, the skip control and the way out of the scene,
// for all five exercises, through the real scenes.
#include <gtest/gtest.h>

#include "practical/button_clicks.h"
#include "practical_support.h"

namespace survexa::testing {
namespace {

// Drives each exercise's introduction by tapping its controls through short scripts and compares
// the snapshots that come back. Rows of kWalks feed two parameterised tests, one paging to the
// main button and one checking that skipping ends the same way; the PageCase and LeaveCase tables
// are looped over inside their own tests. A case opens its own ExerciseRun, so presses are counted
// from the opening view and runs do not overlap. The last two tests leave by the back button and
// load the practical scene with no exercise chosen.
struct WalkCase {
    const char* name;
    const char* button;
    int presses;              // info button presses that reach the main button
    const char* firstLabel;   // the info button's label after the first press
    const char* closingText;  // BodyTxtOne on the closing section
    const char* mainLabel;    // the main button's label
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// Texts are compared whole, so spelling, punctuation and spaces, such as the one that ends the
// Resection text, must match the scene's exactly.
const WalkCase kWalks[] = {
    {"StationOrientation", "StationOrientationBtn", 2, "NEXT",
     "Now that we know the coordinates of our total station we can use it to find out the coordintes of any other "
     "point on the site",
     "TS PANEL"},
    {"Observation", "ObservationBtn", 3, "NEXT",
     "Now that we know how to calculate the coordinates of any point on the site, we can use our total station to "
     "set up some temporary bench marks which we will use later for resection",
     "MOVE PRISM"},
    {"Resection", "ResectionBtn", 3, "NEXT",
     "Now that you know how to use resection in a total station all that is left for you to learn is how to find a "
     "point with known coordinates on the site ",
     "TS PANEL"},
    {"SettingOut", "SettingOutBtn", 5, "PERFORM PRACTICAL",
     "Congratulations, now you know all the basic functions of the total station. Practice these functions again "
     "and agian in order to be good at these",
     "TS PANEL"},
    {"Tilt", "TiltBtn", 5, "NEXT",
     "Congratulations, now that the instrument is perfctly levelled we can start learning the basic four features "
     "of the total station.",
     "TS PANEL"},
};

class Walkthrough : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walkthrough, InfoButtonPagesToTheMainButton) {
    const WalkCase& c = GetParam();
    ExerciseRun run(c.button);
    Json s = run.state();
    EXPECT_EQ(s["prefs"]["FIRSTTIME"], "NO");
    EXPECT_EQ(obj(s, "ViewPortCamera")["depth"], -1);
    EXPECT_FALSE(shown(s, "Canvas"));
    // Stops one press short: for Observation, with presses 3, the body checks presses 1 and 2, and
    // the tap after the loop is the third, which swaps the overlay for the main canvas.
    for (int press = 1; press < c.presses; ++press) {
        s = run.state("tap InfoBtn");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        EXPECT_TRUE(shown(s, "InfoStart")) << "press " << press;
        EXPECT_FALSE(shown(s, "Canvas")) << "press " << press;
        // The label holds for every page before the last press, not just the first: SettingOut
        // expects PERFORM PRACTICAL after presses 1 to 4.
        EXPECT_EQ(text(s, "InfoBtnTxt"), c.firstLabel) << "press " << press;
    }
    s = run.state("tap InfoBtn");
    EXPECT_FALSE(shown(s, "InfoCanvas"));
    EXPECT_TRUE(shown(s, "Canvas"));
    EXPECT_TRUE(shown(s, "MainBtn"));
    EXPECT_EQ(text(s, "MainBtnText"), c.mainLabel);
    // The overlay is already hidden here, yet its button, heading and body must hold the closing
    // section's content, ready for when the exercise brings the overlay back.
    EXPECT_EQ(text(s, "InfoBtnTxt"), "CLOSE");
    EXPECT_EQ(text(s, "HeadingTxt"), "GREAT JOB");
    EXPECT_EQ(text(s, "BodyTxtOne"), c.closingText);
    EXPECT_EQ(text(s, "BodyTxtTwo"), "");
    EXPECT_EQ(s["scene"], "PracticalSceneTS");
}

TEST_P(Walkthrough, SkipFromTheFirstPageEndsAsPagingDoes) {
    const WalkCase& c = GetParam();
    std::string presses;
    for (int i = 0; i < c.presses; ++i) presses += "tap InfoBtn\n";
    // One app at a time: the exercise selection is one object per process.
    Json a = ExerciseRun(c.button).state(presses);
    // Each ExerciseRun is a temporary that dies at the end of its statement, so the first app is
    // gone before this one starts; giving the first a name would keep both alive at once.
    Json b = ExerciseRun(c.button).state("tap SkipBtn");
    for (const char* name : {"HeadingTxt", "BodyTxtOne", "BodyTxtTwo", "InfoBtnTxt", "MainBtnText"})
        EXPECT_EQ(text(a, name), text(b, name)) << name;
    for (const char* name : {"InfoCanvas", "Canvas", "MainBtn", "TSCanvas"})
        EXPECT_EQ(shown(a, name), shown(b, name)) << name;
}

// The case name becomes the test name's suffix, so each must be unique and made of letters and
// digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Exercises, Walkthrough, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

// The pages themselves: heading, picture and paragraph on the picture section.
struct PageCase {
    const char* button;
    int press;
    const char* heading;
    const char* picture;
    const char* paragraph;
};

TEST(Walkthrough, PicturePagesShowTheirPictureAndParagraph) {
    const PageCase cases[] = {
        {"StationOrientationBtn", 1, "STATION ORIENTATION", "intro_station_orientation",
         "You will use it  at the begining of your project.Once you have more than one temporary bench marks you "
         "will use either station orientation and resection to set up your instrument station"},
        {"ObservationBtn", 1, "OBSERVATION", "intro_observation",
         "Just place the prism at the unknown point and use the Observation function from the total station panel."},
        {"ObservationBtn", 2, "OBSERVATION", "intro_observation_points",
         "You can use this function to find the coordinates of any points visible to the instrument, you will use "
         "this function while ploting Temporary Bench Marks( TBM )"},
        {"ResectionBtn", 1, "RESECTION", "intro_resection_first",
         "Step One: Look at the First point and enter its coordinates in the total station"},
        {"SettingOutBtn", 1, "SETTING OUT", "intro_setting_out",
         "STEP 1: Enter the coordinates of the point you want to plot on the ground"},
        {"SettingOutBtn", 3, "SETTING OUT", "intro_setting_out_distance",
         "Step 3: Now that you know which way your point is, only thing you need to know is how far it is. So place "
         "the Prism approximatly at a distance that the total staion is displaying and take a sight. "},
        {"SettingOutBtn", 4, "SETTING OUT", "intro_setting_out_adjust",
         "Total Staion will give you another distance with a + or - sign in front of it. + means that the point "
         "towards you and - means  the point is away from you. So move the prisim towards or away and take another "
         "sight, repeat this until you are right on top of the point."},
        {"TiltBtn", 1, "TILT", "intro_tilt",
         "Total Station wont work if the tilt of the instrument is more than 3 seconds, it is difficult to level the "
         "instrument to such high precision with just the bubble level on the body of the instrument, the outer "
         "circle has a precison of 6 seconds, and the inner circle which has a precision of 3 seconds."},
        {"TiltBtn", 4, "TILT", "intro_tilt_levelled",
         "Now once you get the bubble to the centre you can use the instrument ot calculate the distance. Now lets "
         "see how you will actually use it in reall life situation"},
    };
    // A new run per case keeps the counts independent: SettingOut press 4 sends four taps from the
    // opening, not one more after the press 3 case.
    for (const PageCase& c : cases) {
        ExerciseRun run(c.button);
        std::string presses;
        for (int i = 0; i < c.press; ++i) presses += "tap InfoBtn\n";
        Json s = run.state(presses);
        SCOPED_TRACE(std::string(c.button) + " press " + std::to_string(c.press));
        EXPECT_EQ(text(s, "HeadingTxtImage"), c.heading);
        EXPECT_EQ(obj(s, "InfoImage")["picture"], c.picture);
        EXPECT_EQ(text(s, "BodyOneTxtImage"), c.paragraph);
    }
}

// The last press of the info button, on the closing section the exercise shows at its end.
struct LeaveCase {
    const char* button;
    const char* rateUs;  // the stored "RATEUS", nullptr: absent
    bool toMenu;         // else the rate-us panel stays in view
};

// Among these rows only setting out can end at the panel: with DONE stored it goes to the menu,
// while LATER counts the same as no value. The other two go to the menu with the key absent.
TEST(Walkthrough, ClosingPressReturnsToTheMenuOrShowsTheRateUsPanel) {
    const LeaveCase cases[] = {
        {"ObservationBtn", nullptr, true}, {"TiltBtn", nullptr, true},        {"SettingOutBtn", "DONE", true},
        {"SettingOutBtn", nullptr, false}, {"SettingOutBtn", "LATER", false},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + (c.rateUs ? c.rateUs : "absent"));
        ExerciseRun run(c.button);
        // Skipping leaves the info button on its closing step, labelled CLOSE, so the single tap
        // below is the closing press and does not turn a page.
        run.skipIntroduction();
        Preferences& prefs = run.app.engine().preferences();
        // Set before the tap, since the press decides by the stored value; deleting the key makes
        // absence explicit whatever was stored earlier.
        if (c.rateUs) prefs.setString("RATEUS", c.rateUs);
        else prefs.deleteKey("RATEUS");
        // The exercise's end: the closing section in view.
        run.object("InfoCanvas").setActive(true);
        run.object("InfoStart").setActive(false);
        run.object("InfoEnd").setActive(true);
        // The extra frame lets a scene load requested by the tap finish before the scene name is
        // read.
        Json s = run.state("tap InfoBtn\nframes 1");
        ASSERT_FALSE(s.contains("error")) << s["error"];
        if (c.toMenu) {
            EXPECT_EQ(s["scene"], "StartSceneTS");
        } else {
            EXPECT_EQ(s["scene"], "PracticalSceneTS");
            EXPECT_FALSE(shown(s, "InfoStart"));
            EXPECT_FALSE(shown(s, "InfoEnd"));
            EXPECT_TRUE(shown(s, "RateUsPanel"));
        }
    }
}

TEST(Walkthrough, BackButtonReturnsToTheMenu) {
    ExerciseRun run("ResectionBtn");
    // Resection needs three info presses to reach the main button, so after one the back button is
    // used with the introduction still under way.
    Json s = run.state("tap InfoBtn\ntap BackBtn\nframes 1");
    EXPECT_EQ(s["scene"], "StartSceneTS");
}

}  // namespace
}  // namespace survexa::testing

namespace survexa::testing {
namespace {

// The scene opened without a launch from the menu: no exercise is selected.
TEST(Walkthrough, WithoutAnExerciseTheInfoButtonOnlyHidesTheOverlay) {
    TempDir dir;
    App app(dir.file("prefs.json"));
    app.engine().loadSceneNow("PracticalSceneTS");
    // Canvas is put in view by hand so that the check below can show the info button hiding it;
    // hidden from the start, it would prove nothing.
    app.engine().find("Canvas")->setActive(true);
    Json s = app.state("tap InfoBtn\ntap InfoBtn");
    ASSERT_FALSE(s.contains("error")) << s["error"];
    EXPECT_FALSE(shown(s, "Canvas"));
    EXPECT_TRUE(shown(s, "InfoStart"));
    EXPECT_EQ(text(s, "InfoBtnTxt"), "NEXT");
    // Two taps leave the step at 0 and the label at NEXT: with no exercise chosen, presses do not
    // advance the pages.
    EXPECT_EQ(app.engine().find("Guidance")->get<ButtonClicksTS>()->infoStep(), 0);
    // Only the station-orientation panel opener listens to the main button; it does nothing.
    EXPECT_EQ(app.engine().find("MainBtn")->get<Button>()->listenerCount(), 1);
}

}  // namespace
}  // namespace survexa::testing
