// The five exercises played as a learner plays them, from the menu back to the menu: the
// introduction, the main button, the sightings and the panel. After every step the display, the
// cued keys, the TS info panel, the selection image, the hint panel, the orientation and the
// scene are as expected; and at every step on the panel each key that the page does not expect
// only clicks (connected keys) or does nothing at all (the others).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "app/driver.h"
#include "panel_support.h"
#include "platform/rendering.h"

namespace survexa::testing {
namespace {

// One step of the learner's path and what the panel shows after it. Actions are script lines;
// "@intro", "@panel" and "@menu" stand for the walkthrough's parts: paging through the
// introduction, the main button presses (with the sight taken by touch) that open the panel, and
// the info button on the closing page.
struct Step {
    const char* action;
    // Null marks the return to the menu: then only the scene name is checked, the other fields are
    // not read and no keys are probed.
    const char* page;          // display page name, see panel_support.h
    // The first letter after the colon is the key's normal colour and the second its highlighted
    // one, so "FOne:PS" has only the normal colour of FOne cued. The string lists the whole set of
    // changed keys, so a cue left on the wrong key fails the step too.
    const char* cues;          // keys off their scene colours, "Key:NH"
    const char* info;          // the TS info message when its panel is shown; null when hidden
    // Used as an index into kCells, whose first cell on that row gives the expected height. A Down
    // press that moves the image from row 2 to row 3 is written as 3 on its step.
    int selection;             // display row of the selection image; 0 when hidden
    bool hint;                 // the hint panel shown
    bool panel;                // the instrument panel shown (landscape); otherwise portrait
    bool end = false;          // the information canvas on its closing section
    bool levelling = false;    // the levelling view shown
    const char* picture = "";  // the display picture
};

// One exercise as data: which one it is, how to get through the parts around the panel, and the
// expected result after each step. The steps run in order on a single app, so each one starts from
// the state that the steps before it left.
struct Walk {
    const Exercise* exercise;
    int introPresses;                                        // info button presses to the main button
    // Taken in order, one entry for each "@panel" step, so there must be at least as many entries
    // as such steps. Entries differ because later visits start from another point in the guide and
    // may need a sight first.
    std::vector<std::string> panelVisits;                    // main button presses for each "@panel"
    // Must name each key that changes anything on the page, not just the one the learner should
    // press next. A key left out is tapped by the probe, and any change it makes fails the test
    // and would carry into the steps that follow.
    std::function<std::set<std::string>(int page)> accepts;  // keys with a step on a page
    std::vector<Step> steps;
};
// Found by GoogleTest through the argument type, so a failing case is reported by its exercise
// name instead of a dump of the struct's bytes.
void PrintTo(const Walk& c, std::ostream* os) { *os << c.exercise->name; }

// Looks the exercise up by its text and returns a reference to the entry itself. Walk keeps the
// address, and the final tick check compares addresses, so exercises() has to hand out the same
// lasting list on each call. An unknown name throws rather than yielding a walk without an
// exercise.
const Exercise& exercise(const char* name) {
    for (const auto& e : exercises())
        if (e.name == std::string(name)) return e;
    throw std::logic_error("no exercise " + std::string(name));
}

// Move the prism, turn the instrument, take the sight by touch ("@sight"), open the panel.
const char* const kFirstSight = "tap MainBtn\ntap MainBtn\ntap MainBtn\n@sight\ntap MainBtn";

const char* const kNoCue = "FOne:PS";

// Builds one walk per exercise. Each block first names the cue strings and messages that several
// of its steps share, then lists the steps. A changed cue on a shared string therefore alters the
// expectation of all the steps that use it.
std::vector<Walk> walks() {
    std::vector<Walk> all;
    // ---- station orientation ----
    {
        const char* msg = "This is where you enter your staion coordinates(0,0,0) just press ok and youre done.";
        const char* coords = "FOne:UU FFour:PU Enter:UU";
        // Each expected key moves one page on: FOne leaves page 1, FFour page 2, Enter pages 3 and
        // 4. On page 5 the TS info button only hides its message, and it is the second FFour that
        // closes the exercise. No sight is needed, so the single panel visit is one main button
        // press.
        all.push_back(
            {&exercise("StationOrientation"),
             2,
             {"tap MainBtn"},
             [](int page) -> std::set<std::string> {
                 switch (page) {
                     case 1: return {"FOne"};
                     case 2:
                     case 5: return {"FFour"};
                     case 3:
                     case 4: return {"Enter"};
                     default: return {};
                 }
             },
             {
                 {"", "start", kNoCue, nullptr, 0, true, false},
                 {"@intro", "start", kNoCue, nullptr, 0, true, false},
                 {"@panel", "start", kNoCue, nullptr, 0, true, true},
                 {"tap FOne", "measurement", "FOne:UU FFour:PS", nullptr, 0, false, true},
                 {"tap FFour", "coordinate menu", "FOne:UU FFour:UU Enter:PP", nullptr, 2, false, true},
                 {"tap Enter", "station orientation menu", "FOne:UU FFour:UU Enter:PP", nullptr, 2, false, true},
                 {"tap Enter", "station coordinates", coords, msg, 0, false, true},
                 {"tap TSInfoBtn", "station coordinates", coords, nullptr, 0, false, true},
                 {"tap FFour", "station coordinates", coords, nullptr, 0, false, false, true},
                 {"@menu", nullptr, nullptr, nullptr, 0, false, false},
             }});
    }
    // ---- observation ----
    {
        // Holds from the Down press to the end: neither Enter nor the result that follows changes
        // a cue, so Enter still shows as cued on the closing step.
        const char* down = "FOne:UU FFour:UU Bottom:UU Enter:PS";
        // The result is not there right after Enter: the display first reads "measuring", and the
        // step that waits a second sees the coordinates. Here the TS info button both hides the
        // message and ends the exercise, unlike in station orientation, where a key press does
        // that.
        all.push_back({&exercise("Observation"),
                       3,
                       {kFirstSight},
                       [](int page) -> std::set<std::string> {
                           switch (page) {
                               case 1: return {"FOne"};
                               case 2: return {"FFour"};
                               // Both keys act on this page whether or not Down was pressed first,
                               // so neither may be probed. Enter would start the measurement ahead
                               // of its step, and a repeated Down would fire the selection trigger
                               // again.
                               case 3: return {"Bottom", "Enter"};
                               default: return {};
                           }
                       },
                       {
                           {"", "start", kNoCue, nullptr, 0, true, false},
                           {"@intro", "start", kNoCue, nullptr, 0, true, false},
                           {"@panel", "start", kNoCue, nullptr, 0, true, true},
                           {"tap FOne", "measurement", "FOne:UU FFour:PS", nullptr, 0, false, true},
                           {"tap FFour", "coordinate menu", "FOne:UU FFour:UU Bottom:PS", nullptr, 2, false, true},
                           {"tap Bottom", "coordinate menu", down, nullptr, 3, false, true},
                           {"tap Enter", "measuring", down, nullptr, 0, false, true},
                           {"wait 1", "observation result", down,
                            "These are the coordinates of the target point. Press OK to Go Back", 0, false, true},
                           {"tap TSInfoBtn", "observation result", down, nullptr, 0, false, false, true},
                           {"@menu", nullptr, nullptr, nullptr, 0, false, false},
                       }});
    }
    // ---- resection ----
    {
        // From the first point on, the cue stays on FFour through to the close, including the
        // times the panel is shut for a sight and opened again.
        const char* f4 = "FOne:UU FFour:PP Bottom:UU Function:UU Enter:UU";
        // The panel is opened three times: once straight from the main button, then once after
        // each of the two sights. Hiding the "sight" messages closes the panel and turns the
        // screen to portrait, while hiding the coordinate messages leaves it open. Display and
        // cues must survive the closing, so the "@panel" steps repeat the page and cues of the
        // step before.
        all.push_back(
            {&exercise("Resection"),
             3,
             {"tap MainBtn", kFirstSight, kFirstSight},
             [](int page) -> std::set<std::string> {
                 std::set<std::string> keys{"Bottom"};  // Down acts on every page
                 if (page == 1 || page == 3) keys.insert("FOne");
                 if (page == 2) keys.insert("Function");
                 // Page 4 is the menu and page 5 the resection menu. On page 4 three Down presses
                 // take the selection from row 2 to row 5, and only the third cues Enter, yet
                 // Enter counts as accepted there throughout because it also works without Down.
                 if (page == 4 || page == 5) keys.insert("Enter");
                 if (page >= 6) keys.insert("FFour");
                 return keys;
             },
             {
                 {"", "start", kNoCue, nullptr, 0, true, false},
                 {"@intro", "start", kNoCue, nullptr, 0, true, false},
                 {"@panel", "start", kNoCue, nullptr, 0, true, true},
                 {"tap FOne", "measurement", "FOne:UU Function:PS", nullptr, 0, false, true},
                 {"tap Function", "measurement P2", "FOne:PU Function:UU", nullptr, 0, false, true},
                 {"tap FOne", "menu", "FOne:UU Bottom:PS Function:UU", nullptr, 2, false, true},
                 {"tap Bottom", "menu", "FOne:UU Bottom:UP Function:UU", nullptr, 3, false, true},
                 {"tap Bottom", "menu", "FOne:UU Bottom:UP Function:UU", nullptr, 4, false, true},
                 {"tap Bottom", "menu", "FOne:UU Bottom:UU Function:UU Enter:PS", nullptr, 5, false, true},
                 {"tap Enter", "resection menu", "FOne:UU Bottom:UU Function:UU Enter:PP", nullptr, 2, false, true},
                 {"tap Enter", "first point", f4, "Lets sight the first point", 0, false, true},
                 {"tap TSInfoBtn", "first point", f4, nullptr, 0, false, false},
                 {"@panel", "first point", f4, nullptr, 0, false, true},
                 {"tap FFour", "first point measured", f4, nullptr, 0, false, true},
                 {"tap FFour", "first point coordinates", f4,
                  "This is where you would enter the coordinates of your first bench mark.", 0, false, true},
                 {"tap TSInfoBtn", "first point coordinates", f4, nullptr, 0, false, true},
                 {"tap FFour", "second point", f4, "Lets Sight the second point.", 0, false, true},
                 {"tap TSInfoBtn", "second point", f4, nullptr, 0, false, false},
                 {"@panel", "second point", f4, nullptr, 0, false, true},
                 {"tap FFour", "second point measured", f4, nullptr, 0, false, true},
                 {"tap FFour", "second point coordinates", f4,
                  "This is where you would enter the coordinates of your second bench mark.", 0, false, true},
                 {"tap TSInfoBtn", "second point coordinates", f4, nullptr, 0, false, true},
                 {"tap FFour", "station", f4, "Congratulations these are the coordinates of our total station", 0,
                  false, true},
                 {"tap TSInfoBtn", "station", f4, nullptr, 0, false, true},
                 {"tap FFour", "set azimuth", f4, nullptr, 0, false, true},
                 {"tap FFour", "set azimuth", f4, nullptr, 0, false, false, true},
                 {"@menu", nullptr, nullptr, nullptr, 0, false, false},
             }});
    }
    // ---- setting out ----
    {
        const char* f1 = "FOne:PP FTwo:UU FFour:UU Bottom:UU Function:UU Enter:UU";
        // The second sight takes two main button presses before it where the first takes three, so
        // it has its own script instead of kFirstSight. The pages run from 1 to 11: FOne, Function
        // twice, FFour, Enter, FTwo, FFour, FTwo, then FOne for each of the two observations,
        // which bring the distance from -23.45m over +3.45m to 0m.
        all.push_back(
            {&exercise("SettingOut"),
             5,
             {"tap MainBtn", kFirstSight, "tap MainBtn\ntap MainBtn\n@sight\ntap MainBtn"},
             [](int page) -> std::set<std::string> {
                 std::set<std::string> keys{"Bottom"};  // Down acts on every page
                 if (page == 1 || page == 9 || page == 10) keys.insert("FOne");
                 if (page == 2 || page == 3) keys.insert("Function");
                 if (page == 4 || page == 7) keys.insert("FFour");
                 if (page == 5) keys.insert("Enter");
                 if (page == 6 || page == 8) keys.insert("FTwo");
                 return keys;
             },
             {
                 {"", "start", kNoCue, nullptr, 0, true, false},
                 {"@intro", "start", kNoCue, nullptr, 0, true, false},
                 {"@panel", "start", kNoCue, nullptr, 0, true, true},
                 {"tap FOne", "measurement", "FOne:UU Function:PS", nullptr, 0, false, true},
                 {"tap Function", "measurement P2", "FOne:UU Function:PP", nullptr, 0, false, true},
                 {"tap Function", "measurement P3", "FOne:UU FFour:PS Function:UU", nullptr, 0, false, true},
                 {"tap FFour", "setting-out menu", "FOne:UU FFour:UU Bottom:PP Function:UU", nullptr, 2, false, true},
                 {"tap Bottom", "setting-out menu", "FOne:UU FFour:UU Bottom:UU Function:UU Enter:PS", nullptr, 3,
                  false, true},
                 {"tap Enter", "setting-out main", "FOne:UU FTwo:PS FFour:UU Bottom:UU Function:UU Enter:UU", nullptr,
                  0, false, true},
                 {"tap FTwo", "setting-out coordinates", "FOne:UU FTwo:UU FFour:PU Bottom:UU Function:UU Enter:UU",
                  "This is where you would enter coordinates of the point you want to find out", 0, false, true},
                 {"tap TSInfoBtn", "setting-out coordinates", "FOne:UU FTwo:UU FFour:PU Bottom:UU Function:UU Enter:UU",
                  nullptr, 0, false, true},
                 {"tap FFour", "setting-out differences", "FOne:UU FTwo:PU FFour:UU Bottom:UU Function:UU Enter:UU",
                  nullptr, 0, false, true},
                 {"tap FTwo", "distance -23.45m", f1,
                  "Your point is 45 degrees and 23.45m away from you, lets take an observation", 0, false, true},
                 {"tap TSInfoBtn", "distance -23.45m", f1, nullptr, 0, false, false},
                 {"@panel", "distance -23.45m", f1, nullptr, 0, false, true},
                 {"tap FOne", "distance +3.45m", f1,
                  "Move the prism 3.45m towards you(- means away + means towards you)", 0, false, true},
                 {"tap TSInfoBtn", "distance +3.45m", f1, nullptr, 0, false, false},
                 {"@panel", "distance +3.45m", f1, nullptr, 0, false, true},
                 {"tap FOne", "distance 0m", f1, "Congratulations you are right on the point", 0, false, true},
                 {"tap TSInfoBtn", "distance 0m", f1, nullptr, 0, false, false, true},
                 {"@menu", nullptr, nullptr, nullptr, 0, false, false},
             }});
    }
    // ---- tilt ----
    {
        const char* none = "FOne:UU FTwo:UU Function:UU";
        const char* levelled = "Good Job now our total station is perfectly levelled.";
        // The keys matter only up to page 3; after FTwo the work is done with the TS info button
        // and by touch. That button first opens the levelling view, then closes it with the
        // message still up, and on the next press ends the exercise. The display picture changes
        // to "tilt_levelled" when the view closes, not at the moment the levelling succeeds.
        all.push_back(
            {&exercise("Tilt"),
             5,
             {"tap MainBtn"},
             [](int page) -> std::set<std::string> {
                 switch (page) {
                     case 1: return {"FOne"};
                     case 2: return {"Function"};
                     case 3: return {"FTwo"};
                     default: return {};
                 }
             },
             {
                 {"", "start", kNoCue, nullptr, 0, true, false},
                 {"@intro", "start", kNoCue, nullptr, 0, true, false},
                 {"@panel", "start", kNoCue, nullptr, 0, true, true},
                 {"tap FOne", "measurement", "FOne:UU Function:PS", nullptr, 0, false, true},
                 {"tap Function", "measurement P2", "FOne:UU FTwo:PS Function:UU", nullptr, 0, false, true},
                 {"tap FTwo", "empty", none, "Now you will use the levelling screw to get the bubble in the middle.", 0,
                  false, true, false, false, "tilt_display"},
                 {"tap TSInfoBtn", "empty", none, nullptr, 0, false, true, false, true, "tilt_display"},
                 // A resting finger levels the first stage, the turn takes 3 seconds, the third screw
                 // levels the second.
                 {"touch 480 60\ndrag 0 0 200\nrelease\nwait 3.2\ntouch 480 60\ndrag 0 0 420\nrelease", "empty", none,
                  levelled, 0, false, true, false, true, "tilt_display"},
                 {"tap TSInfoBtn", "empty", none, levelled, 0, false, true, false, false, "tilt_levelled"},
                 {"tap TSInfoBtn", "empty", none, nullptr, 0, false, false, true, false, "tilt_levelled"},
                 {"@menu", nullptr, nullptr, nullptr, 0, false, false},
             }});
    }
    return all;
}

// Tells whether the guide is highlighting a screw, read from the name of its current material. An
// object without a renderer or a material counts as not glowing, but the object itself has to be
// in the scene.
bool glows(Engine& engine, const char* screw) {
    const MeshRenderer* renderer = engine.find(screw)->get<MeshRenderer>();
    return renderer && renderer->material && renderer->material->name == "Glow";
}

// A sight as the learner takes it: a finger on the telescope view turns the focus screw, the
// crosshair screw and the horizontal motion screw (leftward), then the vertical one (downward),
// each while the guide highlights it.
void takeSight(ExerciseApp& run) {
    Engine& engine = run.engine();
    // The finger stays down until the release below, so both loops are one unbroken touch and the
    // guide moves from screw to screw under it.
    run.run("touch 270 640");
    // Three screws share the leftward drag, so the loop goes on while one of them glows and needs
    // no knowledge of which is active. The glow is read again after each small drag, which stops
    // the turning as soon as the guide moves on. The limit of 600 passes lets a guide that never
    // advances end in a failed check instead of a hang.
    for (int i = 0;
         i < 600 && (glows(engine, "FocusScrew") || glows(engine, "PitchScrew") || glows(engine, "HorizontalTS")); ++i)
        run.run("drag -6 0 1");
    for (int i = 0; i < 600 && glows(engine, "VerticalTS"); ++i) run.run("drag 0 -6 1");
    run.run("release");
    // Catches a vertical loop that ran out of passes with its screw still highlighted. The main
    // button must be back as well, since the script taps it next to open the panel.
    EXPECT_FALSE(glows(engine, "VerticalTS"));
    EXPECT_TRUE(engine.find("MainBtn")->visible());
    // The staff sits in the crosshair.
    const Vec3 staff = engine.find("TSstaff")->transform.localPosition;
    // The sight stops wherever the guide is satisfied, not at an exact value, so the staff is
    // checked against narrow ranges: 0.06 wide in z and 0.05 in y.
    EXPECT_GT(staff.z, -2.41f);
    EXPECT_LT(staff.z, -2.35f);
    EXPECT_GT(staff.y, -52.96f);
    EXPECT_LT(staff.y, -52.91f);
}

// Holds the three parts of a step: act performs it, check compares the screen, and probe tries the
// keys that should do nothing. GoogleTest creates a new fixture for each walk, so the visit count
// starts again at zero.
class ExerciseWalk : public ::testing::TestWithParam<Walk> {
protected:
    void act(ExerciseApp& run, const Walk& walk, const std::string& action) {
        if (action == "@intro") {
            for (int i = 0; i < walk.introPresses; ++i) run.run("tap InfoBtn");
        } else if (action == "@panel") {
            // Moves on to the next visit each time, so the third "@panel" reads entry 2. A walk
            // with more "@panel" steps than entries throws here instead of reading past the end of
            // the list.
            std::istringstream lines(walk.panelVisits.at(static_cast<size_t>(visits++)));
            for (std::string line; std::getline(lines, line);) {
                // "@sight" is not a script command. The drags depend on what glows at the time, so
                // it goes to takeSight while the other lines are run as script.
                if (line == "@sight") takeSight(run);
                else run.run(line);
            }
        } else if (action == "@menu") {
            run.run("tap InfoBtn");
        } else if (!action.empty()) {
            // The empty action of a first step runs no script and only lets the frames below pass,
            // so that step checks the scene as it opened.
            run.run(action);
        }
        run.run("frames 10");  // lets the selection image's move finish
    }

    void check(ExerciseApp& run, const Step& step) {
        Engine& engine = run.engine();
        if (!step.page) {
            EXPECT_EQ(engine.scene()->name(), "StartSceneTS");
            return;
        }
        EXPECT_EQ(displayTexts(engine), pageTexts(step.page));
        EXPECT_EQ(run.cues(), step.cues);
        EXPECT_EQ(run.active("TSInfoCanvas"), step.info != nullptr);
        if (step.info) {
            EXPECT_EQ(run.text("TSInfoText"), step.info);
        }
        EXPECT_EQ(run.active("SelectionImage"), step.selection != 0);
        if (step.selection) {
            // The image is compared with the first text cell of the row, so the expected height
            // follows the scene's layout instead of a number kept here. The comparison holds only
            // once the move has finished, which is why act lets frames pass first.
            const float row = engine.find(kCells[step.selection][0])->transform.localPosition.y;
            EXPECT_NEAR(engine.find("SelectionImage")->transform.localPosition.y, row, 1e-3);
        }
        EXPECT_EQ(run.active("HintPanel"), step.hint);
        EXPECT_EQ(run.active("TSCanvas"), step.panel);
        EXPECT_EQ(engine.screen().orientation(), step.panel ? Orientation::LandscapeLeft : Orientation::Portrait);
        EXPECT_EQ(run.active("TiltCanvas"), step.levelling);
        EXPECT_EQ(engine.find("DisplayPanelImage")->get<Image>()->picture, step.picture);
        // The information canvas is also used for the introduction, so being visible is not
        // enough: its start section must be hidden and its end section shown. The result is
        // compared on each step, which also catches a closing page that appears too early.
        const bool closing = run.active("InfoCanvas") && !run.active("InfoStart") && run.active("InfoEnd");
        EXPECT_EQ(closing, step.end);
        if (step.end) {
            EXPECT_EQ(run.text("HeadingTxt"), "GREAT JOB");
        }
        EXPECT_EQ(engine.scene()->name(), "PracticalSceneTS");
    }

    // Every key the page has no step for: a connected key only clicks, any other does nothing.
    void probe(ExerciseApp& run, const Walk& walk) {
        Engine& engine = run.engine();
        // With the instrument panel hidden or the levelling view open there are no panel keys to
        // try.
        if (!engine.find("TSCanvas")->visible() || engine.find("TiltCanvas")->visible()) return;
        // Read after the step has run, so the keys are judged by the page the panel is on now, not
        // the one the step started from.
        const std::set<std::string> accepted = walk.accepts(run.controller().page);
        for (const char* key : kKeys) {
            if (accepted.count(key)) continue;
            if (!tapPoint(engine, key)) continue;  // under the TS info panel
            SCOPED_TRACE(std::string("probe ") + key);
            // Discards the sounds of the step itself, so that the comparison below hears only the
            // probing tap.
            run.sounds();
            const PanelState before = run.state();
            run.run(std::string("tap ") + key);
            // The probe runs on the same app as the walk and nothing is put back afterwards. An
            // unchanged state is therefore also what lets the next step start where the last one
            // ended.
            EXPECT_EQ(run.state(), before);
            // Compared as strings because the list holds character pointers, and comparing those
            // directly would compare addresses rather than names.
            const bool connected = std::find_if(walk.exercise->connected.begin(), walk.exercise->connected.end(),
                                                [&](const char* k) { return std::string(k) == key; }) !=
                                   walk.exercise->connected.end();
            // A connected key gives exactly one click, so a doubled click fails just as a missing
            // one does. A key that is not connected must stay silent.
            EXPECT_EQ(run.sounds(), connected ? std::vector<std::string>{"key"} : std::vector<std::string>{});
        }
    }

    int visits = 0;
};

// Plays the whole walk on one app. Each step is acted, then checked, then probed; the check comes
// first so that it sees the result of the step alone, before further keys are tapped.
TEST_P(ExerciseWalk, FromTheMenuToTheMenu) {
    const Walk& walk = GetParam();
    ExerciseApp run(*walk.exercise);
    int index = 0;
    for (const Step& step : walk.steps) {
        SCOPED_TRACE("step " + std::to_string(index++) + ": " + (step.action[0] ? step.action : "(scene start)"));
        act(run, walk, step.action);
        check(run, step);
        if (step.page) probe(run, walk);
        // Later steps build on this one, so going on after a failure would only add errors that
        // follow from the first.
        if (::testing::Test::HasFailure()) break;
    }
    // Played to its close, the exercise alone is ticked on the menu.
    if (::testing::Test::HasFailure()) return;
    // The stored text must equal this one name, so a second exercise recorded as finished would
    // fail here as well.
    EXPECT_EQ(run.engine().preferences().getString("FinishedExercises"), walk.exercise->name);
    // Each tick is tested both ways: shown for the exercise just played, hidden for the others.
    // The entries are told apart by address, which works because the walk points into this same
    // list.
    for (const Exercise& other : exercises())
        EXPECT_EQ(run.active((std::string(other.name) + "Tick").c_str()), &other == walk.exercise) << other.name;
}

// The exercise name becomes part of the test name, so names have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Exercises, ExerciseWalk, ::testing::ValuesIn(walks()),
                         [](const auto& info) { return std::string(info.param.exercise->name); });

}  // namespace
}  // namespace survexa::testing
