/*
 * Drives the app by script and reads the panel back through named engine objects, so tests can
 * compare what is shown with literal tables. ExerciseApp launches one exercise; its state() goes
 * through capture into a PanelState, which tests compare before and after a press. Expected pages
 * pass from displayPages through splitCells into the flat list of pageTexts, whose order must stay
 * that of displayTexts. Key colours are judged against the scene's own, recorded at launch. The
 * launch leaves the panel closed, so openPanel has to run before keys are tapped.
 */
#pragma once
// Test support for the instrument panel: the exercises' display pages as the learner reads them,
// the cue state of the 13 keys, and a compact capture of everything the panel shows, so that a
// press that changes nothing can be told from one that does.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "panel/panel_model.h"
#include "platform/engine.h"
#include "support/harness.h"

namespace survexa::testing {

// ---- the exercises ----

struct Exercise {
    // Also the suffix of the parameterised test names, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* menuButton;
    const char* controller;              // the object that carries the exercise's controller
    std::vector<const char*> connected;  // keys the exercise connects
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
inline void PrintTo(const Exercise& c, std::ostream* os) { *os << c.name; }

// Tests pick exercises by position, such as [2] for resection and [4] for tilt, so new entries
// belong at the end. The list is static because ExerciseApp keeps a reference to an element and
// some tests compare element addresses.
inline const std::vector<Exercise>& exercises() {
    static const std::vector<Exercise> all{
        {"StationOrientation", "StationOrientationBtn", "StationOrientationController", {"FOne", "FFour", "Enter"}},
        {"Observation", "ObservationBtn", "ObservationController", {"FOne", "FFour", "Enter", "Bottom"}},
        {"Resection", "ResectionBtn", "ResectionController", {"FOne", "FFour", "Bottom", "Enter", "Function"}},
        {"SettingOut",
         "SettingOutBtn",
         "SettingOutController",
         {"FOne", "FFour", "Bottom", "Enter", "Function", "FTwo"}},
        {"Tilt", "TiltBtn", "TiltController", {"FOne", "FTwo", "Function"}},
    };
    return all;
}

// This order is also the order of the keys in cueState's string and in PanelState::keys, so moving
// a name changes the strings that tests expect.
inline const char* const kKeys[] = {"FOne",   "FTwo",      "FThree", "FFour",    "Left",   "Right", "Top",
                                    "Bottom", "BackSpace", "Shift",  "Function", "Escape", "Enter"};

// ---- display pages: six rows "c1|c2|c3|c4" (heading first), then the soft keys "F1|F2|F3|F4" ----

using PageText = std::vector<std::string>;

// Pads a row to four cells, because getline yields nothing for an empty row or for the empty cell
// after a final bar. "N|240" becomes N, 240 and two empty cells; "|||" yields three empty cells
// from the loop and the fourth from the padding. A row with more than four cells is not cut.
inline std::vector<std::string> splitCells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row);
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    while (cells.size() < 4) cells.emplace_back();
    return cells;
}

// Each page needs exactly seven rows, blank ones included: pageTexts does not check the number,
// and a left-out row would shift every later text by four places.
inline const std::map<std::string, PageText>& displayPages() {
    static const std::map<std::string, PageText> pages{
        {"start", {"VER001|||Marlowick", "", "", "No.|xxx xxx xxx", "VER|xxx-xxx", "JOB|JOB1", "MEAS||MEM|CNFG"}},
        {"measurement",
         {"Meas||PC|-30", "||ppm|0", "", "S", "ZA|80 30 15", "HAR|120 10 00||P1", "DIST|SHV|0SET|COORD"}},
        {"measurement P2",
         {"Meas||PC|-30", "||ppm|0", "", "S", "ZA|80 30 15", "HAR|120 10 00||P2", "MENU|TILT|HANG|EDM"}},
        {"measurement P3",
         {"Meas||PC|-30", "||ppm|0", "", "S", "ZA|80 30 15", "HAR|120 10 00||P3", "MLM|OFFSET|REC|S-O"}},
        {"coordinate menu", {"Coord", "", "Stn.Orientation", "Observation", "EDM", "", "|||"}},
        // Station orientation.
        {"station orientation menu", {"Coord", "", "Stn.Coordinate", "Set H angle", "", "", "|||"}},
        {"station coordinates",
         {"Coord/Stn", "N0  :|0.000", "E0  :|0.000", "Z0  :|0.000", "Inst.h.  :|1.3m", "Tgt.h.  :|1.2m",
          "READ|REC|EDIT|OK"}},
        // Observation.
        {"measuring", {"Coord", "Coord PC|-30", "ppm|0", "Rapid s", "", "", "STOP|||"}},
        {"observation result", {"", "N|240", "E|340", "Z|305", "ZA|89 42 50", "HAR|180 31 50", "OBS||HT|REC"}},
        // Resection.
        {"menu", {"Menu", "", "Coordinate", "S-O", "Offset", "Resection", "|||"}},
        {"resection menu", {"Resection", "", "NEZ", "Elevation", "Setting", "", "|||"}},
        {"first point", {"Resection 1st PT", "SD", "ZA|133 57 44", "HAR|69 11 17", "", "", "||ANGLE|MEAS"}},
        {"first point measured",
         {"Resection 1st PT", "SD|2.579m", "ZA|133 57 44", "HAR|69 11 17", "Ht|1.2m", "", "||NO|YES"}},
        {"first point coordinates",
         {"Resection 1st PT", "Np|250.234", "Ep|320.242", "Zp|344.456", "Ht|1.2m", "", "|LOAD|REC|NEXT"}},
        {"second point", {"Resection 2st PT", "SD", "ZA|133 57 44", "HAR|69 11 17", "", "", "||ANGLE|MEAS"}},
        {"second point measured",
         {"Resection 2st PT", "SD|2.579m", "ZA|133 57 44", "HAR|69 11 17", "Ht|1.2m", "", "||NO|YES"}},
        {"second point coordinates",
         {"Resection 2st PT", "Np|250.234", "Ep|320.242", "Zp|344.456", "Ht|1.2m", "", "LOAD|REC|NEXT|CALC"}},
        {"station", {"", "N|230.334", "E|345.455", "Z|15.454", "dn|0.0023m", "de|0.0012m", "RESULT||REC|OK"}},
        {"set azimuth", {"", "", "", "SET AZIMUTH?", "", "", "||NO|YES"}},
        // Setting out.
        {"setting-out menu", {"S-O", "", "Stn. Orientation", "S-O", "Observation", "", "|||"}},
        {"setting-out main", {"S-O H", "", "Hdist", "H ang", "", "", "READ|S-O H|EDIT|OK"}},
        {"setting-out coordinates",
         {"S-O Coord", "Np|234.980", "Ep|224.546", "Zp|54.000", "Tgt H", "", "READ|S-O C|EDIT|OK"}},
        {"setting-out differences",
         {"S-O C", "E|-87.00", "N|0", "Z|-0.9", "ZA|120 09 76", "HAR|0 00 00", "OBS|S-O C|BACK|REC"}},
        {"distance -23.45m",
         {"S-O H|-23.45m", "dHA|45 00 00", "H|10m", "ZA|123 33 33", "HAR|0 00 00", "", "OBS|S-O H|EDIT|REC"}},
        {"distance +3.45m",
         {"S-O H|+3.45m", "dHA|00 00 00", "H|10m", "ZA|123 33 33", "HAR|0 00 00", "", "OBS|S-O H|EDIT|REC"}},
        {"distance 0m", {"S-O H|0m", "dHA|00 00 00", "H|10m", "ZA|123 33 33", "HAR|0 00 00", "", "OBS|S-O H|EDIT|REC"}},
        // Tilt: the picture instead of texts.
        {"empty", {"", "", "", "", "", "", "|||"}},
    };
    return pages;
}

// The 28 texts in the order of the display: rows of cells, then the soft keys.
inline std::vector<std::string> pageTexts(const std::string& name) {
    auto it = displayPages().find(name);
    // EXPECT_NE records the failure but lets the function go on, so the check below is still
    // needed before the iterator is dereferenced. An unknown name then gives an empty list, which
    // cannot equal the 28 texts on the display.
    EXPECT_NE(it, displayPages().end()) << "no display page named " << name;
    std::vector<std::string> texts;
    if (it == displayPages().end()) return texts;
    for (const auto& row : it->second)
        for (auto& cell : splitCells(row)) texts.push_back(cell);
    return texts;
}

// Object names at the same row and column as the cells of a page. In the flat list a cell stands
// at 4 * row + column: SecondFour is row 4, column 1, so index 17, which on the page "observation
// result" is "89 42 50".
inline const char* const kCells[6][4] = {
    {"HeadingOne", "HeadingTwo", "HeadingThree", "HeadingFour"},
    {"MainOne", "SecondOne", "ThirdOne", "LastOne"},
    {"MainTwo", "SecondTwo", "ThirdTwo", "LastTwo"},
    {"MainThree", "SecondThree", "ThirdThree", "LastThree"},
    {"MainFour", "SecondFour", "ThirdFour", "LastFour"},
    {"MainFive", "SecondFive", "ThirdFive", "LastFive"},
};

// Gives 24 cells and 4 soft keys in the order of pageTexts, so the two lists can be compared
// directly. The lookups are dereferenced unchecked: the loaded scene must hold every name with a
// Text component.
inline std::vector<std::string> displayTexts(Engine& engine) {
    std::vector<std::string> texts;
    for (const auto& row : kCells)
        for (const char* name : row) texts.push_back(engine.find(name)->get<Text>()->text());
    // The soft-key labels F1 to F4 are objects of their own, apart from the keys FOne to FFour,
    // which carry the buttons.
    for (const char* name : {"F1", "F2", "F3", "F4"}) texts.push_back(engine.find(name)->get<Text>()->text());
    return texts;
}

// ---- key colours ----

inline constexpr Color kPress{0.8f, 0.2f, 0.22f, 1.0f};
// The same colour as "#292424": hexadecimal 29 is 41 and 24 is 36.
inline constexpr Color kUnpressed{41 / 255.0f, 36 / 255.0f, 36 / 255.0f, 1.0f};

// Compares each channel, alpha included, by absolute difference. The default tolerance is far
// below one 8-bit colour step (1/255, about 0.0039), so it absorbs float rounding without merging
// neighbouring colours.
inline bool near(const Color& a, const Color& b, float tolerance = 1e-4f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// One letter per colour: P the cue colour, U the plain key colour, S the colour the scene gave.
inline char colourLetter(const Color& c, const Color& scene) {
    // The order decides ties: a scene colour equal to the cue or plain colour is reported as P or
    // U, not S. A question mark means the colour is none of the three.
    if (near(c, kPress)) return 'P';
    if (near(c, kUnpressed)) return 'U';
    if (near(c, scene)) return 'S';
    return '?';
}

// The keys whose colours differ from the scene's, as "Key:NH" (normal, highlighted), in key order.
inline std::string cueState(Engine& engine, const std::map<std::string, ColorBlock>& sceneColours) {
    std::string out;
    for (const char* key : kKeys) {
        const ColorBlock& block = engine.find(key)->get<Button>()->colors;
        // at() throws if a key was not recorded, so the map must cover all of kKeys.
        const ColorBlock& scene = sceneColours.at(key);
        std::string letters{colourLetter(block.normalColor, scene.normalColor),
                            colourLetter(block.highlightedColor, scene.highlightedColor)};
        // Untouched keys are left out, so a panel with no changed key gives an empty string. A
        // cleared key stays listed as UU, since the plain colour is not taken for the scene's:
        // after a cue moves on, the result may read "FOne:UU Enter:PS".
        if (letters == "SS") continue;
        if (!out.empty()) out += ' ';
        out += std::string(key) + ":" + letters;
    }
    return out;
}

// ---- everything the panel shows ----

struct PanelState {
    std::vector<std::string> texts;
    std::vector<ColorBlock> keys;
    // Keyed by the names in kPanels; holds each object's own active flag as activeSelf reports it.
    std::map<std::string, bool> active;
    std::string info;
    Vec3 selection{0.0f};
    std::vector<std::string> triggers;
    Orientation orientation = Orientation::Portrait;
    std::int32_t page = 0;
    // Compares every member, so a field added here counts at once, but capture must fill it too.
    // Colours must match exactly here, without the tolerance of near.
    friend bool operator==(const PanelState&, const PanelState&) = default;
};

inline const char* const kPanels[] = {"TSCanvas",  "TSInfoCanvas", "SelectionImage", "HintPanel",        "InfoCanvas",
                                      "InfoStart", "InfoEnd",      "TiltCanvas",     "DisplayPanelImage"};

// Asks for the shared base type, so one lookup serves all the exercises.
inline InstrumentPanelController* controllerOf(Engine& engine, const Exercise& exercise) {
    return engine.find(exercise.controller)->get<InstrumentPanelController>();
}

// Copies values only, so an earlier capture stays as it was while the app runs on. Sounds are not
// part of it; tests check them separately through sounds().
inline PanelState capture(Engine& engine, const Exercise& exercise) {
    PanelState s;
    s.texts = displayTexts(engine);
    for (const char* key : kKeys) s.keys.push_back(engine.find(key)->get<Button>()->colors);
    for (const char* panel : kPanels) s.active[panel] = engine.find(panel)->activeSelf();
    s.info = engine.find("TSInfoText")->get<Text>()->text();
    Object* selection = engine.find("SelectionImage");
    s.selection = selection->transform.localPosition;
    s.triggers = selection->get<Animator>()->triggers();
    s.orientation = engine.screen().orientation();
    s.page = controllerOf(engine, exercise)->page;
    return s;
}

// A fresh app with the exercise launched from the menu.
class ExerciseApp {
public:
    // The comma expression writes the preferences file before App is constructed with its path.
    // The setup has already cued FOne by the end of the launch script, so that key can no longer
    // supply the scene's colours.
    explicit ExerciseApp(const Exercise& exercise)
        : exercise(exercise), app((seedPreferences(dir), dir.file("prefs.json"))) {
        std::string error;
        EXPECT_TRUE(app.run(std::string("tap OnboardingBtn\ntap ") + exercise.menuButton + "\nframes 2", &error))
            << error;
        // Every key has the same colours in the scene; FThree is connected in no exercise.
        for (const char* key : kKeys) sceneColours[key] = keyColors("FThree");
        // Drops the sounds of the launch, so the first call of sounds() reports only what the test
        // caused.
        engine().audio().takePlayed();
    }

    Engine& engine() { return app.engine(); }
    InstrumentPanelController& controller() { return *controllerOf(engine(), exercise); }
    PanelState state() { return capture(engine(), exercise); }
    std::string cues() { return cueState(engine(), sceneColours); }
    // Returns a copy, so a saved block does not follow later changes of the key.
    ColorBlock keyColors(const char* key) { return engine().find(key)->get<Button>()->colors; }
    // For clicking a key directly, without a touch, as when another panel lies over it.
    Button& key(const char* name) { return *engine().find(name)->get<Button>(); }
    bool active(const char* name) { return engine().find(name)->activeSelf(); }
    std::string text(const char* name) { return engine().find(name)->get<Text>()->text(); }
    // Taking the sounds also empties the list: each call returns those since the last one, and a
    // test may call it just to clear them.
    std::vector<std::string> sounds() { return engine().audio().takePlayed(); }

    // Shows the panel in landscape, as the main button does.
    void openPanel() {
        engine().find("TSCanvas")->setActive(true);
        engine().screen().setOrientation(Orientation::LandscapeLeft);
        run("frames 1");
    }
    // A failing script is reported with the app's error text, but the test continues.
    void run(const std::string& script) {
        std::string error;
        EXPECT_TRUE(app.run(script, &error)) << error;
    }

    // The menu marks the rate-us question as done at every opening, so the closing page of every
    // exercise leads back to the menu; stored here as a returning learner's phone holds it.
    static void seedPreferences(const TempDir& dir) { writeFile(dir.file("prefs.json"), R"({"RATEUS": "DONE"})"); }

    // Only a reference is kept, so the Exercise must outlive this object. The order of the members
    // matters: dir has to exist before app is initialised from it, and app is destroyed before the
    // directory.
    const Exercise& exercise;
    TempDir dir;
    App app;
    std::map<std::string, ColorBlock> sceneColours;
};

}  // namespace survexa::testing
