// The soak's checks after every frame. Sections: step counters; the checker.
#include "app/monkey_checks.h"

#include <fstream>
#include <sstream>

#include "app/session.h"
#include "navigation/exercises.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "panel/panel_model.h"
#include "platform/engine.h"
#include "practical/button_clicks.h"

namespace survexa::soak {

// ---- step counters ----

bool readCounters(Object& o, std::vector<CounterReading>& out, bool startedOnly) {
    // One vector gathers the readings of many objects, so the result compares sizes and tells only
    // whether this object added any.
    const size_t before = out.size();
    // Before its scene start a behaviour holds no step yet.
    auto counts = [startedOnly](const Behaviour* b) { return b && (!startedOnly || b->isStarted()); };
    auto add = [&](const char* counter, long value, CounterKind kind) {
        out.push_back({o.name() + "/" + counter, value, kind});
    };
    if (auto* guide = o.get<ButtonClicksTS>(); counts(guide)) {
        add("click", guide->infoStep(), CounterKind::Forward);
        add("buttonClick", guide->mainStep(), CounterKind::Forward);
    }
    if (auto* panel = o.get<InstrumentPanelController>(); counts(panel))
        for (const StepCounter& c : panel->stepCounters())
            add(c.name, c.value, c.endsAtZero ? CounterKind::ForwardThenZero : CounterKind::Forward);
    return out.size() != before;
}

namespace {

// The objects of the current scene whose behaviours keep step counters, by name (looked up
// again every frame, so an object removed meanwhile is simply skipped).
std::vector<std::string> counterObjects(Engine& engine) {
    std::vector<std::string> names;
    std::vector<CounterReading> scratch;
    if (Scene* scene = engine.scene())
        scene->visit([&](Object& o) {
            // The scan runs in the first frame after a scene load, so it also takes behaviours
            // that have not started. With startedOnly left true they would be missing from the
            // list for the whole visit. The values in scratch are thrown away; only the names
            // matter.
            if (readCounters(o, scratch, false)) names.push_back(o.name());
        });
    return names;
}

}  // namespace

std::string readWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    // Reports only whether the file opened. An empty file gives ok true and an empty string.
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- the checker ----

Checker::Checker(Session& session, MonkeyReport& report, bool& stop)
    : m_session(session), m_report(report), m_stop(stop) {
    // Saves made before the checker exists are not checked; only a count that differs from this
    // one triggers a read of the file.
    m_saves = session.engine().preferences().saveCount();
}

bool Checker::afterFrame() {
    Engine& e = m_session.engine();
    ++m_report.frames;
    const std::string scene = e.scene() ? e.scene()->name() : std::string();
    // m_loads starts at -1, so the first checked frame enters here too and sets up the first
    // scene.
    if (e.sceneLoads() != m_loads) {
        m_loads = e.sceneLoads();
        // Counters start again in a fresh scene, even when the same one is reloaded; values kept
        // from the last visit would make that look like a step back.
        m_counters.clear();
        m_counterObjects = counterObjects(e);
        m_endSeenHidden = false;
        m_finishedThisVisit = false;
        ++m_report.sceneLoads;
        ++visits[scene];
        // Never cleared, so the rule of one selected exercise holds in every later scene as well,
        // the menu included.
        if (scene == kPracticalScene) m_launched = true;
    }

    int live = MainSingletonControllerTS::liveCount(e);
    if (live != 1) return fail(std::to_string(live) + " selection objects (one expected) in " + scene);

    if (m_launched) {
        auto* s = MainSingletonControllerTS::MyInstance;
        // With no instance the count is 0, which the next line reports as a failure.
        int flags = s ? s->selectedCount() : 0;
        if (flags != 1) return fail(std::to_string(flags) + " exercises selected after a launch (one expected)");
    }

    if (scene == kPracticalScene) {
        int present = 0, active = 0;
        std::string names;
        for (const ExerciseInfo& exercise : kExercises)
            if (Object* o = e.scene()->find(std::string(exercise.controller))) {
                ++present;
                if (o->activeSelf()) {
                    ++active;
                    names += std::string(names.empty() ? "" : ", ") + std::string(exercise.controller);
                }
            }
        // A scene that holds none of the controllers passes; as soon as one is present, exactly
        // one must be active.
        if (present > 0 && active != 1)
            return fail(std::to_string(active) + " exercise controllers active (one expected)" +
                        (names.empty() ? "" : ": " + names));
        // A finish is InfoEnd turning from hidden to visible within one visit. Seen visible,
        // hidden, visible, it counts at the third frame; visible from the first frame on, it
        // counts nothing. Later showings in the same visit add nothing.
        if (Object* end = e.find("InfoEnd")) {
            if (!end->visible()) m_endSeenHidden = true;
            else if (m_endSeenHidden && !m_finishedThisVisit) {
                m_finishedThisVisit = true;
                ++m_report.exercisesFinished;
                // Without an instance the finish is in the total but under no exercise, so the
                // total can exceed the sum of the map.
                if (auto* s = MainSingletonControllerTS::MyInstance) {
                    // Counted under the last exercise when no flag is set.
                    const Exercise finished = s->selected().value_or(kExercises.back().exercise);
                    ++m_report.finishedByExercise[std::string(exerciseInfo(finished).flag)];
                }
            }
        }
    }

    if (scene == kStartScene && e.screen().orientation() != Orientation::Portrait)
        return fail("the main menu is shown in landscape");

    m_readings.clear();
    for (const std::string& name : m_counterObjects)
        if (Object* o = e.scene()->find(name)) readCounters(*o, m_readings);
    for (const CounterReading& r : m_readings) {
        // The first reading of a counter is only its baseline, whatever its value.
        auto [it, fresh] = m_counters.try_emplace(r.name, r.value);
        if (fresh) continue;
        long before = it->second;
        bool ok = r.value >= before || (r.kind == CounterKind::ForwardThenZero && r.value == 0);
        // Zero is final for this kind. In the sequence 3, 0, 1 the drop to 0 is allowed, and the 1
        // would pass the test above because it is not below 0; this line rejects it.
        if (r.kind == CounterKind::ForwardThenZero && before == 0 && r.value != 0) ok = false;
        if (!ok)
            return fail("step counter " + r.name + " moved back from " + std::to_string(before) + " to " +
                        std::to_string(r.value));
        it->second = r.value;
    }

    // The file is read only in a frame where the save count changed, and once even if several
    // saves fell in that frame.
    if (e.preferences().saveCount() != m_saves) {
        m_saves = e.preferences().saveCount();
        if (!preferencesFileHoldsTheStore()) return false;
    }
    return true;
}

bool Checker::preferencesFileHoldsTheStore() {
    const Preferences& prefs = m_session.engine().preferences();
    bool readable = false;
    std::string text = readWhole(prefs.path(), readable);
    if (!readable) return fail("the preferences file " + prefs.path() + " is missing after a save");
    auto values = Preferences::parse(text);
    if (!values) return fail("the preferences file does not parse after a save (" + values.error() + ")");
    // Values set after the save are in memory but not yet in the file, so the two are compared
    // only while nothing is pending.
    if (!prefs.dirty() && values.value() != prefs.values())
        return fail("the preferences file does not hold the values just saved");
    return true;
}

// Keeps the first reason and drops later ones. The result is false in every case, so a check can
// report and leave in one return statement.
bool Checker::fail(const std::string& why) {
    if (violation.empty()) violation = why;
    return false;
}

}  // namespace survexa::soak
