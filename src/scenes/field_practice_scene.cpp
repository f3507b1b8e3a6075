// The field practice scene: a site in 3D (the instrument on its tripod over the station mark,
// the prism pole, marks on the known points), the telescope's view in a circle with its
// crosshair, and over it the pages: the task list, the task with the instrument panel, the field
// book and the result. Sections: layout constants; the 3D site; the header; the task list; the
// task page (display, keys, levelling view, pole keys); the field book; the result; wiring.
#include <array>
#include <functional>

#include "field_practice/field_practice.h"
#include "navigation/back_button.h"
#include "navigation/scene_names.h"
#include "platform/browser_files.h"
#include "platform/engine.h"
#include "scenes/build.h"
#include "scenes/field_practice_pack.h"
#include "scenes/field_practice_widgets.h"
#include "scenes/field_settings_pages.h"
#include "scenes/instrument_model.h"
#include "scenes/meshes.h"
#include "scenes/scenes.h"
#include "scenes/site_props.h"
#include "survey/site.h"

namespace survexa {

using namespace build;
using namespace field_widgets;
namespace pal = build::palette;

namespace {

// ---- layout constants (canvas units, 540 x 960, origin bottom-left) ----
constexpr float kHeaderHeight = 96;
// Sets three things at once: the site camera's viewport, the key panel and the strip of pole keys
// above it. The viewport starts at 470 / 960 = 0.49 of the canvas and is (960 - 96 - 470) / 960 =
// 0.41 high, so the site ends where the panel begins.
constexpr float kPanelHeight = 470;
// The telescope's view: a square picture inside an eyepiece ring wide enough to cover its corners.
constexpr Vec2 kScopeSize{156, 156};
// The ring must reach past the square's corners: half the diagonal of 156 is about 110, and half
// of 226 is 113. Enlarging kScopeSize without this lets the corners show outside the ring.
constexpr float kEyepiece = 226;
// Works out to (-127, -221), the centre of the view, 12 under the header and 14 from the right
// edge. Both the scope camera's viewport and the ScopeView object use it, which keeps the picture
// and its crosshair together.
constexpr Vec2 kScopeOffset{-14 - kEyepiece / 2, -kHeaderHeight - 12 - kEyepiece / 2};  // from the top-right corner

using Handler = void (FieldPracticeTS::*)();

// One row of the task list: the task, the button's object name, the words shown and the controller
// method that a press runs.
struct TaskEntry {
    survey::Task task;
    const char* button;
    const char* title;
    const char* description;
    Handler open;
};
// The position in this table counts: index i gives the row's place, the number in its badge (i +
// 1) and the slot in field.TaskMarks, so that array needs a slot for each entry here.
constexpr std::array<TaskEntry, 5> kTaskEntries{{
    {survey::Task::Levelling, "LevellingTaskBtn", "LEVELLING", "Foot screws and bubble: within 20\u2033",
     &FieldPracticeTS::OpenLevelling},
    {survey::Task::Observation, "ObservationTaskBtn", "OBSERVATION", "Orient on BS, measure the unknown P1",
     &FieldPracticeTS::OpenObservation},
    {survey::Task::SettingOut, "SettingOutTaskBtn", "SETTING OUT", "Stake out SO1 by dHA, dHD and dZ",
     &FieldPracticeTS::OpenSettingOut},
    {survey::Task::Resection, "ResectionTaskBtn", "RESECTION", "Find the station from C1, C2, C3",
     &FieldPracticeTS::OpenResection},
    {survey::Task::TwoFace, "TwoFaceTaskBtn", "TWO-FACE CHECK", "Collimation c and index i from both faces",
     &FieldPracticeTS::OpenTwoFace},
}};

}  // namespace

// Creates the scene's objects once and stores pointers to those that change in the FieldPracticeTS
// controller, which gets its events through the listeners added here. Most texts start empty
// because the controller supplies their content. The order matters in places: the controller comes
// first, since the listeners need it, and the wiring at the end looks up buttons by name, so they
// must exist by then.
void buildFieldPracticeScene(Scene& scene) {
    Object& controller = scene.create("FieldPracticeController");
    controller.add<BackButtonTwoTS>();
    // Listeners below hold this component by reference, so it has to live as long as the buttons
    // that call it.
    auto& field = controller.add<FieldPracticeTS>();

    // ---- the 3D site ----
    Object& camera = scene.create("MainCamera");
    // Takes in the band between header and panel with a wide 42 degree view. The scope camera has
    // the greater depth because its small square lies inside this camera's band.
    auto& cam = camera.add<Camera>();
    cam.depth = 0;
    cam.fieldOfView = 42;
    cam.farPlane = 900;
    cam.clearColor = {0.62f, 0.78f, 0.92f, 1};
    // The site shows between the header and the panel.
    cam.viewport = {0, kPanelHeight / 960, 1, (960 - kHeaderHeight - kPanelHeight) / 960};
    field.MainCamera = &camera;

    // A second camera on the same site gives the telescope's picture. Its 1.5 degree field is 28
    // times narrower than the main camera's 42, which makes the magnification.
    Object& scope = scene.create("ScopeCamera");
    auto& scopeCam = scope.add<Camera>();
    scopeCam.depth = 1;
    scopeCam.fieldOfView = 1.5f;
    scopeCam.nearPlane = 0.5f;
    scopeCam.farPlane = 900;
    scopeCam.clearColor = {0.70f, 0.82f, 0.93f, 1};
    // Turns the canvas layout into fractions of the screen. The centre is at (540 - 127, 960 -
    // 221) = (413, 739), so the lower left corner is (335, 661) and the viewport starts at about
    // (0.62, 0.69). It has to match where ScopeView is placed below.
    scopeCam.viewport = {(540 + kScopeOffset.x - kScopeSize.x / 2) / 540,
                         (960 + kScopeOffset.y - kScopeSize.y / 2) / 960, kScopeSize.x / 540, kScopeSize.y / 960};
    field.ScopeCamera = &scope;

    grassGround(scene, 600, -0.49f);
    Object& site = scene.create("Site");
    // These become the names of the scene objects that buildInstrument creates; the spelling and
    // case are part of the name for any lookup.
    InstrumentNames names;
    names.root = "TotalStation";
    names.upperBody = "UpperBody";
    names.telescope = "telescope";
    names.bubble = "bubble";
    names.bubble2 = "bubble2";
    names.gunSight = "gunSight";
    names.horizontalScrew = "HorizontalTS";
    names.verticalScrew = "VerticalTS";
    InstrumentParts instrument = buildInstrument(scene, site, names);
    // The moving parts are handed over separately, so that the body, the telescope and the screws
    // can each be turned without moving the others' parents.
    field.Instrument = instrument.root;
    field.UpperBody = instrument.upperBody;
    field.Telescope = instrument.telescope;
    field.HorizontalScrew = instrument.horizontalScrew;
    field.VerticalScrew = instrument.verticalScrew;

    // The prism pole: red and white, the prism in its yellow holder at the target height.
    PoleLook look = poleLook(scene);
    // The pole's origin is its foot: segment i is centred at 0.15 + 0.3 * i, so the first covers 0
    // to 0.3 and the seventh ends at 2.1. Even segments are red, which puts red at both ends.
    Object& staff = scene.create("Pole");
    for (int i = 0; i < 7; ++i)
        part(staff, "", meshes::cylinder(0.015f, 0.3f), i % 2 ? look.white : look.red, {0, 0.15f + 0.3f * i, 0});
    // A child of the pole, so it moves with it, yet a separate object that the controller can set
    // to the target height. No height is given here.
    Object& prism = staff.addChild("PolePrism");
    part(prism, "", meshes::box({0.03f, 0.16f, 0.16f}), look.holder, {0.0f, 0, 0});
    part(prism, "", meshes::sphere(0.055f), look.glass, {0, 0, 0});
    // Turned 45 degrees about x, the square plate stands on a corner as a diamond. Plate and
    // holder are thin along x, so the target shows its face to a viewer along that axis and its
    // edge from the side.
    part(prism, "", meshes::box({0.01f, 0.26f, 0.26f}), look.holder, {0.0f, 0.0f, 0}, angleAxis(45, kAxisX));
    field.Pole = &staff;
    field.PolePrism = &prism;

    // Marks on every point of the site, and a few trees and a hut in the distance for scale.
    MarkLook marks = markLook(scene);
    // Places a single mark, at the origin of the site object, where the instrument stands.
    surveyMark(site, {0, 0, 0}, *marks.paint, *marks.wood);
    TreeLook trees = treeLook(scene);
    Object& scenery = scene.create("Scenery");
    // A repeatable ring of trees without random numbers: one each 20 degrees, with the distance
    // stepped by (i * 7) % 5. Trees 0, 1 and 2 stand at 135, 185 and 235 units, well inside the
    // cameras' far plane of 900.
    for (int i = 0; i < 18; ++i) {
        float a = glm::radians(20.0f * i + 7.0f);
        float r = 135.0f + 25.0f * ((i * 7) % 5);
        Vec3 t{std::cos(a) * r, -0.5f, std::sin(a) * r};
        // The trunk runs from the tree's base up to 5 units and the crown from 4 to 14, so they
        // overlap by one unit and leave no gap.
        part(scenery, "", meshes::cylinder(0.5f, 5.0f), trees.bark, t + Vec3(0, 2.5f, 0));
        part(scenery, "", meshes::cone(4.0f, 0.0f, 10.0f), trees.leaves, t + Vec3(0, 9.0f, 0));
    }

    // ---- the header ----
    Object& ui = canvas(scene, "FieldCanvas", 0);
    // In stretched(), the low pair is added to the lower left anchor and the high pair is taken
    // off the upper right one. A low y of -96 under a top anchor therefore gives a bar 96 high,
    // and a negative high value reaches outward past its anchor.
    Object& header = stretched(ui, "FieldHeader", {0, 1}, {1, 1}, {0, -kHeaderHeight}, {0, 0});
    fill(header, pal::kNavy);
    // Gets its listener in the wiring section, by this name; the same goes for NewSiteBtn.
    Object& back = placed(header, "BackBtn", {0, 0.5f}, {56, 56}, {40, 0});
    button(back, "<", "", 28, pal::kNavyLight, pal::kWhiteText, 28);
    line(header, "FieldTitle", {0, 0.5f}, {1, 1}, {84, 0}, {170, 8}, "FIELD PRACTICE", 28, TextAnchor::MiddleLeft,
         pal::kAccent, FontStyle::Bold);
    field.SiteText = &line(header, "SiteText", {0, 0}, {1, 0.5f}, {86, 8}, {170, 0}, "SITE", 19, TextAnchor::MiddleLeft,
                           pal::kWhiteText);
    Object& newSite = placed(header, "NewSiteBtn", {1, 0.5f}, {140, 54}, {-86, 0});
    button(newSite, "NEW SITE", "", 19, pal::kAccent, pal::kInk, 12);

    // ---- the task list ----
    Object& list = stretched(ui, "TaskListPage", {0, 0}, {1, 1}, {0, 0}, {0, kHeaderHeight});
    fill(list, {0.93f, 0.94f, 0.92f, 1});
    line(list, "TasksHeading", {0, 1}, {1, 1}, {30, -64}, {30, 14}, "TASKS", 20, TextAnchor::MiddleLeft,
         pal::kNavyLight, FontStyle::Bold);
    for (std::size_t i = 0; i < kTaskEntries.size(); ++i) {
        const TaskEntry& entry = kTaskEntries[i];
        // Rows are 96 high and 108 apart, so 12 lies between them. The fifth is centred 118 + 432
        // = 550 below the page's top and ends at 598, which is 266 above the bottom. A sixth would
        // run into the site number row, whose top is at 228.
        Object& b = placed(list, entry.button, {0.5f, 1}, {492, 96}, {0, -118.0f - 108.0f * i});
        rounded(b, kWhite, 16);
        b.add<Button>().addListener(calls(field, entry.open));
        Object& badge = placed(b, "", {0, 0.5f}, {44, 44}, {38, 0});
        auto& dot = fill(badge, pal::kNavy);
        dot.shape = ImageShape::Circle;
        // Keeps the badge from catching the pointer, so a press on the number still reaches the
        // row's button.
        dot.raycastTarget = false;
        label(stretched(badge, ""), std::to_string(i + 1), 20, TextAnchor::MiddleCenter, pal::kAccent, FontStyle::Bold);
        line(b, "", {0, 0.5f}, {1, 1}, {76, 0}, {16, 10}, entry.title, 22, TextAnchor::LowerLeft, pal::kNavy,
             FontStyle::Bold);
        // The levelling description states a figure, so this one gets a name and a pointer in the
        // controller, which can then rewrite it. The other descriptions stay as the table has
        // them.
        const bool levelling = entry.task == survey::Task::Levelling;
        Text& description = line(b, levelling ? "LevellingTaskLine" : "", {0, 0}, {1, 0.5f}, {76, 12}, {16, 4},
                                 entry.description, 16, TextAnchor::UpperLeft, pal::kInk);
        if (levelling) field.LevellingTaskText = &description;
        // Empty until the controller writes a mark for the task. The object's name comes from
        // survey::taskName, so a change there renames it.
        field.TaskMarks[i] = &line(b, std::string(survey::taskName(entry.task)) + "Mark", {0.5f, 0.5f}, {1, 1}, {0, 0},
                                   {18, 10}, "", 17, TextAnchor::LowerRight, {0.16f, 0.55f, 0.30f, 1}, FontStyle::Bold);
    }
    line(list, "", {0, 0}, {1, 0}, {30, 24}, {30, -150},
         "Every site is drawn from its number: the same number gives the same points, heights and instrument errors "
         "on every device. NEW SITE draws another. Each task ends on a result graded against the truth, with the "
         "likely cause of a miss.",
         16, TextAnchor::MiddleLeft, {0.30f, 0.33f, 0.38f, 1});

    // Spans the full 492 of the rows above unless a pack can be picked, in which case it is
    // narrowed below.
    Object& siteEntry = placed(list, "SiteEntryBtn", {0.5f, 0}, {492, 56}, {0, 200});
    button(siteEntry, "TYPE A SITE NUMBER", "", 19, pal::kNavyLight, pal::kWhiteText, 14)
        .addListener(calls(field, &FieldPracticeTS::OpenSiteEntry));
    // In a page a teacher's pack is opened from the browser's file picker: OPEN PACK shares the
    // site entry's row there (the task list shows it while no pack is in force).
    Object& openPack = placed(list, "OpenPackBtn", {0.5f, 0}, {240, 56}, {126, 200});
    button(openPack, "OPEN PACK", "", 19, pal::kNavyLight, pal::kWhiteText, 14)
        .addListener(calls(field, &FieldPracticeTS::OpenPack));
    // Starts hidden; the controller holds the pointer to show it.
    openPack.setActive(false);
    field.OpenPackBtn = &openPack;
    // Makes room for OPEN PACK on the same row: two buttons 240 wide at -126 and 126 leave a gap
    // of 12 and together fill the same 492. Where no pack can be picked, the site entry keeps its
    // full width and would lie under OPEN PACK if that were shown.
    if (canPickPack()) siteEntry.get<UiRect>()->at({0.5f, 0}, {240, 56}, {-126, 200});

    // A teacher's pack: its tasks over the free ones, and the export of the learner's results.
    buildPackPanel(list, controller, field);
    Object& progressBtn = placed(list, "ProgressBtn", {1, 1}, {170, 46}, {-110, -40});
    button(progressBtn, "PROGRESS", "", 17, pal::kNavyLight, pal::kWhiteText, 12)
        .addListener(calls(field, &FieldPracticeTS::OpenProgress));

    // The progress page: a bar per skill, from the recent attempts, and the next task to practise.
    Object& progress = stretched(ui, "ProgressPage", {0, 0}, {1, 1}, {0, 0}, {0, kHeaderHeight});
    fill(progress, {0.93f, 0.94f, 0.92f, 1});
    line(progress, "", {0, 1}, {1, 1}, {30, -64}, {30, 14}, "PROGRESS BY SKILL", 20, TextAnchor::MiddleLeft,
         pal::kNavyLight, FontStyle::Bold);
    // The controller's array sets the number of rows, and kSkills is read with the same index, so
    // it must hold at least as many skills. Each skill's name is also the start of its objects'
    // names.
    for (std::size_t i = 0; i < field.SkillBars.size(); ++i) {
        std::string name(assignments::skillName(assignments::kSkills[i]));
        Object& row = placed(progress, name + "Skill", {0.5f, 1}, {492, 78}, {0, -120.0f - 88.0f * i});
        rounded(row, kWhite, 14);
        field.SkillTexts[i] = &line(row, name + "SkillText", {0, 0.5f}, {1, 1}, {18, 0}, {18, 4}, "", 17,
                                    TextAnchor::MiddleLeft, pal::kNavy, FontStyle::Bold);
        Object& track = stretched(row, "", {0, 0}, {1, 0.5f}, {18, 14}, {18, 4});
        rounded(track, {0.86f, 0.88f, 0.86f, 1}, 8).raycastTarget = false;
        // Both anchors lie on the track's left edge, so the bar has no width at first. Being a
        // child of the track, it can be given a share of the track's length by moving its right
        // anchor, for example 0.5 for half.
        Object& bar = stretched(track, name + "SkillBar", {0, 0}, {0, 1});
        rounded(bar, {0.16f, 0.55f, 0.30f, 1}, 8).raycastTarget = false;
        field.SkillBars[i] = &bar;
    }
    field.NextText = &line(progress, "NextText", {0, 0}, {1, 0}, {30, 110}, {30, -180}, "", 18, TextAnchor::MiddleLeft,
                           pal::kNavy, FontStyle::Bold);
    Object& closeProgress = placed(progress, "ProgressCloseBtn", {0.5f, 0}, {220, 60}, {0, 56});
    button(closeProgress, "TASKS", "", 21, pal::kNavyLight, pal::kWhiteText)
        .addListener(calls(field, &FieldPracticeTS::CloseProgress));
    // Hidden until it is asked for with PROGRESS, since it covers the same area as the task list.
    progress.setActive(false);
    field.ProgressPage = &progress;

    // A keypad for the site number, over the task list.
    Object& keypad = stretched(ui, "SiteKeypad", {0, 0}, {1, 1}, {0, 0}, {0, kHeaderHeight});
    fill(keypad, pal::kShade);
    Object& pad = placed(keypad, "", {0.5f, 0.5f}, {380, 520});
    rounded(pad, kPlate, 18);
    Object& padLcd = placed(pad, "", {0.5f, 1}, {340, 70}, {0, -55});
    rounded(padLcd, kLcd, 8);
    field.SiteEntryText = &line(padLcd, "SiteEntryText", {0, 0}, {1, 1}, {16, 0}, {16, 0}, "", 26,
                                TextAnchor::MiddleLeft, kLcdInk, FontStyle::Bold);
    // The caption decides both the object's name and the action below: DEL and OK are special, and
    // any other caption is taken as a single digit.
    const char* padKeys[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"DEL", "0", "OK"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            std::string caption = padKeys[r][c];
            std::string name = caption == "DEL" ? "SiteDeleteKey" : caption == "OK" ? "SiteOkKey" : "SiteKey" + caption;
            bool ok = caption == "OK";
            // The digit is captured by value because caption is gone after this pass of the loop;
            // '7' - '0' gives 7. The controller is captured by reference.
            std::function<void()> press = caption == "DEL" ? calls(field, &FieldPracticeTS::SiteDelete)
                                          : ok             ? calls(field, &FieldPracticeTS::SiteConfirm)
                                               : [&field, digit = caption[0] - '0'] { field.SiteDigit(digit); };
            key(pad, name, caption, {80.0f + 110.0f * c, -140.0f - 78.0f * r}, {100, 64}, ok ? pal::kAccent : kKey,
                ok ? pal::kInk : kKeyText)
                .addListener(std::move(press));
        }
    key(pad, "SiteCancelKey", "CANCEL", {190, -468}, {320, 52}, pal::kNavyLight, pal::kWhiteText)
        .addListener(calls(field, &FieldPracticeTS::SiteCancel));
    // The pad stays hidden until the site entry is opened, and its text starts empty.
    keypad.setActive(false);
    field.SiteKeypad = &keypad;

    // ---- the task page ----
    Object& task = stretched(ui, "TaskPage", {0, 0}, {1, 1}, {0, 0}, {0, kHeaderHeight});
    // Ends 296 from the left edge, just short of the eyepiece ring, which begins at 300. A wider
    // box would slide under the ring.
    Object& hintBox = placed(task, "HintBox", {0, 1}, {282, 196}, {155, -110});
    rounded(hintBox, {0.09f, 0.16f, 0.28f, 0.78f}, 12).raycastTarget = false;
    field.TaskTitle = &line(hintBox, "TaskTitle", {0, 1}, {1, 1}, {14, -40}, {10, 6}, "", 19, TextAnchor::MiddleLeft,
                            pal::kAccent, FontStyle::Bold);
    field.HintText = &line(hintBox, "HintText", {0, 0}, {1, 1}, {14, 8}, {10, 44}, "", 15, TextAnchor::UpperLeft,
                           pal::kWhiteText);
    // The telescope's view: the scope camera draws inside the ring; the crosshair lies over it.
    Object& scopeView = placed(ui, "ScopeView", {1, 1}, kScopeSize, kScopeOffset);
    field.ScopeView = &scopeView;
    auto& ring = fill(placed(scopeView, "", {0.5f, 0.5f}, {kEyepiece, kEyepiece}), kBezel);
    ring.shape = ImageShape::Ring;
    // The width is a share of the radius: (226 - 156) / 226 + 0.01 = 0.32, or about 36 of 113. The
    // hole's radius is then about 77, a little under the picture's half side of 78, so no gap
    // opens between picture and ring.
    ring.ringWidth = (kEyepiece - kScopeSize.x) / kEyepiece + 0.01f;
    ring.raycastTarget = false;
    // Two hairs 1.5 thick, one across the full width and one down the full height, crossing at the
    // picture's centre.
    for (Vec2 size : {Vec2(kScopeSize.x, 1.5f), Vec2(1.5f, kScopeSize.y)})
        fill(placed(scopeView, "", {0.5f, 0.5f}, size), {0.05f, 0.05f, 0.05f, 0.9f}).raycastTarget = false;
    // Short ticks across both hairs, 30 either side of the centre. With 156 units showing 1.5
    // degrees, a tick lies about 0.29 degrees off the line of sight.
    for (float d : {-30.0f, 30.0f}) {
        fill(placed(scopeView, "", {0.5f, 0.5f}, {1.5f, 16}, {d, 0}), {0.05f, 0.05f, 0.05f, 0.9f})
            .raycastTarget = false;
        fill(placed(scopeView, "", {0.5f, 0.5f}, {16, 1.5f}, {0, d}), {0.05f, 0.05f, 0.05f, 0.9f})
            .raycastTarget = false;
    }

    // The panel: housing, the display, and the keys.
    Object& panel = stretched(task, "FieldPanel", {0, 0}, {1, 0}, {0, 0}, {0, -kPanelHeight});
    fill(panel, kHousing);
    Object& plate = stretched(panel, "", {0, 0}, {1, 1}, {8, 8}, {8, 8});
    rounded(plate, kPlate, 14);
    Object& bezel = placed(plate, "", {0.5f, 1}, {508, 150}, {0, -85});
    rounded(bezel, kBezel, 10);
    Object& lcd = stretched(bezel, "FieldLcd", {0, 0}, {1, 1}, {8, 8}, {8, 8});
    rounded(lcd, kLcd, 6);
    for (int row = 0; row < 4; ++row) {
        // Each row is 27 high, the first starting 6 below the top of the display and the fourth
        // ending at 114 of its 134. The errors line takes what is left at the bottom.
        float top = -6.0f - 27.0f * row;
        field.DisplayLabels[row] = &line(lcd, "DisplayLabel" + std::to_string(row + 1), {0, 1}, {0.5f, 1},
                                         {12, top - 27}, {0, -top}, "", 20, TextAnchor::MiddleLeft, kLcdInk,
                                         FontStyle::Bold);
        // The value's box overlaps the label's, which works because labels are set from the left
        // and values from the right: a long figure may use the space a short label leaves.
        field.DisplayValues[row] = &line(lcd, "DisplayValue" + std::to_string(row + 1), {0, 1}, {0.62f, 1},
                                         {90, top - 27}, {0, -top}, "", 22, TextAnchor::MiddleRight, kLcdInk,
                                         FontStyle::Bold);
    }
    field.StatusText = &line(lcd, "StatusText", {0.62f, 0.5f}, {1, 1}, {8, 0}, {10, 6}, "", 15, TextAnchor::UpperRight,
                             kLcdInk, FontStyle::Bold);
    field.StepText = &line(lcd, "StepText", {0.62f, 0}, {1, 0.5f}, {8, 28}, {10, 0}, "", 15, TextAnchor::MiddleRight,
                           kLcdInk);
    field.ErrorsText = &line(lcd, "ErrorsText", {0, 0}, {1, 0}, {12, 2}, {10, -26}, "", 14, TextAnchor::MiddleLeft,
                             kLcdInk);

    // Keys that sight, measure and book.
    Object& keys = stretched(plate, "PointingKeys", {0, 0}, {1, 1}, {0, 0}, {0, 170});
    field.PointingKeys = &keys;
    struct KeyEntry {
        const char* name;
        const char* caption;
        Handler handler;
    };
    // The place in the table is the place on the panel, row by row. The third row must stay the
    // arrows, because the loop below colours it by its index.
    const KeyEntry rows[4][4] = {
        {{"MeasKey", "MEAS", &FieldPracticeTS::Meas},
         {"RecKey", "REC", &FieldPracticeTS::Rec},
         {"FaceKey", "FACE", &FieldPracticeTS::Face},
         {"BookKey", "BOOK", &FieldPracticeTS::OpenBook}},
        {{"StnKey", "STN", &FieldPracticeTS::Station},
         {"IhKey", "IH", &FieldPracticeTS::InstrumentHeight},
         {"ThKey", "TH", &FieldPracticeTS::TargetHeight},
         {"BsKey", "BS", &FieldPracticeTS::Backsight}},
        {{"LeftKey", "\u25c0", &FieldPracticeTS::TurnLeft},
         {"RightKey", "\u25b6", &FieldPracticeTS::TurnRight},
         {"UpKey", "\u25b2", &FieldPracticeTS::TurnUp},
         {"DownKey", "\u25bc", &FieldPracticeTS::TurnDown}},
        {{"AimKey", "AIM", &FieldPracticeTS::Aim},
         {"AtrKey", "ATR", &FieldPracticeTS::Atr},
         {"FineKey", "STEP", &FieldPracticeTS::Fine},
         {"NextKey", "NEXT", &FieldPracticeTS::NextPoint}},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const KeyEntry& k = rows[r][c];
            bool arrow = r == 2;
            // Key centres are 124 apart and keys 112 wide, leaving 12 between them. The fourth
            // column is centred at 442 and ends at 498.
            key(keys, k.name, k.caption, {70.0f + 124.0f * c, -30.0f - 56.0f * r}, {112, 48},
                arrow ? Color{0.30f, 0.32f, 0.36f, 1} : kKey)
                .addListener(calls(field, k.handler));
        }
    key(keys, "InstrumentKey", "INSTR.", {70, -254}, {112, 44})
        .addListener(calls(field, &FieldPracticeTS::OpenInstrument));
    // Spans the last three columns: centred at 318 and 360 wide, it runs from 138 to 498, level
    // with the keys above.
    key(keys, "DoneKey", "DONE", {318, -254}, {360, 44}, pal::kAccent, pal::kInk)
        .addListener(calls(field, &FieldPracticeTS::Done));

    // Levelling: the circular vial and the foot screws.
    Object& levelling = stretched(plate, "LevellingKeys", {0, 0}, {1, 1}, {0, 0}, {0, 170});
    field.LevellingKeys = &levelling;
    // The bubble and both rings are children placed from the vial's centre, so a bubble offset of
    // (0, 0) means level.
    Object& vial = placed(levelling, "Vial", {0, 0.5f}, {200, 200}, {124, 10});
    auto& vialBack = fill(vial, {0.80f, 0.90f, 0.72f, 1});
    vialBack.shape = ImageShape::Circle;
    vialBack.raycastTarget = false;
    auto& outer = fill(placed(vial, "", {0.5f, 0.5f}, {200, 200}), kBezel);
    outer.shape = ImageShape::Ring;
    outer.ringWidth = 0.05f;
    outer.raycastTarget = false;
    // The ring the bubble has to come to rest in. Its hole has a radius of about 22 * 0.88 = 19.4
    // against the bubble's 17, so a centred bubble shows a narrow rim all round.
    auto& inner = fill(placed(vial, "", {0.5f, 0.5f}, {44, 44}), {0.15f, 0.2f, 0.15f, 1});
    inner.shape = ImageShape::Ring;
    inner.ringWidth = 0.12f;
    inner.raycastTarget = false;
    Object& bubble = placed(vial, "VialBubble", {0.5f, 0.5f}, {34, 34});
    auto& bubbleImage = fill(bubble, {0.96f, 1.0f, 0.90f, 0.9f});
    bubbleImage.shape = ImageShape::Circle;
    bubbleImage.raycastTarget = false;
    field.Bubble = &bubble;
    // Screws A and B move the bubble along one axis and C along the other, hence left and right
    // for the pair and up and down for C. STEP calls the same Fine method as the pointing keys'
    // STEP.
    const KeyEntry feet[3][2] = {
        {{"FootLeftKey", "A B \u25c0", &FieldPracticeTS::FootLeft},
         {"FootRightKey", "A B \u25b6", &FieldPracticeTS::FootRight}},
        {{"FootUpKey", "C \u25b2", &FieldPracticeTS::FootUp}, {"FootDownKey", "C \u25bc", &FieldPracticeTS::FootDown}},
        {{"FootStepKey", "STEP", &FieldPracticeTS::Fine}, {"CompKey", "COMP", &FieldPracticeTS::Compensator}},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            key(levelling, feet[r][c].name, feet[r][c].caption, {318.0f + 124.0f * c, -40.0f - 60.0f * r})
                .addListener(calls(field, feet[r][c].handler));
    key(levelling, "LevelDoneKey", "DONE", {380, -232}, {236, 48}, pal::kAccent, pal::kInk)
        .addListener(calls(field, &FieldPracticeTS::Done));

    // Setting out: the pole's moves, as the instrument person calls them to the pole person.
    Object& poleKeys = stretched(task, "PoleKeys", {0, 0}, {1, 0}, {0, kPanelHeight}, {0, -kPanelHeight - 60});
    field.PoleKeys = &poleKeys;
    const KeyEntry poleRow[4] = {{"PoleLeftKey", "\u25c0 POLE", &FieldPracticeTS::PoleLeft},
                                 {"PoleRightKey", "POLE \u25b6", &FieldPracticeTS::PoleRight},
                                 {"PoleAwayKey", "AWAY", &FieldPracticeTS::PoleAway},
                                 {"PoleNearerKey", "NEARER", &FieldPracticeTS::PoleNearer}};
    for (int c = 0; c < 4; ++c)
        key(poleKeys, poleRow[c].name, poleRow[c].caption, {70.0f + 133.0f * c, -30.0f}, {122, 46},
            {0.95f, 0.65f, 0.10f, 0.95f}, pal::kInk)
            .addListener(calls(field, poleRow[c].handler));

    // ---- the field book ----
    Object& bookShade = stretched(ui, "BookPage", {0, 0}, {1, 1}, {0, 0}, {0, kHeaderHeight});
    fill(bookShade, pal::kShade);
    Object& book = stretched(bookShade, "BookSheet", {0, 0}, {1, 1}, {14, 24}, {14, 24});
    rounded(book, pal::kPaper, 18);
    line(book, "", {0, 1}, {1, 1}, {24, -60}, {24, 12}, "FIELD BOOK", 24, TextAnchor::MiddleLeft, pal::kNavy,
         FontStyle::Bold);
    // One column a field, the first line its heading.
    const float bookColumns[8] = {0.0f, 0.09f, 0.19f, 0.40f, 0.60f, 0.75f, 0.875f, 1.0f};
    for (int c = 0; c < 7; ++c) {
        Text& column = line(book, "BookColumn" + std::to_string(c + 1), {bookColumns[c], 0}, {bookColumns[c + 1], 1},
                            {c == 0 ? 16.0f : 2.0f, 190}, {c == 6 ? 16.0f : 10.0f, 76}, "", 16,
                            c < 2 ? TextAnchor::UpperLeft : TextAnchor::UpperRight, pal::kInk);
        // Each column is one text with a line per record, so a wrapped entry would push the lines
        // under it out of step with the other columns.
        column.setWrap(false);
        field.BookColumns[c] = &column;
    }
    field.BookText = &line(book, "BookText", {0, 0}, {1, 1}, {24, 190}, {24, 120}, "", 17, TextAnchor::UpperLeft,
                           {0.35f, 0.38f, 0.42f, 1});
    field.ExportText = &line(book, "ExportText", {0, 0}, {1, 0}, {24, 120}, {24, -180}, "", 14, TextAnchor::MiddleLeft,
                             {0.16f, 0.40f, 0.25f, 1});
    Object& exportBtn = placed(book, "ExportBtn", {0.28f, 0}, {220, 60}, {0, 56});
    button(exportBtn, "EXPORT", "", 21, pal::kAccent, pal::kInk).addListener(calls(field, &FieldPracticeTS::Export));
    Object& closeBook = placed(book, "BookCloseBtn", {0.72f, 0}, {220, 60}, {0, 56});
    button(closeBook, "CLOSE", "", 21, pal::kNavyLight, pal::kWhiteText)
        .addListener(calls(field, &FieldPracticeTS::CloseBook));

    // ---- the result ----
    Object& result = stretched(ui, "ResultPage", {0, 0}, {1, 1}, {0, 0}, {0, kHeaderHeight});
    fill(result, {0.93f, 0.94f, 0.92f, 1});
    Object& banner = stretched(result, "ResultBanner", {0, 1}, {1, 1}, {0, -92}, {0, 0});
    // The banner's image is kept as well as its title, so that the colour can change with the
    // outcome; the green is a starting value.
    field.ResultBanner = &fill(banner, {0.16f, 0.55f, 0.30f, 1});
    field.ResultTitle = &line(banner, "ResultTitle", {0, 0}, {1, 1}, {28, 0}, {20, 0}, "", 26, TextAnchor::MiddleLeft,
                              pal::kWhiteText, FontStyle::Bold);
    Object& table = stretched(result, "ResultTable", {0, 1}, {1, 1}, {18, -362}, {18, 110});
    rounded(table, kWhite, 16);
    const float columns[5] = {0.0f, 0.15f, 0.44f, 0.72f, 1.0f};
    // Built like the field book: five edges make four columns, each a single text that must not
    // wrap if its lines are to stay level with its neighbours. The first is bold and set left as
    // the heading of each line.
    for (int c = 0; c < 4; ++c) {
        field.ResultColumns[c] = &line(table, "ResultColumn" + std::to_string(c + 1), {columns[c], 0},
                                       {columns[c + 1], 1}, {c == 0 ? 18.0f : 4.0f, 12}, {c == 3 ? 18.0f : 4.0f, 10},
                                       "", 20, c == 0 ? TextAnchor::UpperLeft : TextAnchor::UpperRight, pal::kInk,
                                       c == 0 ? FontStyle::Bold : FontStyle::Normal);
        field.ResultColumns[c]->setWrap(false);
    }
    // Fills the space between the table and the buttons: its top lies 380 below the page's top, 18
    // under the table's end at 362.
    Object& verdict = stretched(result, "ResultVerdict", {0, 0}, {1, 1}, {18, 130}, {18, 380});
    rounded(verdict, kWhite, 16);
    field.CriteriaText = &line(verdict, "CriteriaText", {0, 1}, {1, 1}, {22, -110}, {22, 18}, "", 19,
                               TextAnchor::UpperLeft, pal::kNavy, FontStyle::Bold);
    field.CauseText = &line(verdict, "CauseText", {0, 0}, {1, 1}, {22, 16}, {22, 120}, "", 20, TextAnchor::UpperLeft,
                            pal::kInk);
    Object& retry = placed(result, "RetryBtn", {0.28f, 0}, {220, 64}, {0, 56});
    button(retry, "TRY AGAIN", "", 21, pal::kAccent, pal::kInk).addListener(calls(field, &FieldPracticeTS::Retry));
    Object& tasks = placed(result, "TasksBtn", {0.72f, 0}, {220, 64}, {0, 56});
    button(tasks, "TASKS", "", 21, pal::kNavyLight, pal::kWhiteText).addListener(calls(field, &FieldPracticeTS::Tasks));

    // ---- wiring ----
    scene.require<Button>("BackBtn").addListener(calls(field, &FieldPracticeTS::Back));
    scene.require<Button>("NewSiteBtn").addListener(calls(field, &FieldPracticeTS::NewSite));
    // These pages are left active by this function, unlike the progress page and the keypad, so
    // which of them shows first is for the controller to set.
    field.TaskListPage = &list;
    field.TaskPage = &task;
    field.BookPage = &bookShade;
    field.ResultPage = &result;
    // Captures the scene by reference, so it may be called only while this scene exists. It keeps
    // the choice of the next scene out of the controller.
    field.OnLeave = [&scene] { scene.engine().loadScene(kStartScene); };
    // Needs the finished list as well as the canvas, because the page's opening button sits on the
    // task list.
    buildFieldSettingsPage(ui, list, field, kHeaderHeight);
    buildInstrumentSheet(ui, field, kHeaderHeight);
}

}  // namespace survexa
