/*
 * Builds two pages that open over the field practice scene, one for grading tolerances and one for
 * instrument switches. Both make their rows from a table, and the row's index ties the table entry
 * to a text that the controller keeps. Presses go to the FieldPracticeTS controller, which also
 * has the job of writing the current values into those texts. Each page ends up hidden, with its
 * pointer stored in the controller for later showing.
 */
#include "scenes/field_settings_pages.h"

#include <string>

#include "field_practice/progress.h"
#include "scenes/build.h"
#include "scenes/field_practice_widgets.h"

namespace survexa {

using namespace build;
using namespace field_widgets;
namespace pal = build::palette;

// Adds the SETTINGS button to the task list and the page itself to the canvas, so the page does
// not depend on the list being visible. The controller must outlive both, as the key listeners
// refer to it.
void buildFieldSettingsPage(Object& ui, Object& list, FieldPracticeTS& field, float headerHeight) {
    Object& open = placed(list, "SettingsBtn", {1, 1}, {160, 46}, {-290, -40});
    button(open, "SETTINGS", "", 17, pal::kNavyLight, pal::kWhiteText, 12)
        .addListener(calls(field, &FieldPracticeTS::OpenSettings));

    Object& page = stretched(ui, "SettingsPage", {0, 0}, {1, 1}, {0, 0}, {0, headerHeight});
    fill(page, kPageGround);
    line(page, "", {0, 1}, {1, 1}, {30, -64}, {30, 14}, "TOLERANCES", 20, TextAnchor::MiddleLeft, pal::kNavyLight,
         FontStyle::Bold);
    // A row a tolerance: what it bounds, its figure, and keys a unit down and up.
    for (std::size_t i = 0; i < field::kToleranceSettings.size(); ++i) {
        // One index serves the setting, its value text and both keys, so ToleranceTexts needs a
        // slot for each entry of kToleranceSettings. The key is also the start of the object
        // names.
        const field::ToleranceSetting& setting = field::kToleranceSettings[i];
        std::string name = setting.key;
        // Rows are 78 high and 86 apart, which leaves 8 between them; another setting adds 86 to
        // the height used.
        Object& row = placed(page, name + "Row", {0.5f, 1}, {492, 78}, {0, -112.0f - 86.0f * i});
        rounded(row, kWhite, 14);
        line(row, "", {0, 0.5f}, {1, 1}, {18, 0}, {200, 4}, setting.title, 19, TextAnchor::LowerLeft, pal::kNavy,
             FontStyle::Bold);
        line(row, "", {0, 0}, {1, 0.5f}, {18, 4}, {200, 2}, setting.meaning, 15, TextAnchor::UpperLeft, pal::kInk);
        field.ToleranceTexts[i] = &line(placed(row, "", {1, 0.5f}, {100, 56}, {-208, 0}), name + "Value", {0, 0},
                                        {1, 1}, {0, 0}, {0, 0}, "", 21, TextAnchor::MiddleCenter, pal::kNavy,
                                        FontStyle::Bold);
        // The index is captured by value, so each key keeps its own row after the loop ends. The
        // second argument is a count of steps, -1 or 1, not an amount. At -39 the key is centred
        // in the 78 high row.
        key(row, name + "DownKey", "-", {492 - 116, -39}, {64, 56}).addListener([&field, i] {
            field.StepTolerance(i, -1);
        });
        key(row, name + "UpKey", "+", {492 - 44, -39}, {64, 56}).addListener([&field, i] {
            field.StepTolerance(i, 1);
        });
    }
    line(page, "", {0, 0}, {1, 0}, {30, 118}, {30, -214},
         "Each task is graded against these; a figure marked * is not the default. A teacher's tasks keep the "
         "teacher's own.",
         16, TextAnchor::MiddleLeft, {0.30f, 0.33f, 0.38f, 1});
    Object& defaults = placed(page, "DefaultsBtn", {0.28f, 0}, {220, 60}, {0, 56});
    button(defaults, "DEFAULTS", "", 21, pal::kAccent, pal::kInk)
        .addListener(calls(field, &FieldPracticeTS::ResetTolerances));
    Object& close = placed(page, "SettingsCloseBtn", {0.72f, 0}, {220, 60}, {0, 56});
    button(close, "TASKS", "", 21, pal::kNavyLight, pal::kWhiteText)
        .addListener(calls(field, &FieldPracticeTS::CloseSettings));
    page.setActive(false);
    field.SettingsPage = &page;
}

// Builds the switches on a sheet of their own, over a shade that covers the area below the header.
// The button that opens it belongs to the task panel, so none is made here.
void buildInstrumentSheet(Object& ui, FieldPracticeTS& field, float headerHeight) {
    Object& shade = stretched(ui, "InstrumentSheet", {0, 0}, {1, 1}, {0, 0}, {0, headerHeight});
    fill(shade, pal::kShade);
    Object& sheet = stretched(shade, "", {0, 0}, {1, 1}, {14, 24}, {14, 24});
    rounded(sheet, pal::kPaper, 18);
    line(sheet, "", {0, 1}, {1, 1}, {24, -60}, {24, 12}, "INSTRUMENT", 24, TextAnchor::MiddleLeft, pal::kNavy,
         FontStyle::Bold);
    line(sheet, "", {0, 1}, {1, 1}, {24, -116}, {24, 58},
         "This site's instrument errors hold for the task in hand: a new task starts with its own. The "
         "compensator and the correction stay as set.",
         14, TextAnchor::UpperLeft, {0.30f, 0.33f, 0.38f, 1});
    for (std::size_t i = 0; i < kInstrumentSwitches.size(); ++i) {
        // SwitchTexts is filled by the same index, so it needs a slot for each entry of
        // kInstrumentSwitches.
        const InstrumentSwitch& s = kInstrumentSwitches[i];
        Object& row = placed(sheet, "", {0.5f, 1}, {480, 72}, {0, -152.0f - 80.0f * i});
        rounded(row, kWhite, 14).raycastTarget = false;
        line(row, "", {0, 0.5f}, {1, 1}, {16, 0}, {130, 4}, s.title, 18, TextAnchor::LowerLeft, pal::kNavy,
             FontStyle::Bold);
        line(row, "", {0, 0}, {1, 0.5f}, {16, 4}, {130, 2}, s.meaning, 14, TextAnchor::UpperLeft, pal::kInk);
        // A key of the panel's kind whose caption, "<name>State", says ON or OFF.
        Object& k = placed(row, std::string(s.name) + "Switch", {0, 1}, {100, 52}, {480 - 62, -36});
        // Calls button() directly because key() gives its caption no name, and this one needs
        // "<name>State". OFF is just the starting caption; the controller has to write the real
        // state.
        Button& b = button(k, "OFF", std::string(s.name) + "State", 20, kKey, kKeyText, 9);
        b.colors.pressedColor = {0.7f, 0.7f, 0.7f, 1};
        b.addListener(calls(field, s.flip));
        // Takes the button's last child as its caption, so anything added under the button before
        // this line would break the link.
        field.SwitchTexts[i] = k.children().back()->get<Text>();
    }
    Object& close = placed(sheet, "InstrumentCloseBtn", {0.5f, 0}, {220, 60}, {0, 52});
    button(close, "CLOSE", "", 21, pal::kNavyLight, pal::kWhiteText)
        .addListener(calls(field, &FieldPracticeTS::CloseInstrument));
    shade.setActive(false);
    field.InstrumentSheet = &shade;
}

}  // namespace survexa
