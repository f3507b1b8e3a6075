#pragma once
// The field practice scene's controller: shows the field session on the 3D instrument, its
// display and the pages (task list, task, field book, result), and turns keys, screws and
// drags into the session's instrument functions.
//
// The 3D alidade's and telescope's rotations are the instrument's pointing: every frame the
// circles are read off them, and a key that turns the instrument turns them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "assignments/mastery.h"
#include "assignments/pack.h"
#include "field_practice/field_session.h"
#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/math.h"

namespace survexa {

class Text;
class Image;
class Button;

// What the command line asks of field practice before the first scene: a site number, a task.
struct FieldPracticeLaunch {
    std::optional<std::uint64_t> site;
    std::optional<survey::Task> task;
};
FieldPracticeLaunch& fieldPracticeLaunch();

// The session outlives the scene, so that the levelling carries over to the site's other tasks.
field::FieldSession& fieldSession();

class FieldPracticeTS : public Behaviour {
public:
    FieldPracticeTS();
    ~FieldPracticeTS() override;

    // The scene's objects.
    Object* UpperBody = nullptr;
    Object* Telescope = nullptr;
    Object* Instrument = nullptr;
    Object* Pole = nullptr;
    Object* PolePrism = nullptr;  // the prism on the pole, at the target height
    Object* MainCamera = nullptr;
    Object* ScopeCamera = nullptr;
    Object* TaskListPage = nullptr;
    Object* TaskPage = nullptr;
    Object* BookPage = nullptr;
    Object* ResultPage = nullptr;
    Object* LevellingKeys = nullptr;  // foot screws and compensator, levelling only
    Object* PointingKeys = nullptr;   // the keys that sight and measure
    Object* PoleKeys = nullptr;       // setting out: the pole's moves
    Object* ScopeView = nullptr;      // the telescope's picture and crosshair
    Object* Bubble = nullptr;         // the circular vial's bubble (levelling view)
    Text* SiteText = nullptr;
    Text* TaskTitle = nullptr;
    Text* HintText = nullptr;
    std::array<Text*, 4> DisplayLabels{};
    std::array<Text*, 4> DisplayValues{};
    Text* StatusText = nullptr;
    Text* StepText = nullptr;            // the motion screws' step
    Text* ErrorsText = nullptr;          // the instrument errors in force
    Text* BookText = nullptr;            // the empty book's note
    std::array<Text*, 7> BookColumns{};  // point, face, HAR, ZA, SD, IH, TH
    Text* ExportText = nullptr;
    Text* ResultTitle = nullptr;
    Image* ResultBanner = nullptr;
    std::array<Text*, 4> ResultColumns{};  // label, yours, truth, difference
    Text* CriteriaText = nullptr;
    Text* CauseText = nullptr;
    std::array<Text*, 5> TaskMarks{};
    Text* LevellingTaskText = nullptr;  // its line names the levelling tolerance in force
    // Back from the task list: the scene says where to (field practice knows no other scene).
    std::function<void()> OnLeave;
    Object* SiteKeypad = nullptr;  // typing a site number
    Text* SiteEntryText = nullptr;
    // Under a teacher's pack: the pack's tasks over the free ones, and the export of the results.
    Object* PackPanel = nullptr;
    Text* PackTitle = nullptr;
    // A page of the pack's tasks at a time; the pager turns the pages.
    static constexpr std::size_t kPackRows = 6;
    std::array<Text*, kPackRows> PackTaskTexts{};
    std::array<Object*, kPackRows> PackTaskButtons{};
    Object* PackPager = nullptr;
    Text* PackPageText = nullptr;
    Button* PackPrevious = nullptr;  // greyed on the first page
    Button* PackNext = nullptr;      // greyed on the last
    Text* ResultsText = nullptr;
    Object* OpenPackBtn = nullptr;  // where the browser's picker is there, and no pack is in force
    // The progress page: a bar per skill and the task to practise next.
    Object* ProgressPage = nullptr;
    std::array<Object*, assignments::kSkills.size()> SkillBars{};
    std::array<Text*, assignments::kSkills.size()> SkillTexts{};
    Text* NextText = nullptr;
    // The settings page (the tolerances, from the task list) and the instrument sheet (its
    // switches, from the task page).
    Object* SettingsPage = nullptr;
    std::array<Text*, 6> ToleranceTexts{};  // in the order of field::kToleranceSettings
    Object* InstrumentSheet = nullptr;
    std::array<Text*, 7> SwitchTexts{};  // in the order of kInstrumentSwitches
    // The motion screws' knobs, spun as the screws turn.
    Object* HorizontalScrew = nullptr;
    Object* VerticalScrew = nullptr;

    // The snapshot's "site", "instrument", "fieldBook" and "grade" (nulls outside field practice),
    // "pack" (null without one) and "progress".
    static nlohmann::ordered_json snapshot();

    // Handlers (bound to the keys; `call` reaches them too).
    void OpenLevelling() { openTask(survey::Task::Levelling); }
    void OpenObservation() { openTask(survey::Task::Observation); }
    void OpenSettingOut() { openTask(survey::Task::SettingOut); }
    void OpenResection() { openTask(survey::Task::Resection); }
    void OpenTwoFace() { openTask(survey::Task::TwoFace); }
    void NewSite();
    void Back();
    void Meas();
    void Rec();
    void Face();
    void Station();
    void InstrumentHeight();
    void TargetHeight();
    void Backsight();
    void Aim();
    void Atr();
    void NextPoint();
    void Done();
    void TurnLeft() { turn(-1, 0); }
    void TurnRight() { turn(1, 0); }
    void TurnUp() { turn(0, -1); }
    void TurnDown() { turn(0, 1); }
    void Fine();
    void FootLeft() { foot(-1, 0); }
    void FootRight() { foot(1, 0); }
    void FootUp() { foot(0, 1); }
    void FootDown() { foot(0, -1); }
    void Compensator();
    void SwitchEarthCorrection();
    void PoleAway() { carryPole(1, 0); }
    void PoleNearer() { carryPole(-1, 0); }
    void PoleLeft() { carryPole(0, -1); }
    void PoleRight() { carryPole(0, 1); }
    void OpenBook();
    void CloseBook();
    void Export();
    void Retry();
    void Tasks();
    void OpenSiteEntry();
    void SiteDigit(int digit);
    void SiteDelete();
    void SiteConfirm();
    void SiteCancel();
    void SwitchCollimation();
    void SwitchVerticalIndex();
    void SwitchCentring();
    void SwitchPrismConstant();
    void SwitchTargetHeight();
    void OpenPackTask(int index);  // the pack's task `index` (from 0)
    void OpenPackRow(int row);     // the task on the row of the page shown
    void PackPagePrevious();
    void PackPageNext();
    void ExportResults();
    void OpenPack();
    void OpenProgress();
    void CloseProgress();
    void OpenSettings();
    void CloseSettings();
    void ResetTolerances();
    void StepTolerance(std::size_t index, int by);  // by whole units, within the bounds
    void OpenInstrument();
    void CloseInstrument();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    enum class Page { Tasks, Task, Book, Result, Progress, Settings, Instrument };
    void show(Page page);
    void openTask(survey::Task task);
    void turn(int horizontal, int vertical);
    void foot(int east, int north);
    void carryPole(int along, int across);
    void applyCircles();  // the session's pointing onto the 3D parts
    survey::Circles readCircles() const;
    void placeWorld();
    void refreshDisplay();
    void refreshTaskList();
    void refreshBook();
    void refreshResult();
    void refreshErrors();
    void refreshProgress();
    void setStatus(const std::string& text);
    std::string hint() const;

    Page m_page = Page::Tasks;
    int m_step = 0;  // the motion screws' step: 0 coarse, 1 medium, 2 fine
    std::string m_status;
    static FieldPracticeTS* s_current;  // the scene's controller while field practice is shown
    std::string m_typed;                // the site number being typed
    std::size_t m_packPage = 0;         // the page of the pack's tasks shown
    bool m_draggingPole = false;        // setting out: a touch that began on the pole carries it
    bool dragPole(const Touch& touch);
    // Whether the task in hand is the teacher's pack's current task on its site, and the
    // tolerances it is graded by: the pack's there, the learner's settings otherwise.
    bool onPackTask() const;
    survey::Tolerances tolerances() const;
    void refreshSettings();
    void refreshInstrument();
    // The motion screws turned the instrument by these degrees: their knobs spin in proportion.
    void spinScrews(double horizontal, double vertical);
    double m_horizontalSpin = 0.0;  // the knobs' turns so far, degrees
    double m_verticalSpin = 0.0;
};

// The instrument sheet's switches, in its order: the seeded errors, the compensator and the
// earth-curvature and refraction correction.
struct InstrumentSwitch {
    const char* name;  // its button is "<name>Switch"
    const char* title;
    const char* meaning;
    void (FieldPracticeTS::*flip)();
    bool (*on)(const field::FieldSession& session);
};
extern const std::array<InstrumentSwitch, 7> kInstrumentSwitches;

}  // namespace survexa
