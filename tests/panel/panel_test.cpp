// The panel model shared by the five exercises: the set-up, the key click, unconnected keys, the
// colour steps and the display pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "panel/observation.h"
#include "panel/panel_model.h"
#include "panel_support.h"

namespace survexa::testing {
namespace {

class EachExercise : public ::testing::TestWithParam<Exercise> {};

std::string exerciseName(const ::testing::TestParamInfo<Exercise>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Panel, EachExercise, ::testing::ValuesIn(exercises()), exerciseName);

TEST_P(EachExercise, SetUpWritesTheStartPageAndCuesF1) {
    ExerciseApp run(GetParam());
    const std::map<std::string, std::string> firstMessage{
        {"StationOrientation", "This is where you enter your staion coordinates(0,0,0) just press ok and youre done."},
        {"Observation", "These are the coordinates of the target point. Press OK to Go Back"},
        {"Resection", "Lets sight the first point"},
        {"SettingOut", "This is where you would enter coordinates of the point you want to find out"},
        {"Tilt", "Lets sight the first point"},
    };
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("start"));
    EXPECT_EQ(run.controller().page, 1);
    EXPECT_EQ(run.cues(), "FOne:PS");
    EXPECT_EQ(run.text("TSInfoText"), firstMessage.at(GetParam().name));
    EXPECT_TRUE(run.active("HintPanel"));
    EXPECT_FALSE(run.active("SelectionImage"));
    EXPECT_FALSE(run.active("TSInfoCanvas"));
    EXPECT_FALSE(run.active("TSCanvas"));
    // The plain colour is parsed from "#292424"; the cue colour is fixed.
    EXPECT_TRUE(near(run.controller().unpressedColor, kUnpressed, 1e-6f));
    EXPECT_EQ(run.controller().pressColor, kPress);
    // Exactly one controller drives the panel.
    int shown = 0;
    for (const auto& other : exercises()) shown += run.active(other.controller) ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_P(EachExercise, KeysWithoutAStepOnlyClickAndUnconnectedKeysDoNothing) {
    const Exercise& exercise = GetParam();
    ExerciseApp run(exercise);
    run.openPanel();
    run.sounds();
    const bool downActsEverywhere = exercise.name == std::string("Resection") ||
                                    exercise.name == std::string("SettingOut");
    for (const char* key : kKeys) {
        const bool connected = std::find_if(exercise.connected.begin(), exercise.connected.end(), [&](const char* k) {
                                   return std::string(k) == key;
                               }) != exercise.connected.end();
        if (key == std::string("FOne") || (downActsEverywhere && key == std::string("Bottom"))) continue;
        SCOPED_TRACE(key);
        const PanelState before = run.state();
        run.run(std::string("tap ") + key);
        EXPECT_EQ(run.state(), before);
        EXPECT_EQ(run.sounds(), connected ? std::vector<std::string>{"key"} : std::vector<std::string>{});
    }
}

// After station orientation and observation the controller stays at page 0, where every key
// only clicks if the panel is shown again.
TEST(AfterTheEnd, EveryKeyOnlyClicks) {
    struct Case {
        const Exercise* exercise;
        const char* path;
    };
    const Case cases[] = {
        // F4 on the last page ends the exercise without closing the TS info panel first.
        {&exercises()[0], "tap FOne\ntap FFour\ntap Enter\ntap Enter\ntap FFour"},
        {&exercises()[1], "tap FOne\ntap FFour\ntap Bottom\ntap Enter\nwait 1.1\ntap TSInfoBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exercise->name);
        ExerciseApp run(*c.exercise);
        run.openPanel();
        run.run(c.path);
        EXPECT_EQ(run.controller().page, 0);
        EXPECT_FALSE(run.active("TSCanvas"));
        EXPECT_TRUE(run.active("InfoEnd"));
        EXPECT_EQ(run.engine().screen().orientation(), Orientation::Portrait);
        // Station orientation leaves the TS info panel as it was; observation hides it.
        EXPECT_EQ(run.active("TSInfoCanvas"), c.exercise == &exercises()[0]);
        run.engine().find("TSInfoCanvas")->setActive(false);
        run.openPanel();
        run.sounds();
        for (const char* key : c.exercise->connected) {
            SCOPED_TRACE(key);
            const PanelState before = run.state();
            run.run(std::string("tap ") + key);
            EXPECT_EQ(run.state(), before);
            EXPECT_EQ(run.sounds(), std::vector<std::string>{"key"});
        }
    }
}

// ---- colour steps ----

class ColourSteps : public InstrumentPanelController {
public:
    using InstrumentPanelController::assign;
    using InstrumentPanelController::clearCue;
    using InstrumentPanelController::cue;
    using InstrumentPanelController::cueBoth;
    using InstrumentPanelController::cueHighlighted;
    using InstrumentPanelController::setColours;
};

TEST(ColourSteps, EditOnlyTheNormalAndHighlightedColours) {
    using Step = void (ColourSteps::*)(Button*, ColorBlock&);
    struct Case {
        const char* name;
        Step step;
        char normal, highlighted;  // P cue colour, U plain colour, S the key's own
    };
    const Case cases[] = {
        {"cue", &ColourSteps::cue, 'P', 'S'},
        {"cue both", &ColourSteps::cueBoth, 'P', 'P'},
        {"cue highlighted", &ColourSteps::cueHighlighted, 'S', 'P'},
        {"clear", &ColourSteps::clearCue, 'U', 'U'},
    };
    Object host("Controller", nullptr);
    auto& steps = host.add<ColourSteps>();
    steps.setColours();
    ColorBlock scene;
    scene.normalColor = {0.1f, 0.2f, 0.3f, 1};
    scene.highlightedColor = {0.4f, 0.5f, 0.6f, 1};
    scene.pressedColor = {0.7f, 0.7f, 0.7f, 1};
    scene.selectedColor = {0.2f, 0.9f, 0.2f, 1};
    scene.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    scene.colorMultiplier = 1.5f;
    scene.fadeDuration = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button key;
        key.colors = scene;
        ColorBlock saved = scene;
        (steps.*c.step)(&key, saved);
        EXPECT_EQ(key.colors, saved);
        EXPECT_EQ(colourLetter(key.colors.normalColor, scene.normalColor), c.normal);
        EXPECT_EQ(colourLetter(key.colors.highlightedColor, scene.highlightedColor), c.highlighted);
        EXPECT_EQ(key.colors.pressedColor, scene.pressedColor);
        EXPECT_EQ(key.colors.selectedColor, scene.selectedColor);
        EXPECT_EQ(key.colors.disabledColor, scene.disabledColor);
        EXPECT_EQ(key.colors.colorMultiplier, scene.colorMultiplier);
        EXPECT_EQ(key.colors.fadeDuration, scene.fadeDuration);
        // The same step again gives the same colours, and so does assigning the saved block.
        const ColorBlock once = key.colors;
        (steps.*c.step)(&key, saved);
        EXPECT_EQ(key.colors, once);
        key.colors = scene;
        ColourSteps::assign(&key, saved);
        EXPECT_EQ(key.colors, once);
    }
}

// ---- display pages ----

TEST(DisplayPages, APageWriterReplacesEveryCellAndChangesNothingElse) {
    ExerciseApp run(exercises()[2]);  // resection, with the most pages
    run.openPanel();
    run.run("call ResectionController FirstPoint");
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("first point coordinates"));
    PanelState before = run.state();
    run.run("call ResectionController OnOkPressed");
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("set azimuth"));
    PanelState after = run.state();
    after.texts = before.texts;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(run.sounds().empty());
}

// ---- the observation's one-second routine ----

TEST(ObservationRoutine, EachEnterWritesTheResultOneSecondLater) {
    ExerciseApp run(exercises()[1]);
    run.openPanel();
    run.run("tap FOne\ntap FFour\ntap Bottom");
    run.run("tap Enter");  // the click lands in the second frame of the tap
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("measuring"));
    EXPECT_FALSE(run.active("SelectionImage"));
    run.run("wait 0.5\ntap Enter");
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("measuring"));
    EXPECT_FALSE(run.active("TSInfoCanvas"));
    // The first run ends one second after its press: the result and the TS info panel.
    run.run("wait 0.5");
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("observation result"));
    EXPECT_TRUE(run.active("TSInfoCanvas"));
    // The second run writes its result page one second after its own press.
    run.engine().find("MainOne")->get<Text>()->setText("marker");
    run.run("wait 0.45");
    EXPECT_EQ(run.text("MainOne"), "marker");
    run.run("wait 0.1");
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("observation result"));
    EXPECT_EQ(run.controller().page, 3);
    EXPECT_EQ(run.cues(), "FOne:UU FFour:UU Bottom:UU Enter:PS");
}

}  // namespace
}  // namespace survexa::testing
