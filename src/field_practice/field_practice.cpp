// The field practice controller. Sections: moments (start, the frame's drags and reading of the
// 3D parts); pages; keys; the 3D parts (pointing onto the alidade and telescope, the cameras, the
// pole, the bubble); texts (display, hints, task list, book, result). The snapshot is in
// snapshot.cpp.
#include "field_practice/field_practice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "field_practice/assignment.h"
#include "field_practice/kept_results.h"
#include "field_practice/progress.h"
#include "field_practice/skills.h"
#include "platform/browser_files.h"
#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "survey/angle.h"
#include "survey/field_work.h"

namespace survexa {

using survey::bearingDistance;
using survey::Circles;
using survey::Compensator;
using survey::Criterion;
using survey::Display;
using survey::ErrorsInForce;
using survey::formatArcsec;
using survey::formatDisplayAngle;
using survey::formatDms;
using survey::formatMetres;
using survey::Grade;
using survey::kTasks;
using survey::normalizeDegrees;
using survey::Point;
using survey::polar;
using survey::poleMark;
using survey::SetOutDifferences;
using survey::signedDegrees;
using survey::Site;
using survey::SitePoint;
using survey::Task;
using survey::taskName;
using survey::Tilt;
using survey::toDegrees;
using survey::toRadians;
using survey::TotalStation;
using json = nlohmann::ordered_json;

namespace {

// The model instrument's trunnion axis above its tripod's feet.
constexpr float kModelTrunnion = 1.49f;
// The motion screws' steps, degrees: coarse, medium, fine; and the foot screws', arc seconds.
constexpr std::array<double, 3> kScrewSteps{1.0, 1.0 / 60.0, 5.0 / 3600.0};
// Entry k names kScrewSteps[k]: 1/60 of a degree reads as one minute and 5/3600 as five seconds.
// m_step indexes both arrays, so they must be changed together.
constexpr std::array<const char*, 3> kScrewStepNames{"1\u00b0", "1\u2032", "5\u2033"};
constexpr std::array<double, 3> kFootSteps{60.0, 10.0, 2.0};
constexpr std::array<const char*, 3> kFootStepNames{"60\u2033", "10\u2033", "2\u2033"};
// Metres the pole is carried for one step. The same m_step picks it, so while the display names
// the one-minute step, carrying the pole moves it 0.1 m.
constexpr std::array<double, 3> kPoleSteps{1.0, 0.1, 0.01};
// A drag across the 3D view turns the instrument by this share of a coarse step per pixel.
constexpr double kDragPerPixel = 0.05;
// The preference that brings the same site back in the next run. It is stored as an int, which the
// eight digits of the keypad fit.
constexpr const char* kSiteKey = "FieldPractice.Site";
// The results line under the pack's tasks: green for a saved export, red for what the learner
// must act on (a name to type, an export that failed, results that could not be kept).
constexpr Color kResultsGood{0.16f, 0.40f, 0.25f, 1};
constexpr Color kResultsWarning{0.66f, 0.15f, 0.10f, 1};

// title() indexes this array by the Task value, so the order here must follow the order of that
// enum.
const char* kTaskTitles[] = {"LEVELLING", "OBSERVATION", "SETTING OUT", "RESECTION", "TWO-FACE CHECK"};

std::string title(Task task) { return kTaskTitles[static_cast<int>(task)]; }

std::string signedDms(double degrees) { return formatDms(degrees); }

}  // namespace

// A request left for the next start of the controller: a site, a task, or both. onStart takes what
// is set and then resets it, so a later start does not open the same task again.
FieldPracticeLaunch& fieldPracticeLaunch() {
    static FieldPracticeLaunch launch;
    return launch;
}

// One session shared by the whole program. It outlives the controller, so a controller started
// again finds the site still set and does not go back to the stored number.
field::FieldSession& fieldSession() {
    static field::FieldSession session;
    return session;
}

FieldPracticeTS::FieldPracticeTS() {
    expose({
        SURVEXA_CALLABLE(FieldPracticeTS, OpenLevelling),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenObservation),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenSettingOut),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenResection),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenTwoFace),
        SURVEXA_CALLABLE(FieldPracticeTS, NewSite),
        SURVEXA_CALLABLE(FieldPracticeTS, Back),
        SURVEXA_CALLABLE(FieldPracticeTS, Meas),
        SURVEXA_CALLABLE(FieldPracticeTS, Rec),
        SURVEXA_CALLABLE(FieldPracticeTS, Face),
        SURVEXA_CALLABLE(FieldPracticeTS, Station),
        SURVEXA_CALLABLE(FieldPracticeTS, InstrumentHeight),
        SURVEXA_CALLABLE(FieldPracticeTS, TargetHeight),
        SURVEXA_CALLABLE(FieldPracticeTS, Backsight),
        SURVEXA_CALLABLE(FieldPracticeTS, Aim),
        SURVEXA_CALLABLE(FieldPracticeTS, Atr),
        SURVEXA_CALLABLE(FieldPracticeTS, NextPoint),
        SURVEXA_CALLABLE(FieldPracticeTS, Done),
        SURVEXA_CALLABLE(FieldPracticeTS, TurnLeft),
        SURVEXA_CALLABLE(FieldPracticeTS, TurnRight),
        SURVEXA_CALLABLE(FieldPracticeTS, TurnUp),
        SURVEXA_CALLABLE(FieldPracticeTS, TurnDown),
        SURVEXA_CALLABLE(FieldPracticeTS, Fine),
        SURVEXA_CALLABLE(FieldPracticeTS, FootLeft),
        SURVEXA_CALLABLE(FieldPracticeTS, FootRight),
        SURVEXA_CALLABLE(FieldPracticeTS, FootUp),
        SURVEXA_CALLABLE(FieldPracticeTS, FootDown),
        SURVEXA_CALLABLE(FieldPracticeTS, Compensator),
        SURVEXA_CALLABLE(FieldPracticeTS, SwitchEarthCorrection),
        SURVEXA_CALLABLE(FieldPracticeTS, PoleAway),
        SURVEXA_CALLABLE(FieldPracticeTS, PoleNearer),
        SURVEXA_CALLABLE(FieldPracticeTS, PoleLeft),
        SURVEXA_CALLABLE(FieldPracticeTS, PoleRight),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenBook),
        SURVEXA_CALLABLE(FieldPracticeTS, CloseBook),
        SURVEXA_CALLABLE(FieldPracticeTS, Export),
        SURVEXA_CALLABLE(FieldPracticeTS, Retry),
        SURVEXA_CALLABLE(FieldPracticeTS, Tasks),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenSiteEntry),
        SURVEXA_CALLABLE(FieldPracticeTS, SiteDelete),
        SURVEXA_CALLABLE(FieldPracticeTS, SiteConfirm),
        SURVEXA_CALLABLE(FieldPracticeTS, SiteCancel),
        SURVEXA_CALLABLE(FieldPracticeTS, SwitchCollimation),
        SURVEXA_CALLABLE(FieldPracticeTS, SwitchVerticalIndex),
        SURVEXA_CALLABLE(FieldPracticeTS, SwitchCentring),
        SURVEXA_CALLABLE(FieldPracticeTS, SwitchPrismConstant),
        SURVEXA_CALLABLE(FieldPracticeTS, SwitchTargetHeight),
        SURVEXA_CALLABLE(FieldPracticeTS, PackPagePrevious),
        SURVEXA_CALLABLE(FieldPracticeTS, PackPageNext),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenSettings),
        SURVEXA_CALLABLE(FieldPracticeTS, CloseSettings),
        SURVEXA_CALLABLE(FieldPracticeTS, ResetTolerances),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenInstrument),
        SURVEXA_CALLABLE(FieldPracticeTS, CloseInstrument),
        SURVEXA_CALLABLE(FieldPracticeTS, OpenPack),
    });
    // The digit is captured by value, giving ten callables, SiteDigit0 to SiteDigit9, that each
    // keep their own digit after the loop variable is gone.
    for (int digit = 0; digit <= 9; ++digit)
        expose("SiteDigit" + std::to_string(digit), [this, digit] { SiteDigit(digit); });
    // "HorizontalMmUp", "SetOutMmDown" and the like: a tolerance a unit up or down.
    for (std::size_t k = 0; k < field::kToleranceSettings.size(); ++k) {
        // The callable's name is built from the setting's key, so renaming a key also renames the
        // two callables its buttons must ask for. The index k is captured by value and stays tied
        // to the order of kToleranceSettings.
        std::string name = field::kToleranceSettings[k].key;
        expose(name + "Up", [this, k] { StepTolerance(k, 1); });
        expose(name + "Down", [this, k] { StepTolerance(k, -1); });
    }
}

FieldPracticeTS* FieldPracticeTS::s_current = nullptr;

FieldPracticeTS::~FieldPracticeTS() {
    // Cleared only while it still points here. If another controller has started in the meantime,
    // the pointer is that one's and must survive this destructor.
    if (s_current == this) s_current = nullptr;
}

// ---- moments ----

void FieldPracticeTS::onStart() {
    s_current = this;
    engine().screen().setOrientation(Orientation::Portrait);  // the pages are laid out upright
    field::FieldSession& session = fieldSession();
    FieldPracticeLaunch& launch = fieldPracticeLaunch();
    Preferences& prefs = engine().preferences();
    // The site is chosen in this order: the one asked for by the launch, then the one the session
    // already holds, then the stored number, then site 1. The launch request is reset once used.
    if (launch.site) {
        session.setSite(*launch.site);
        launch.site.reset();
    } else if (!session.hasSite()) {
        // A stored value of 0 or below is replaced by 1 before the cast, because a negative int
        // would become a huge unsigned number. If the session still refuses the number, site 1 is
        // taken.
        int stored = prefs.getInt(kSiteKey, 1);
        if (!session.setSite(static_cast<std::uint64_t>(stored > 0 ? stored : 1))) session.setSite(1);
    }
    prefs.setInt(kSiteKey, static_cast<int>(session.site().number));
    // The task list is shown first in either case. When the launch names a task, openTask then
    // replaces it with the task page; otherwise the learner stays on the list.
    show(Page::Tasks);
    if (launch.task) {
        openTask(*launch.task);
        launch.task.reset();
    }
}

void FieldPracticeTS::onUpdate() {
    field::FieldSession& session = fieldSession();
    if (m_page == Page::Task) {
        // The session's time advances only on the task page, so it stands still while the book,
        // the instrument sheet or a result is open.
        session.advance(engine().time().deltaTime);
        // A drag on the 3D view above the panel turns the alidade and tilts the telescope.
        Input& input = engine().input();
        if (input.touchCount() > 0) {
            const Touch& touch = input.touch(0);
            // The panel takes the lower 47 percent of the screen. Touch heights count from the
            // bottom, so a touch above this value lies on the 3D view: on a screen 2000 high, that
            // is above 940.
            float panelTop = engine().screen().height() * 0.47f;
            // The pole is asked first. While it is held, the branch that turns the instrument is
            // skipped, so one finger never does both.
            if (dragPole(touch)) {
                // The pole person carries the pole where the finger goes.
            } else if (touch.phase == TouchPhase::Moved && touch.position.y > panelTop &&
                       session.task() != Task::Levelling) {
                Circles c = session.circles();
                // Degrees per pixel at the current step. A drag of 100 pixels turns five steps: 5
                // degrees on the coarse step, 5 minutes on the medium one.
                double scale = kScrewSteps[m_step] * kDragPerPixel;
                c.horizontal += touch.deltaPosition.x * scale;
                // A finger moving up raises the telescope on both faces. Raising it lowers the
                // vertical circle on face left but increases it on face right, hence the change of
                // sign.
                c.vertical -= touch.deltaPosition.y * scale * (session.face() == survey::Face::Left ? 1 : -1);
                session.setCircles(c);
                // The 3D parts must take the new circles before they are read back below.
                // Otherwise the old pose would differ from the session and overwrite the drag.
                applyCircles();
                spinScrews(touch.deltaPosition.x * scale, -touch.deltaPosition.y * scale);
            }
        }
        // Whatever turned the 3D parts (a screw, a drag) turns the instrument.
        Circles seen = readCircles();
        // The parts hold float rotations, so a reading differs slightly from the session's doubles
        // even when nothing moved. Differences up to 1e-4 degrees, or 0.36 arc seconds, are
        // ignored, which keeps the exact circles from being replaced by rounded ones. The
        // difference goes through signedDegrees because circle readings wrap round at 360.
        const Circles& held = session.circles();
        if (std::fabs(signedDegrees(seen.horizontal - held.horizontal)) > 1e-4 ||
            std::fabs(signedDegrees(seen.vertical - held.vertical)) > 1e-4)
            session.setCircles(seen);
    }
    // Runs on every page and after the circles have settled, so the cameras follow this frame's
    // pointing instead of the last one's. The display refresh returns at once when another page is
    // up.
    placeWorld();
    refreshDisplay();
}

// Tells whether the touch belongs to the pole, so that onUpdate leaves the instrument alone. The
// hold starts when a touch begins near the pole, lasts in m_draggingPole over the following frames
// and ends when the finger lifts or the touch is cancelled. Apart from setting out with the free
// pole it returns false without touching that state.
bool FieldPracticeTS::dragPole(const Touch& touch) {
    field::FieldSession& session = fieldSession();
    Camera* camera = MainCamera ? MainCamera->get<Camera>() : nullptr;
    if (!camera || session.task() != Task::SettingOut || session.poleOn() != field::kFreePole) return false;
    Vec2 screen{static_cast<float>(engine().screen().width()), static_cast<float>(engine().screen().height())};
    const Point& station = session.site().station;
    const Point& ground = session.poleGround();
    // World axes have x east, y up and z south, with the station's ground at the origin. A pole 3
    // m north of the station therefore stands at z = -3.
    Vec3 foot{static_cast<float>(ground.east - station.east), static_cast<float>(ground.height - station.height),
              static_cast<float>(-(ground.north - station.north))};
    if (touch.phase == TouchPhase::Began) {
        // The grab point is 1 m up the pole, and the finger has to land within 48 pixels of it on
        // the screen. When the point has no place on the screen, the pole is not grabbed.
        std::optional<Vec2> at = camera->worldToScreen(foot + Vec3(0, 1.0f, 0), screen);
        m_draggingPole = at && glm::length(*at - touch.position) < 48.0f;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // The touch that lets go still counts as the pole's, so the held state is read before it
        // is cleared.
        bool was = m_draggingPole;
        m_draggingPole = false;
        return was;
    } else if (m_draggingPole && touch.phase == TouchPhase::Moved) {
        // Where the ray through the finger meets the ground at the pole's foot.
        Vec3 origin, direction;
        camera->screenRay(touch.position, screen, origin, direction);
        // A ray almost level would divide by a number near zero, so the pole stays where it is for
        // that frame.
        if (std::fabs(direction.y) > 1e-4f) {
            // The ray's length to the level plane through the pole's foot. With the camera 2 m
            // above the foot and direction.y = -0.5 it is -2 / -0.5 = 4. A negative length means
            // the plane lies behind the camera, and the test below drops it.
            float along = (foot.y - origin.y) / direction.y;
            Vec3 hit = origin + direction * along;
            // A ray near the horizon would throw the pole off the site.
            if (along > 0.0f && glm::length(Vec2(hit.x, hit.z)) < 300.0f) {
                // movePole takes a shift, east then north, so the foot is subtracted and z changes
                // sign: a hit 0.5 m smaller in z is a move of 0.5 m to the north. The foot is read
                // afresh on each call, so the pole ends under the finger and errors do not add up.
                session.movePole(hit.x - foot.x, -(hit.z - foot.z));
                setStatus("POLE MOVED");
            }
        }
    }
    return m_draggingPole;
}

// ---- pages ----

void FieldPracticeTS::show(Page page) {
    // Page changes go through here, so that what is active always matches m_page. Every part is
    // tested before use, as a scene may leave any of them unset.
    m_page = page;
    if (TaskListPage) TaskListPage->setActive(page == Page::Tasks);
    // The book and the instrument sheet lie over the task page, so it stays active beneath them
    // and closing them returns to the same attempt.
    if (TaskPage) TaskPage->setActive(page == Page::Task || page == Page::Book || page == Page::Instrument);
    if (BookPage) BookPage->setActive(page == Page::Book);
    if (ResultPage) ResultPage->setActive(page == Page::Result);
    if (SiteKeypad && page != Page::Tasks) SiteKeypad->setActive(false);
    if (ProgressPage) ProgressPage->setActive(page == Page::Progress);
    // A page's texts are filled when it is opened, not on every frame. Whatever changes their
    // content while the page is up has to call the refresh itself, as the error switches do
    // through refreshErrors.
    if (page == Page::Progress) refreshProgress();
    if (SettingsPage) SettingsPage->setActive(page == Page::Settings);
    if (InstrumentSheet) InstrumentSheet->setActive(page == Page::Instrument);
    if (page == Page::Settings) refreshSettings();
    if (page == Page::Instrument) refreshInstrument();
    field::FieldSession& session = fieldSession();
    if (SiteText) SiteText->setText("SITE " + std::to_string(session.site().number));
    if (page == Page::Tasks) refreshTaskList();
    if (page == Page::Book) refreshBook();
    if (page == Page::Result) refreshResult();
    if (page == Page::Task) {
        // The key panels depend on the session's task, so startTask must have run before the task
        // page is shown. Levelling gets the foot screws and no telescope view; the pole keys
        // appear in setting out alone.
        bool levelling = session.task() == Task::Levelling;
        if (LevellingKeys) LevellingKeys->setActive(levelling);
        if (PointingKeys) PointingKeys->setActive(!levelling);
        if (PoleKeys) PoleKeys->setActive(session.task() == Task::SettingOut);
        if (ScopeView) ScopeView->setActive(!levelling);
        if (ScopeCamera) ScopeCamera->setActive(!levelling);
        if (TaskTitle) TaskTitle->setText(title(session.task()));
        refreshErrors();
    } else {
        // The telescope's view belongs to the task page: off it the eyepiece would stand over
        // the lists.
        if (ScopeCamera) ScopeCamera->setActive(false);
        if (ScopeView) ScopeView->setActive(false);
    }
}

void FieldPracticeTS::openTask(Task task) {
    field::FieldSession& session = fieldSession();
    // The task is started before anything else because the lines below build on it: the pack's
    // errors are set on the started task, and the first pointing is measured to where its pole
    // stands.
    session.startTask(task);
    const field::Assignment& a = field::assignment();
    // The pack's errors apply only when the current pack entry is for this very task. A different
    // task opened from the plain list keeps what the session has.
    if (a.pack && a.current >= 0 && a.pack->tasks[a.current].task == task)
        session.setErrorsInForce(a.pack->tasks[a.current].errors);
    // The instrument is switched on facing roughly away from the first point, telescope level.
    Circles start{normalizeDegrees(bearingDistance(session.site().station, session.poleGround()).bearing + 35.0), 90.0};
    // The start bearing is normalized, so a first point at 340 degrees gives 375 and then 15.
    // Session and 3D parts are both set, since onUpdate would otherwise read the old pose back
    // into the session.
    session.setCircles(start);
    applyCircles();
    // An empty status makes the display show the face instead of a message from the previous
    // attempt. The step goes back to the coarse one.
    m_status = "";
    m_step = 0;
    show(Page::Task);
}

void FieldPracticeTS::NewSite() {
    field::FieldSession& session = fieldSession();
    // The task is noted before the site changes, so that an open task page can start the same task
    // again on the new site.
    Task task = session.task();
    session.newSite();
    engine().preferences().setInt(kSiteKey, static_cast<int>(session.site().number));
    // From a result the learner goes to the task list, because the grade on show belongs to the
    // site just left. Other pages are shown again so that their texts take the new site.
    if (m_page == Page::Task) openTask(task);
    else show(m_page == Page::Result ? Page::Tasks : m_page);
}

void FieldPracticeTS::Back() {
    if (m_page == Page::Tasks) {
        if (OnLeave) OnLeave();
        return;
    }
    // The book and the instrument sheet go back to the task beneath them; every other page leads
    // to the list. From the list itself Back leaves through OnLeave, if one is set.
    show(m_page == Page::Book || m_page == Page::Instrument ? Page::Task : Page::Tasks);
}

void FieldPracticeTS::OpenSiteEntry() {
    m_typed.clear();
    if (SiteEntryText) SiteEntryText->setText("SITE No. _");
    if (SiteKeypad) SiteKeypad->setActive(true);
}

void FieldPracticeTS::SiteDigit(int digit) {
    // No leading zero and at most eight digits keep the typed number between 1 and 99999999, which
    // fits the int kept in the preferences and cannot overflow when parsed.
    if (m_typed.size() >= 8 || (m_typed.empty() && digit == 0)) return;  // 1 to 99999999
    m_typed += static_cast<char>('0' + digit);
    if (SiteEntryText) SiteEntryText->setText("SITE No. " + m_typed);
}

void FieldPracticeTS::SiteDelete() {
    if (!m_typed.empty()) m_typed.pop_back();
    if (SiteEntryText) SiteEntryText->setText("SITE No. " + (m_typed.empty() ? std::string("_") : m_typed));
}

void FieldPracticeTS::SiteConfirm() {
    // The empty test has to come first, since stoull throws on an empty string. A number the
    // session refuses gives the same message, and the keypad stays open for another try.
    if (m_typed.empty() || !fieldSession().setSite(std::stoull(m_typed))) {
        if (SiteEntryText) SiteEntryText->setText("TYPE 1 TO 99999999");
        return;
    }
    engine().preferences().setInt(kSiteKey, static_cast<int>(fieldSession().site().number));
    if (SiteKeypad) SiteKeypad->setActive(false);
    show(Page::Tasks);
}

void FieldPracticeTS::SiteCancel() {
    if (SiteKeypad) SiteKeypad->setActive(false);
}

void FieldPracticeTS::OpenBook() { show(Page::Book); }
void FieldPracticeTS::CloseBook() { show(Page::Task); }
void FieldPracticeTS::Retry() { openTask(fieldSession().task()); }
void FieldPracticeTS::Tasks() { show(Page::Tasks); }

// ---- keys ----

void FieldPracticeTS::setStatus(const std::string& text) { m_status = text; }

void FieldPracticeTS::Meas() {
    field::FieldSession& session = fieldSession();
    // A failed measurement has its reason sorted out afterwards: the tilt is asked about first,
    // and anything else is reported as a lost signal.
    if (session.measure()) setStatus("MEASURED " + session.poleOn());
    else if (session.tiltOutOfRange()) setStatus("TILT OUT OF RANGE");
    else setStatus("SIGNAL LOST");
}

void FieldPracticeTS::Rec() {
    field::FieldSession& session = fieldSession();
    // A record can be booked without a distance. Its SD is then 0 and the status says so, as the
    // learner may have pressed REC without MEAS.
    const field::Record& r = session.record();
    setStatus("REC " + r.point + " " + field::faceName(r.face) + (r.observation.sd > 0 ? "" : " (NO DIST)"));
}

void FieldPracticeTS::Face() {
    // Transit changes the session's circles, so the 3D parts are turned at once. Without that the
    // next update would read the old pose and undo the change of face.
    fieldSession().transit();
    applyCircles();
    setStatus(fieldSession().face() == survey::Face::Left ? "FACE LEFT" : "FACE RIGHT");
}

void FieldPracticeTS::Station() {
    field::FieldSession& session = fieldSession();
    session.enterStation();
    // The session may decline to enter the station, as its coordinates can be unknown. The flag is
    // read after the call to tell which text fits.
    setStatus(session.stationEntered() ? "STN " + formatMetres(session.site().station.east) + " " +
                                             formatMetres(session.site().station.north)
                                       : "STATION UNKNOWN: RESECT");
}

void FieldPracticeTS::InstrumentHeight() {
    fieldSession().enterInstrumentHeight();
    setStatus("IH " + formatMetres(fieldSession().instrumentHeightEntered()));
}

void FieldPracticeTS::TargetHeight() {
    fieldSession().enterTargetHeight();
    setStatus("TH " + formatMetres(fieldSession().targetHeightEntered()));
}

void FieldPracticeTS::Backsight() {
    field::FieldSession& session = fieldSession();
    // A refusal has two explanations: without a station there is no bearing to orient by, and with
    // one the backsight has yet to be sighted. The missing station is named first because it has
    // to be entered first.
    if (session.orientOnBacksight()) setStatus("ORIENTED ON " + session.site().backsight.name);
    else setStatus(session.stationEntered() ? "SIGHT " + session.site().backsight.name + " FIRST" : "ENTER STN FIRST");
}

void FieldPracticeTS::Aim() {
    fieldSession().aimRoughly();
    applyCircles();
    setStatus("PRISM IN VIEW");
}

void FieldPracticeTS::Atr() {
    // The circles are applied whether or not a prism was found, which keeps the 3D parts equal to
    // the session in both cases.
    bool found = fieldSession().finePoint();
    applyCircles();
    setStatus(found ? "ON PRISM" : "NO PRISM IN VIEW");
}

void FieldPracticeTS::NextPoint() {
    fieldSession().nextPoint();
    setStatus("POLE ON " + fieldSession().poleOn());
}

void FieldPracticeTS::Done() {
    field::FieldSession& session = fieldSession();
    Preferences& prefs = engine().preferences();
    field::Assignment& a = field::assignment();
    bool packTask = onPackTask();
    // finish grades the attempt by the tolerances in force. The grade then feeds the task's
    // progress and the skills behind that task, for pack tasks and free practice alike.
    survey::Grade grade = session.finish(tolerances());
    field::recordAttempt(prefs, grade);
    field::recordSkills(prefs, assignments::skillsOf(grade.task), grade.passed);
    if (packTask) {
        // The first record stamps the results with the pack's hash and the learner's name. Later
        // records leave both as they are, so one set of results stays under one name.
        if (a.results.records.empty()) {
            a.results.pack = a.pack->hash;
            a.results.learner = field::learnerName(prefs);
        }
        assignments::appendRecord(a.results, field::taskRecord(session, a.current));
        // A failed save does not stop the learner: the record is already in memory and can still
        // be exported. The notice waits in the assignment until the task list shows it in the
        // warning colour.
        if (Status kept = field::keepResults(prefs.path(), a); !kept) {
            engine().log().warning("results: not kept beside the preferences: " + kept.error());
            a.notice = "Your results could not be kept on this device: export them before you leave.";
        }
    }
    show(Page::Result);
}

void FieldPracticeTS::turn(int horizontal, int vertical) {
    field::FieldSession& session = fieldSession();
    Circles c = session.circles();
    double step = kScrewSteps[m_step];
    c.horizontal += horizontal * step;
    // Down on either face: the zenith angle grows on face left and shrinks on face right.
    c.vertical += vertical * step * (session.face() == survey::Face::Left ? 1 : -1);
    // On face right a level telescope reads 270, so one coarse step down gives 269, which is a
    // zenith angle of 91. The circles then go to the session first and to the 3D parts second, as
    // applyCircles reads them from the session.
    session.setCircles(c);
    applyCircles();
    spinScrews(horizontal * step, vertical * step);
}

// Steps run coarse, medium, fine and round to coarse again. The modulus must match the length of
// the step arrays, as m_step indexes them without a check.
void FieldPracticeTS::Fine() { m_step = (m_step + 1) % 3; }

void FieldPracticeTS::foot(int east, int north) {
    // East and north count steps, so one step east at the coarse setting asks for 60 arc seconds.
    // The 3D bubble needs no call here, since placeWorld reads the tilt every frame.
    fieldSession().turnFootScrews(east * kFootSteps[m_step], north * kFootSteps[m_step]);
}

void FieldPracticeTS::Compensator() {
    field::FieldSession& session = fieldSession();
    session.setCompensator(session.compensator() == Compensator::On ? Compensator::Off : Compensator::On);
    setStatus(session.compensator() == Compensator::On ? "COMPENSATOR ON" : "COMPENSATOR OFF");
    refreshErrors();
}

void FieldPracticeTS::SwitchEarthCorrection() {
    field::FieldSession& session = fieldSession();
    session.setEarthCorrection(session.earthCorrection() == survey::EarthCorrection::On ? survey::EarthCorrection::Off
                                                                                        : survey::EarthCorrection::On);
    refreshErrors();
}

void FieldPracticeTS::carryPole(int along, int across) {
    field::FieldSession& session = fieldSession();
    // Only the free pole of setting out can be carried. On a fixed mark the press changes nothing,
    // and the status points to NEXT, which moves the pole on.
    if (session.poleOn() != field::kFreePole) {
        setStatus("POLE IS ON " + session.poleOn() + ": NEXT");
        return;
    }
    // Along and across the line from the instrument, as the instrument person calls it.
    double bearing = bearingDistance(session.site().station, session.poleGround()).bearing;
    double step = kPoleSteps[m_step];
    // Starting from an empty point makes the result a shift instead of a position, which is what
    // movePole expects. For a pole due east, bearing 90, with the 0.1 m step, one step along gives
    // 0.1 east, and one step across, at bearing 180, gives 0.1 south, to the right as seen from
    // the instrument.
    Point moved = polar(polar({}, bearing, along * step), bearing + 90.0, across * step);
    session.movePole(moved.east, moved.north);
    setStatus("POLE MOVED");
}

void FieldPracticeTS::SwitchCollimation() {
    // The session takes the errors as one set, so the switch copies it, flips one flag and hands
    // the whole set back, leaving the other errors as they were. The switches below work alike.
    ErrorsInForce e = fieldSession().errorsInForce();
    e.collimation = !e.collimation;
    fieldSession().setErrorsInForce(e);
    refreshErrors();
}
void FieldPracticeTS::SwitchVerticalIndex() {
    ErrorsInForce e = fieldSession().errorsInForce();
    e.verticalIndex = !e.verticalIndex;
    fieldSession().setErrorsInForce(e);
    refreshErrors();
}
void FieldPracticeTS::SwitchCentring() {
    ErrorsInForce e = fieldSession().errorsInForce();
    e.centring = !e.centring;
    fieldSession().setErrorsInForce(e);
    refreshErrors();
}
void FieldPracticeTS::SwitchPrismConstant() {
    ErrorsInForce e = fieldSession().errorsInForce();
    e.prismConstant = !e.prismConstant;
    fieldSession().setErrorsInForce(e);
    refreshErrors();
}
void FieldPracticeTS::SwitchTargetHeight() {
    ErrorsInForce e = fieldSession().errorsInForce();
    e.targetHeight = !e.targetHeight;
    fieldSession().setErrorsInForce(e);
    refreshErrors();
}

void FieldPracticeTS::Export() {
    field::FieldSession& session = fieldSession();
    std::filesystem::path folder = std::filesystem::path(engine().preferences().path()).parent_path();
    // A bare file name has an empty parent path, so the current folder is used in its place.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    // The error code keeps a failure from throwing. It is not examined, because a folder that
    // could not be made shows up as a failed write just below.
    std::filesystem::create_directories(folder, ec);
    std::string csv = (folder / "fieldbook.csv").string();
    std::string csvText = field::toCsv(session.fieldBook()), jsonText = field::toJson(session.fieldBook());
    Status saved = writeFileAtomically(csv, csvText);
    // The JSON is written only after the CSV succeeded, so saved holds the first failure and the
    // message carries its reason.
    if (saved) saved = writeFileAtomically((folder / "fieldbook.json").string(), jsonText);
    std::string records = std::to_string(session.fieldBook().size()) + " records";
    std::string line = saved ? "Saved " + records + " to " + csv : "Export failed: " + saved.error();
    // In a page the saved files also go to the learner's downloads.
    if (saved && offerDownload("fieldbook.csv", csvText, "text/csv") &&
        offerDownload("fieldbook.json", jsonText, "application/json"))
        line = "Saved " + records + ": fieldbook.csv and fieldbook.json are in your downloads";
    if (saved) engine().log().info("field book exported to " + csv);
    else engine().log().warning("field book export to " + csv + " failed: " + saved.error());
    if (ExportText) ExportText->setText(line);
}

// ---- the 3D parts ----

namespace {

// The subtraction is done in doubles before the cast to float. Site coordinates can be large: near
// 500000 m neighbouring floats lie about 0.03 m apart, which would make the pole and the
// instrument jump.
Vec3 toWorld(const Point& p, const Point& origin) {
    return {static_cast<float>(p.east - origin.east), static_cast<float>(p.height - origin.height),
            static_cast<float>(-(p.north - origin.north))};
}

// A direction needs no origin. Survey axes are x east, y north and z up, so up goes to y and north
// to negative z.
Vec3 toWorld(const survey::Vec3& d) {
    return {static_cast<float>(d.x), static_cast<float>(d.z), static_cast<float>(-d.y)};
}

}  // namespace

// Turns the 3D parts to the session's circles. It has to follow any change of the circles made
// through the session, because onUpdate takes a differing pose as a turn by hand and copies it
// back.
void FieldPracticeTS::applyCircles() {
    const Circles& c = fieldSession().circles();
    // The alidade turns about +y, counterclockwise seen from above, with its telescope along +x;
    // the telescope turns about its local z, +x rising.
    if (UpperBody) UpperBody->transform.localRotation = angleAxis(static_cast<float>(90.0 - c.horizontal), kAxisY);
    // A vertical circle of 90 leaves the telescope level and 60 lifts it by 30 degrees. On face
    // right 270 gives -180, which points it backwards, level again.
    if (Telescope) Telescope->transform.localRotation = angleAxis(static_cast<float>(90.0 - c.vertical), kAxisZ);
}

// The reverse of applyCircles: it finds the circles from where the parts point. A part that is not
// set leaves the session's own value in place, so it never looks like a turn.
Circles FieldPracticeTS::readCircles() const {
    Circles c = fieldSession().circles();
    if (UpperBody) {
        Vec3 x = UpperBody->transform.localRotation * kAxisX;
        // The rotated x axis is the way the alidade faces. Facing north it is (0, 0, -1), so
        // atan2(1, 0) is 90 and the circle reads 0; facing east it is (1, 0, 0) and the circle
        // reads 90.
        c.horizontal = normalizeDegrees(90.0 -
                                        toDegrees(std::atan2(-static_cast<double>(x.z), static_cast<double>(x.x))));
    }
    if (Telescope) {
        Vec3 x = Telescope->transform.localRotation * kAxisX;
        // The height of the telescope's axis over its forward part gives the elevation, so a
        // telescope raised by 30 degrees reads 60.
        c.vertical = normalizeDegrees(90.0 - toDegrees(std::atan2(static_cast<double>(x.y), static_cast<double>(x.x))));
    }
    return c;
}

// Places the visible world from the session on every frame and writes nothing back. Anything that
// moves the pole, tilts the instrument or switches an error therefore shows up without a call of
// its own.
void FieldPracticeTS::placeWorld() {
    field::FieldSession& session = fieldSession();
    const Site& site = session.site();
    TotalStation ts = session.instrument();
    if (Instrument) {
        Vec3 at = toWorld(ts.axis, site.station);
        // The model's trunnion axis is 1.49 above its feet. For an instrument height of 1.60 the
        // model is lifted by 0.11, so its axis lands at the height the site gives.
        at.y = static_cast<float>(site.instrumentHeight) - kModelTrunnion;
        Instrument->transform.localPosition = at;
    }
    if (Pole) Pole->transform.localPosition = toWorld(session.poleGround(), site.station);
    // This is the site's own target height, not the one the learner entered, so the prism stands
    // where it really is even if the entry differs.
    if (PolePrism) PolePrism->transform.localPosition.y = static_cast<float>(site.targetHeight);
    // The sight is computed with the instrument's errors and tilt, not from the circles alone. The
    // telescope view thus shows where the instrument really points, and a gap between reading and
    // prism can be seen.
    survey::Vec3 sight = survey::lineOfSight(session.circles(), ts.errors, ts.tilt);
    Vec3 los = glm::normalize(toWorld(sight));
    Vec3 eye = toWorld(ts.trunnion(), site.station);
    if (ScopeCamera) {
        ScopeCamera->transform.localPosition = eye;
        ScopeCamera->transform.localRotation = glm::quatLookAt(los, kAxisY);
    }
    if (MainCamera) {
        Vec3 flat{los.x, 0.0f, los.z};
        // A sight straight up or down has no level part, and normalizing a zero vector gives NaN.
        // East stands in for it, so the main camera keeps a usable direction.
        if (glm::length(flat) < 1e-4f) flat = {1, 0, 0};
        flat = glm::normalize(flat);
        // Points to the right of the sight: looking east it gives the world's positive z, which is
        // south.
        Vec3 side = glm::cross(flat, kAxisY);
        if (session.task() == Task::Levelling) {
            // Close over the instrument, looking down at the vial and the foot screws.
            Vec3 position = eye - flat * 0.9f + side * 0.25f + Vec3(0, 0.45f, 0);
            MainCamera->transform.localPosition = position;
            MainCamera->transform.localRotation = glm::quatLookAt(glm::normalize(eye - Vec3(0, 0.2f, 0) - position),
                                                                  kAxisY);
        } else {
            // The camera stands 2.6 behind the trunnion, 0.55 to the left and 0.55 above, and
            // looks at a point 14 ahead. The instrument then stays in the picture without covering
            // the line to the pole.
            Vec3 position = eye - flat * 2.6f - side * 0.55f + Vec3(0, 0.55f, 0);
            Vec3 look = eye + flat * 14.0f - Vec3(0, 0.6f, 0);
            MainCamera->transform.localPosition = position;
            MainCamera->transform.localRotation = glm::quatLookAt(glm::normalize(look - position), kAxisY);
        }
    }
    if (Bubble) {
        // The bubble runs to the high side: opposite the lean, 48 units for 4'.
        double scale = 48.0 / 240.0;
        // The scale is 0.2 units per arc second, so a lean of 120 seconds to the east puts the
        // bubble 24 units to the west. Beyond 300 seconds it stops at 60 units. North and south
        // work the same way.
        double east = std::clamp(-session.tilt().east * scale, -60.0, 60.0);
        double north = std::clamp(-session.tilt().north * scale, -60.0, 60.0);
        Bubble->transform.localPosition = {static_cast<float>(east), static_cast<float>(north), 0.0f};
    }
}

// ---- texts ----

void FieldPracticeTS::refreshErrors() {
    // The instrument sheet shows the same settings, so it is refreshed together with this line,
    // and before the early return that a missing text causes.
    if (m_page == Page::Instrument) refreshInstrument();
    if (!ErrorsText) return;
    const ErrorsInForce& e = fieldSession().errorsInForce();
    std::string text = "ERRORS:";
    if (e.collimation) text += " c";
    if (e.verticalIndex) text += " i";
    if (e.centring) text += " centring";
    if (e.prismConstant) text += " prism";
    if (e.targetHeight) text += " pole";
    // The text is still just the heading, so no flag above added a name.
    if (text == "ERRORS:") text += " none";
    text += fieldSession().compensator() == Compensator::On ? "  COMP ON" : "  COMP OFF";
    text += fieldSession().earthCorrection() == survey::EarthCorrection::On ? "  C+R ON" : "  C+R OFF";
    ErrorsText->setText(text);
}

// Runs every frame on the task page. It builds the four labels and values for the task at hand,
// then writes only those texts that differ from what is already shown.
void FieldPracticeTS::refreshDisplay() {
    if (m_page != Page::Task) return;
    field::FieldSession& session = fieldSession();
    std::array<std::string, 4> labels, values;
    if (session.task() == Task::Levelling) {
        const Tilt& t = session.tilt();
        labels = {"TILT X", "TILT Y", "TILT", "COMP"};
        values = {formatArcsec(t.east), formatArcsec(t.north), formatArcsec(t.total()),
                  session.compensator() == Compensator::On ? "ON" : "OFF"};
    } else {
        Display d = session.display();
        std::optional<double> sd = session.lastDistance();
        // The differences to the design point need an oriented circle and the free pole. Until
        // both are there, as on the backsight, the plain readings are shown so that the learner
        // can orient first.
        if (session.task() == Task::SettingOut && session.poleOn() == field::kFreePole && session.oriented()) {
            SetOutDifferences diff = session.setOutDifferences();
            // The angle difference needs the circle alone, so it can be turned to zero before
            // measuring. The distance and height differences stay dashed until there is a
            // distance.
            labels = {"dHA", "dHD", "dZ", "SD"};
            values = {signedDms(diff.dHA), sd ? formatMetres(diff.dHD) : "-----", sd ? formatMetres(diff.dZ) : "-----",
                      sd ? formatMetres(*sd) : "-----"};
        } else {
            // HD is the slope distance times the sine of the zenith angle: 100 m at 60 degrees
            // gives 86.603 m. The absolute value serves face right, where the same sight reads 300
            // and the sine is negative.
            labels = {"HAR", "ZA", "SD", "HD"};
            values = {formatDisplayAngle(d.har), formatDisplayAngle(d.za), sd ? formatMetres(*sd) : "-----",
                      sd ? formatMetres(*sd * std::fabs(std::sin(toRadians(d.za)))) : "-----"};
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (DisplayLabels[k] && DisplayLabels[k]->text() != labels[k]) DisplayLabels[k]->setText(labels[k]);
        if (DisplayValues[k] && DisplayValues[k]->text() != values[k]) DisplayValues[k]->setText(values[k]);
    }
    bool levelling = session.task() == Task::Levelling;
    // While levelling, the verdict on the bubble replaces any message. In the other tasks the last
    // message stays until another replaces it, and the face is shown when there is none.
    std::string status = m_status;
    if (levelling) status = session.levelled(tolerances()) ? "LEVEL" : "NOT LEVEL";
    else if (status.empty()) status = session.face() == survey::Face::Left ? "FACE LEFT" : "FACE RIGHT";
    if (StatusText && StatusText->text() != status) StatusText->setText(status);
    std::string step = std::string("STEP ") + (levelling ? kFootStepNames[m_step] : kScrewStepNames[m_step]);
    if (StepText && StepText->text() != step) StepText->setText(step);
    std::string h = hint();
    if (HintText && HintText->text() != h) HintText->setText(h);
}

std::string FieldPracticeTS::hint() const {
    field::FieldSession& s = fieldSession();
    const field::Assignment& a = field::assignment();
    // A pack can turn hints off. This is tested before the task is looked at, so no progress ticks
    // show either.
    if (a.pack && !a.pack->hints && a.current >= 0) return "Hints are off for this assignment.";
    auto tick = [](bool done) { return done ? "OK  " : "\u2022 "; };
    bool heights = s.instrumentHeightEntered() > 0 && s.targetHeightEntered() > 0;
    // A point counts as recorded only with a distance, since the observation and resection hints
    // ask for MEAS before REC. An angles-only record leaves the bullet.
    auto recorded = [&](const std::string& point) {
        for (const field::Record& r : s.fieldBook())
            if (r.point == point && r.observation.sd > 0) return true;
        return false;
    };
    switch (s.task()) {
        case Task::Levelling: {
            double within = tolerances().levelArcsec;
            return std::string(tick(s.tilt().total() <= within)) + "Centre the bubble with the foot screws (within " +
                   std::to_string(static_cast<int>(std::lround(within))) + "\u2033)\n" + "\u2022 Then DONE";
        }
        case Task::Observation:
            return std::string(tick(s.stationEntered() && heights)) + "STN, IH, TH\n" + tick(s.oriented()) +
                   "Sight BS, press BS to orient\n" + tick(recorded("P1")) + "NEXT to P1: MEAS, REC (both faces)\n" +
                   "\u2022 DONE computes P1";
        case Task::SettingOut:
            return std::string(tick(s.stationEntered() && heights)) + "STN, IH, TH\n" + tick(s.oriented()) +
                   "Sight BS, press BS to orient\n" + "\u2022 NEXT: turn dHA to 0, MEAS, move the pole to dHD 0\n" +
                   "\u2022 DONE stakes the point";
        case Task::Resection:
            return std::string(tick(heights)) + "IH, TH\n" + tick(recorded("C1") && recorded("C2")) +
                   "On C1, C2, C3: sight, MEAS, REC; NEXT\n" + "\u2022 DONE resects the station";
        case Task::TwoFace: {
            bool left = false, right = false;
            // Only the face matters here, so records without a distance count: comparing the two
            // faces needs angles, not lengths. The conditional picks which of the two flags to
            // set.
            for (const field::Record& r : s.fieldBook())
                if (r.point == "T1") (r.face == survey::Face::Left ? left : right) = true;
            return std::string(tick(left)) + "Sight T1 on face left, REC\n" + tick(right) +
                   "FACE, sight T1 again, REC\n" + "\u2022 DONE finds c and i";
        }
    }
    return {};
}

void FieldPracticeTS::refreshTaskList() {
    const Preferences& prefs = engine().preferences();
    for (std::size_t k = 0; k < kTasks.size(); ++k)
        if (TaskMarks[k]) TaskMarks[k]->setText(field::progressMark(field::readProgress(prefs, kTasks[k])));
    if (LevellingTaskText)
        LevellingTaskText->setText("Foot screws and bubble: within " +
                                   std::to_string(static_cast<int>(std::lround(tolerances().levelArcsec))) + "\u2033");
    const field::Assignment& a = field::assignment();
    if (PackPanel) PackPanel->setActive(a.pack.has_value());
    // One pack a run: its results are not dropped for another's by a stray press.
    if (OpenPackBtn) OpenPackBtn->setActive(!a.pack && canPickPack());
    // Everything below concerns the pack. Without one the panel has just been hidden and the work
    // ends here.
    if (!a.pack) return;
    std::string learner = field::learnerName(prefs);
    if (PackTitle)
        PackTitle->setText(a.pack->title + (a.pack->due.empty() ? "" : "  \u00b7  due " + a.pack->due) +
                           (learner.empty() ? "" : "\n" + learner));
    // A waiting notice is shown again on each refresh and takes the warning colour. With no notice
    // the line keeps what the last export wrote.
    if (ResultsText && !a.notice.empty()) {
        ResultsText->setText(a.notice);
        ResultsText->color = kResultsWarning;
    }
    // Rounds up, so a part-filled page counts as one: with four rows to a page, nine tasks give (9
    // + 3) / 4 = 3 pages.
    const std::size_t pages = (a.pack->tasks.size() + kPackRows - 1) / kPackRows;
    // PackPageNext steps forward without a check and relies on this line to bring the page back to
    // the last one.
    m_packPage = std::min(m_packPage, pages - 1);
    if (PackPager) PackPager->setActive(pages > 1);
    if (PackPageText) PackPageText->setText("PAGE " + std::to_string(m_packPage + 1) + " OF " + std::to_string(pages));
    if (PackPrevious) PackPrevious->interactable = m_packPage > 0;
    if (PackNext) PackNext->interactable = m_packPage + 1 < pages;
    for (std::size_t row = 0; row < PackTaskButtons.size(); ++row) {
        // The row on the page becomes an index into the pack: with four rows to a page, row 1 of
        // the third page is task 9. Rows past the end of the pack are hidden.
        const std::size_t k = m_packPage * kPackRows + row;
        bool used = k < a.pack->tasks.size();
        if (PackTaskButtons[row]) PackTaskButtons[row]->setActive(used);
        if (!used || !PackTaskTexts[row]) continue;
        const assignments::PackTask& t = a.pack->tasks[k];
        int attempts = 0;
        bool passed = false;
        // Attempts are matched by their index in the pack, so the same kind of task appearing
        // twice is counted apart. One pass is enough: a later failed attempt does not take the
        // mark away.
        for (const assignments::TaskRecord& r : a.results.records)
            if (r.index == static_cast<int>(k)) {
                ++attempts;
                passed = passed || r.grade.passed;
            }
        std::string mark = passed     ? "PASSED"
                           : attempts ? std::to_string(attempts) + (attempts == 1 ? " attempt" : " attempts")
                                      : "";
        // The site is worked out from the task and the learner's name, the same way as when the
        // task is opened, so the number shown is the one the learner will get.
        PackTaskTexts[row]->setText(std::to_string(k + 1) + "  " + title(t.task) + "   site " +
                                    std::to_string(assignments::siteOf(t, learner)) +
                                    (mark.empty() ? "" : "   " + mark));
    }
}

void FieldPracticeTS::OpenPackTask(int index) {
    field::Assignment& a = field::assignment();
    if (!a.pack || index < 0 || static_cast<std::size_t>(index) >= a.pack->tasks.size()) return;
    const assignments::PackTask& t = a.pack->tasks[index];
    std::uint64_t site = assignments::siteOf(t, field::learnerName(engine().preferences()));
    field::FieldSession& session = fieldSession();
    // The same site keeps its levelling; another is set up afresh.
    if (session.site().number != site) session.setSite(site);
    // Must be set before openTask, which uses it to find the errors the pack puts in force.
    a.current = index;
    openTask(t.task);
}

// Adds the tasks on the earlier pages to the row. A row beyond the pack's end is turned away by
// the range check in OpenPackTask.
void FieldPracticeTS::OpenPackRow(int row) { OpenPackTask(static_cast<int>(m_packPage * kPackRows) + row); }

void FieldPracticeTS::PackPagePrevious() {
    // The page number is unsigned, so stepping back from 0 would wrap to a huge page instead of
    // staying on the first.
    if (m_packPage > 0) --m_packPage;
    refreshTaskList();
}

void FieldPracticeTS::PackPageNext() {
    ++m_packPage;  // held to the last page by the refresh
    refreshTaskList();
}

void FieldPracticeTS::ExportResults() {
    field::Assignment& a = field::assignment();
    if (!a.pack) return;
    Preferences& prefs = engine().preferences();
    std::string learner = field::learnerName(prefs);
    std::string line;
    bool saved = false;
    // Results without a name are not written. The message goes out in the warning colour, and
    // nothing is created on disk.
    if (learner.empty()) {
        line = "Type your name first.";
    } else {
        // With no attempt recorded yet, Done has not filled in the pack and the name, so an empty
        // export gets them here.
        if (a.results.records.empty()) {
            a.results.pack = a.pack->hash;
            a.results.learner = learner;
        }
        std::filesystem::path path = field::resultsPath(prefs.path(), *a.pack);
        std::error_code ec;
        if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
        std::string text = assignments::toJson(a.results);
        Status written = writeFileAtomically(path.string(), text);
        saved = static_cast<bool>(written);
        std::string results = std::to_string(a.results.records.size()) + " results";
        line = saved ? "Saved " + results + " to " + path.string() : "Export failed: " + written.error();
        // In a page the saved file also goes to the learner's downloads.
        std::string name = path.filename().string();
        // The download is offered only after the file was saved. Where it is not taken up, the
        // message keeps the path of the saved file.
        if (saved && offerDownload(name, text, "application/json"))
            line = "Saved " + results + ": " + name + " is in your downloads";
        if (saved) engine().log().info("results exported to " + path.string());
        else engine().log().warning("results export to " + path.string() + " failed: " + written.error());
    }
    if (ResultsText) {
        ResultsText->setText(line);
        ResultsText->color = saved ? kResultsGood : kResultsWarning;
    }
}

// Only where the browser's picker is there (the page); the chosen pack comes back through it.
void FieldPracticeTS::OpenPack() { pickPack(); }

void FieldPracticeTS::OpenProgress() { show(Page::Progress); }
void FieldPracticeTS::CloseProgress() { show(Page::Tasks); }

void FieldPracticeTS::refreshProgress() {
    auto recents = field::readSkills(engine().preferences());
    for (std::size_t k = 0; k < assignments::kSkills.size(); ++k) {
        // No value means the skill has not been tried. Its bar is then empty and the text says so,
        // which keeps it apart from a real 0 percent. A mastery of 70 stretches the bar to 0.7 of
        // its parent's width.
        std::optional<int> m = assignments::mastery(recents[k]);
        if (SkillBars[k])
            if (UiRect* rect = SkillBars[k]->get<UiRect>())
                rect->anchorMax.x = m ? static_cast<float>(*m) / 100.0f : 0.0f;
        if (SkillTexts[k])
            SkillTexts[k]->setText(std::string(assignments::skillTitle(assignments::kSkills[k])) + "   " +
                                   (m ? std::to_string(*m) + "%" : std::string("not tried")));
    }
    assignments::Skill next = assignments::weakest(recents);
    if (NextText)
        NextText->setText("Next: " + std::string(assignments::skillTitle(next)) + " \u2014 practise it in " +
                          title(assignments::taskFor(next)));
}

void FieldPracticeTS::refreshBook() {
    // Drops the message of an earlier export, which may no longer match the book now shown.
    if (ExportText) ExportText->setText("");
    const auto& book = fieldSession().fieldBook();
    std::array<std::string, 7> columns{"PT", "FACE", "HAR", "ZA", "SD", "IH", "TH"};
    for (const field::Record& r : book) {
        std::array<std::string, 7> cells{r.point,
                                         field::faceName(r.face),
                                         formatDisplayAngle(r.observation.har),
                                         formatDisplayAngle(r.observation.za),
                                         r.observation.sd > 0 ? formatMetres(r.observation.sd) : "-----",
                                         formatMetres(r.instrumentHeight),
                                         formatMetres(r.targetHeight)};
        // Each column is one text with a line for every record, so rows line up only if every cell
        // adds exactly one line. That is why a missing distance is written as dashes.
        for (std::size_t k = 0; k < cells.size(); ++k) columns[k] += "\n" + cells[k];
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (BookColumns[k]) BookColumns[k]->setText(columns[k]);
    if (BookText) BookText->setText(book.empty() ? "No records yet: sight a point, MEAS, then REC." : "");
}

void FieldPracticeTS::refreshResult() {
    field::FieldSession& session = fieldSession();
    const std::optional<Grade>& grade = session.grade();
    // Before an attempt has been finished there is no grade, and the page keeps the texts it had.
    if (!grade) return;
    if (ResultTitle)
        ResultTitle->setText(std::string(grade->passed ? "PASSED" : "NOT PASSED") + "  \u2014  " + title(grade->task));
    if (ResultBanner)
        ResultBanner->color = grade->passed ? Color{0.16f, 0.55f, 0.30f, 1} : Color{0.75f, 0.20f, 0.16f, 1};
    // The first heading is empty but still takes the top line, so the labels below start level
    // with the three columns of figures. Every row adds one line to all four.
    std::array<std::string, 4> columns{"", "YOURS", "TRUE", "DIFF."};
    for (const field::ResultRow& row : session.resultRows()) {
        columns[0] += "\n" + row.label;
        columns[1] += "\n" + row.yours;
        columns[2] += "\n" + row.truth;
        columns[3] += "\n" + row.difference;
    }
    for (int k = 0; k < 4; ++k)
        if (ResultColumns[k]) ResultColumns[k]->setText(columns[k]);
    std::string criteria;
    for (const Criterion& c : grade->criteria) {
        char line[160];
        const char* unit = c.unit == "arcsec" ? "\u2033" : " mm";
        // A value that is not finite marks something never measured. It is listed as failed in
        // words, since a figure would mean nothing; the others show their size without the sign,
        // next to the tolerance.
        if (std::isfinite(c.value))
            std::snprintf(line, sizeof line, "%s   %s  %.1f%s of %.1f%s\n", c.passed ? "PASS" : "FAIL", c.name.c_str(),
                          std::fabs(c.value), unit, c.tolerance, unit);
        else std::snprintf(line, sizeof line, "FAIL   %s  not measured\n", c.name.c_str());
        criteria += line;
    }
    if (CriteriaText) CriteriaText->setText(criteria);
    if (CauseText)
        CauseText->setText(grade->passed ? "Within tolerance on every criterion."
                                         : "Likely cause: " + grade->cause + ".");
}

}  // namespace survexa
