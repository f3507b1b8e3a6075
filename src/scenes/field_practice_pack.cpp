// The teacher's tasks over the field practice task list: the pack's title, its tasks a page at a
// time with a pager, the name page over them while no name is known, the results line and the
// export.
#include "scenes/field_practice_pack.h"

#include "field_practice/field_practice.h"
#include "field_practice/learner_name.h"
#include "scenes/build.h"
#include "scenes/field_practice_widgets.h"

namespace survexa {

using namespace build;
namespace pal = build::palette;

namespace {

using field_widgets::line;
constexpr Color kListBack = field_widgets::kPageGround;

// The name page: the name as typed in a field, what it is for, and the erase and OK keys. It
// stands near the top, clear of a phone's on-screen keyboard.
void buildNamePage(Object& packPanel, Object& controller, FieldPracticeTS& field) {
    auto& names = controller.add<LearnerNameTS>();
    Object& page = stretched(packPanel, "NamePanel", {0, 1}, {1, 1}, {0, -610}, {0, 158});
    fill(page, kListBack);  // takes the taps meant for the tasks under it
    Object& card = stretched(page, "", {0, 1}, {1, 1}, {24, -300}, {24, 6});
    rounded(card, kWhite, 16).raycastTarget = false;
    line(card, "", {0, 1}, {1, 1}, {24, -56}, {24, 12}, "YOUR NAME", 20, TextAnchor::MiddleLeft, pal::kNavyLight,
         FontStyle::Bold);
    Object& box = stretched(card, "NameField", {0, 1}, {1, 1}, {24, -124}, {24, 62});
    rounded(box, {0.90f, 0.92f, 0.95f, 1}, 10).raycastTarget = false;
    names.NameText = &line(box, "NameText", {0, 0}, {1, 1}, {16, 0}, {16, 0}, "|", 24, TextAnchor::MiddleLeft,
                           pal::kNavy, FontStyle::Bold);
    names.NoteText = &line(card, "NameNote", {0, 1}, {1, 1}, {24, -212}, {24, 132}, "", 16, TextAnchor::UpperLeft,
                           pal::kInk);
    Object& erase = placed(card, "NameEraseBtn", {0, 0}, {150, 56}, {24 + 75, 48});
    button(erase, "DELETE", "", 18, pal::kNavyLight, pal::kWhiteText, 12)
        .addListener(calls(names, &LearnerNameTS::NameErase));
    Object& ok = placed(card, "NameOkBtn", {1, 0}, {150, 56}, {-24 - 75, 48});
    button(ok, "OK", "", 20, pal::kAccent, pal::kInk, 12).addListener(calls(names, &LearnerNameTS::NameConfirm));
    names.Panel = &page;
    names.OnNamed = calls(field, &FieldPracticeTS::Tasks);
    page.setActive(false);
}

}  // namespace

void buildPackPanel(Object& list, Object& controller, FieldPracticeTS& field) {
    Object& packPanel = stretched(list, "PackPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill(packPanel, kListBack);
    // Under the row of the list's page buttons (settings, progress).
    line(packPanel, "", {0, 1}, {1, 1}, {30, -104}, {30, 76}, "TEACHER'S TASKS", 20, TextAnchor::MiddleLeft,
         pal::kNavyLight, FontStyle::Bold);
    field.PackTitle = &line(packPanel, "PackTitle", {0, 1}, {1, 1}, {30, -154}, {30, 106}, "", 19,
                            TextAnchor::UpperLeft, pal::kNavy, FontStyle::Bold);
    for (std::size_t i = 0; i < field.PackTaskButtons.size(); ++i) {
        Object& b = placed(packPanel, "PackTask" + std::to_string(i + 1) + "Btn", {0.5f, 1}, {492, 56},
                           {0, -186.0f - 64.0f * i});
        rounded(b, kWhite, 14);
        b.add<Button>().addListener([&field, i] { field.OpenPackRow(static_cast<int>(i)); });
        field.PackTaskTexts[i] = &line(b, "PackTask" + std::to_string(i + 1) + "Text", {0, 0}, {1, 1}, {20, 0}, {16, 0},
                                       "", 18, TextAnchor::MiddleLeft, pal::kNavy, FontStyle::Bold);
        field.PackTaskButtons[i] = &b;
    }
    // The pager under the rows, shown when the pack has more tasks than a page.
    const float pagerY = -186.0f - 64.0f * static_cast<float>(field.PackTaskButtons.size()) - 4.0f;
    Object& pager = stretched(packPanel, "PackPager", {0, 1}, {1, 1}, {24, pagerY - 28}, {24, -pagerY - 28});
    Object& previous = placed(pager, "PackPrevBtn", {0, 0.5f}, {150, 52}, {75, 0});
    field.PackPrevious = &button(previous, "\u25c0  PREV", "", 18, pal::kNavyLight, pal::kWhiteText, 12);
    field.PackPrevious->addListener(calls(field, &FieldPracticeTS::PackPagePrevious));
    field.PackPageText = &line(pager, "PackPageText", {0, 0}, {1, 1}, {160, 0}, {160, 0}, "", 17,
                               TextAnchor::MiddleCenter, pal::kNavyLight, FontStyle::Bold);
    Object& next = placed(pager, "PackNextBtn", {1, 0.5f}, {150, 52}, {-75, 0});
    field.PackNext = &button(next, "NEXT  \u25b6", "", 18, pal::kNavyLight, pal::kWhiteText, 12);
    field.PackNext->addListener(calls(field, &FieldPracticeTS::PackPageNext));
    pager.setActive(false);
    field.PackPager = &pager;
    field.ResultsText = &line(packPanel, "ResultsText", {0, 0}, {1, 0}, {30, 120}, {30, -190}, "", 14,
                              TextAnchor::MiddleLeft, {0.16f, 0.40f, 0.25f, 1});
    Object& exportResults = placed(packPanel, "ExportResultsBtn", {0.5f, 0}, {492, 56}, {0, 200});
    button(exportResults, "EXPORT RESULTS", "", 19, pal::kAccent, pal::kInk, 14)
        .addListener(calls(field, &FieldPracticeTS::ExportResults));
    buildNamePage(packPanel, controller, field);
    packPanel.setActive(false);
    field.PackPanel = &packPanel;
}

}  // namespace survexa
