// The random-input soak. Sections: step counters; the checks after every frame; targets on the
// screen; the events; the run.
#include "app/monkey.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "app/driver.h"
#include "app/modes.h"
#include "app/session.h"
#include "navigation/main_singleton_controller.h"
#include "navigation/scene_names.h"
#include "panel/panel_model.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"
#include "platform/ui.h"

#if __has_include("practical/button_clicks.h")
#include "practical/button_clicks.h"
#define SURVEXA_MONKEY_WALKTHROUGH 1
#endif
#if __has_include("panel/station_orientation.h") && __has_include("panel/observation.h") && \
    __has_include("panel/resection.h") && __has_include("panel/setting_out.h") && __has_include("panel/tilt.h")
#include "panel/observation.h"
#include "panel/resection.h"
#include "panel/setting_out.h"
#include "panel/station_orientation.h"
#include "panel/tilt.h"
#define SURVEXA_MONKEY_PANEL 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SURVEXA_MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SURVEXA_MONKEY_ASAN 1
#endif
#endif
#ifdef SURVEXA_MONKEY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace survexa {
namespace {

// ---- step counters ----

// How a step counter may move. Forward: never back. ForwardThenZero: never back, except that the
// end of the exercise sets it to 0, where it then stays.
enum class CounterKind { Forward, ForwardThenZero };

struct CounterReading {
    std::string name;  // object/counter
    long value;
    CounterKind kind;
};

// Reads the counters of one object's behaviours; returns whether it has any.
bool readCounters(Object& o, std::vector<CounterReading>& out, bool startedOnly = true) {
    size_t before = out.size();
    for (const auto& c : o.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // Before its scene start a behaviour holds no step yet.
        if (!b || (startedOnly && !b->isStarted())) continue;
        [[maybe_unused]] auto add = [&](const char* counter, long value, CounterKind kind) {
            out.push_back({o.name() + "/" + counter, value, kind});
        };
#ifdef SURVEXA_MONKEY_WALKTHROUGH
        if (auto* w = dynamic_cast<ButtonClicksTS*>(b)) {
            add("click", w->infoStep(), CounterKind::Forward);
            add("buttonClick", w->mainStep(), CounterKind::Forward);
        }
#endif
#ifdef SURVEXA_MONKEY_PANEL
        // Tilt's page goes from 3 back to 2 by design and is not checked.
        if (auto* p = dynamic_cast<StationOrientationTS*>(b)) add("page", p->page, CounterKind::ForwardThenZero);
        if (auto* p = dynamic_cast<ObservationTS*>(b)) add("page", p->page, CounterKind::ForwardThenZero);
        if (auto* p = dynamic_cast<ResectionTS*>(b)) {
            add("page", p->page, CounterKind::Forward);
            add("downclick", p->downclick, CounterKind::Forward);
            add("buttonClicks", p->buttonClicks, CounterKind::Forward);
        }
        if (auto* p = dynamic_cast<SettingOutTS*>(b)) {
            add("page", p->page, CounterKind::Forward);
            add("buttonClicks", p->buttonClicks, CounterKind::Forward);
        }
        if (auto* p = dynamic_cast<TiltTS*>(b)) add("buttonClicks", p->buttonClicks, CounterKind::Forward);
#endif
    }
    return out.size() != before;
}

// The objects of the current scene whose behaviours keep step counters, by name (looked up
// again every frame, so an object removed meanwhile is simply skipped).
std::vector<std::string> counterObjects(Engine& engine) {
    std::vector<std::string> names;
    std::vector<CounterReading> scratch;
    if (Scene* scene = engine.scene())
        scene->visit([&](Object& o) {
            if (readCounters(o, scratch, false)) names.push_back(o.name());
        });
    return names;
}

// ---- the checks after every frame ----

constexpr const char* kControllers[] = {"StationOrientationController", "ObservationController",
                                        "ResectionController", "SettingOutController", "TiltController"};

std::string readWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Checker {
public:
    Checker(Session& session, MonkeyReport& report) : m_session(session), m_report(report) {
        m_saves = session.engine().preferences().saveCount();
    }

    // The checks; returns false with `why` set at the first failure.
    bool afterFrame() {
        Engine& e = m_session.engine();
        ++m_report.frames;
        const std::string scene = e.scene() ? e.scene()->name() : std::string();
        if (e.sceneLoads() != m_loads) {
            m_loads = e.sceneLoads();
            m_counters.clear();
            m_counterObjects = counterObjects(e);
            m_endSeenHidden = false;
            m_finishedThisVisit = false;
            ++m_report.sceneLoads;
            ++visits[scene];
            if (scene == kPracticalScene) m_launched = true;
        }

        int live = MainSingletonControllerTS::liveCount(e);
        if (live != 1) return fail(std::to_string(live) + " selection objects (one expected) in " + scene);

        if (m_launched) {
            auto* s = MainSingletonControllerTS::MyInstance;
            int flags = s ? s->GetStationOrientation() + s->GetObservation() + s->GetResection() + s->GetSettingOut() +
                                s->GetTilt()
                          : 0;
            if (flags != 1) return fail(std::to_string(flags) + " exercises selected after a launch (one expected)");
        }

        if (scene == kPracticalScene) {
            int present = 0, active = 0;
            std::string names;
            for (const char* name : kControllers)
                if (Object* o = e.scene()->find(name)) {
                    ++present;
                    if (o->activeSelf()) {
                        ++active;
                        names += std::string(names.empty() ? "" : ", ") + name;
                    }
                }
            if (present > 0 && active != 1)
                return fail(std::to_string(active) + " exercise controllers active (one expected)" +
                            (names.empty() ? "" : ": " + names));
            if (Object* end = e.find("InfoEnd")) {
                if (!end->visible()) m_endSeenHidden = true;
                else if (m_endSeenHidden && !m_finishedThisVisit) {
                    m_finishedThisVisit = true;
                    ++m_report.exercisesFinished;
                    if (auto* s = MainSingletonControllerTS::MyInstance)
                        ++m_report.finishedByExercise[s->GetStationOrientation() ? "StationOrientation"
                                                      : s->GetObservation()       ? "Observation"
                                                      : s->GetResection()         ? "Resection"
                                                      : s->GetSettingOut()        ? "SettingOut"
                                                                                  : "Tilt"];
                }
            }
        }

        if (scene == kStartScene && e.screen().orientation() != Orientation::Portrait)
            return fail("the main menu is shown in landscape");

        m_readings.clear();
        for (const std::string& name : m_counterObjects)
            if (Object* o = e.scene()->find(name)) readCounters(*o, m_readings);
        for (const CounterReading& r : m_readings) {
            auto [it, fresh] = m_counters.try_emplace(r.name, r.value);
            if (fresh) continue;
            long before = it->second;
            bool ok = r.value >= before || (r.kind == CounterKind::ForwardThenZero && r.value == 0);
            if (r.kind == CounterKind::ForwardThenZero && before == 0 && r.value != 0) ok = false;
            if (!ok)
                return fail("step counter " + r.name + " moved back from " + std::to_string(before) + " to " +
                            std::to_string(r.value));
            it->second = r.value;
        }

        if (e.preferences().saveCount() != m_saves) {
            m_saves = e.preferences().saveCount();
            if (!preferencesFileHoldsTheStore()) return false;
        }
        return true;
    }

    // The file parses, and holds the values in memory when nothing was set since the save.
    bool preferencesFileHoldsTheStore() {
        const Preferences& prefs = m_session.engine().preferences();
        bool readable = false;
        std::string text = readWhole(prefs.path(), readable);
        if (!readable) return fail("the preferences file " + prefs.path() + " is missing after a save");
        std::map<std::string, Preferences::Value> values;
        std::string why;
        if (!Preferences::parse(text, values, why))
            return fail("the preferences file does not parse after a save (" + why + ")");
        if (!prefs.dirty() && values != prefs.values())
            return fail("the preferences file does not hold the values just saved");
        return true;
    }

    bool fail(const std::string& why) {
        if (violation.empty()) violation = why;
        return false;
    }

    std::string violation;
    std::map<std::string, long> visits;

private:
    Session& m_session;
    MonkeyReport& m_report;
    int m_loads = -1;
    int m_saves = 0;
    bool m_launched = false;
    bool m_endSeenHidden = false;
    bool m_finishedThisVisit = false;
    std::map<std::string, long> m_counters;
    std::vector<std::string> m_counterObjects;
    std::vector<CounterReading> m_readings;
};

// ---- targets on the screen ----

struct Target {
    std::string name;
    Rect rect;      // UI targets: the part of the rectangle on the screen
    Vec2 point{};   // 3D targets: where the tap lands
    bool ui = true;
    double weight = 1.0;  // how likely the learner picks it
};

// The learner follows cues more often than not and leaves a scene less often than the rest:
// keys showing the cue colour weigh more, back buttons less.
double weightOf(const Object& o, const Button& button) {
    const Color& cue = kCueColor;
    const Color& c = button.colors.normalColor;
    if (std::fabs(c.r - cue.r) < 0.01f && std::fabs(c.g - cue.g) < 0.01f && std::fabs(c.b - cue.b) < 0.01f) return 4.0;
    if (o.name().find("Back") != std::string::npos) return 0.3;
    return 1.0;
}

bool related(const Object* a, const Object* b) {
    for (const Object* o = a; o; o = o->parent())
        if (o == b) return true;
    return false;
}

// Buttons whose centre the pointer reaches, and 3D objects with a collider that a tap reaches.
void collectTargets(Engine& e, std::vector<Target>& buttons, std::vector<Target>& parts) {
    buttons.clear();
    parts.clear();
    Vec2 screen = e.screen().size();
    auto gather = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            if (!o.visible() || o.destroyed()) return;
            if (o.get<Button>() && o.get<UiRect>()) {
                Rect r = e.ui().screenRect(o);
                float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
                float x1 = std::min(r.x + r.width, screen.x), y1 = std::min(r.y + r.height, screen.y);
                if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) return;
                Rect onScreen{x0, y0, x1 - x0, y1 - y0};
                Hit hit = e.ui().hitTest(onScreen.center());
                if (hit.receiver && related(hit.receiver, &o))
                    buttons.push_back({o.name(), onScreen, {}, true, weightOf(o, *o.get<Button>())});
            } else if (o.get<Collider>() && e.find(o.name()) == &o) {
                Vec2 p;
                std::string why;
                if (tapPoint(e, o.name(), p, why)) parts.push_back({o.name(), {}, p, false});
            }
        });
    };
    gather(e.scene());
    gather(&e.persistentScene());
}

// ---- the events ----

class Learner {
public:
    explicit Learner(unsigned long seed) : m_random(seed) {}

    long between(long low, long high) { return std::uniform_int_distribution<long>(low, high)(m_random); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    bool chance(double p) { return real(0.0, 1.0) < p; }

private:
    std::mt19937_64 m_random;
};

// The last events as script lines, to show what led to a violation.
class Trail {
public:
    void add(std::string lines) {
        m_lines.push_back(std::move(lines));
        if (m_lines.size() > kKept) m_lines.pop_front();
    }
    std::string text() const {
        std::string all;
        for (const auto& l : m_lines) all += "  " + l + "\n";
        return all;
    }

private:
    static constexpr size_t kKept = 24;
    std::deque<std::string> m_lines;
};

std::string pixel(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f %.0f", p.x, p.y);
    return buf;
}

// One event of the restless learner. Returns a description as script lines.
std::string sendEvent(Session& session, ScriptDriver& driver, Learner& learner, std::vector<Target>& buttons,
                      std::vector<Target>& parts) {
    Engine& e = session.engine();
    Vec2 screen = e.screen().size();
    auto anywhere = [&] {
        return Vec2(std::floor(learner.real(0.0, screen.x)), std::floor(learner.real(0.0, screen.y)));
    };
    auto tapAt = [&](Vec2 p, const std::string& what) {
        driver.touch(p);
        driver.release();
        return "touch " + pixel(p) + "  # tap " + what + "\n  release";
    };

    double roll = learner.real(0.0, 1.0);
    if (roll < 0.50) {  // a tap on something the learner sees
        collectTargets(e, buttons, parts);
        double which = learner.real(0.0, 1.0);
        if (!buttons.empty() && (which < 0.85 || parts.empty())) {
            double total = 0;
            for (const Target& b : buttons) total += b.weight;
            double at = learner.real(0.0, total);
            size_t index = 0;
            while (index + 1 < buttons.size() && at >= buttons[index].weight) at -= buttons[index++].weight;
            const Target& t = buttons[index];
            Vec2 p(std::floor(t.rect.x + learner.real(0.1, 0.9) * t.rect.width),
                   std::floor(t.rect.y + learner.real(0.1, 0.9) * t.rect.height));
            return tapAt(p, t.name);
        }
        if (!parts.empty()) {
            const Target& t = parts[static_cast<size_t>(learner.between(0, static_cast<long>(parts.size()) - 1))];
            return tapAt(t.point, t.name);
        }
        return tapAt(anywhere(), "the screen");
    }
    if (roll < 0.55) return tapAt(anywhere(), "the screen");
    if (roll < 0.70) {  // a swipe: random direction and length, over some frames
        Vec2 start = anywhere();
        double angle = learner.real(0.0, 6.283185307179586);
        double length = learner.real(5.0, 700.0);
        long frames = learner.between(1, 40);
        Vec2 step(std::round(std::cos(angle) * length / frames), std::round(std::sin(angle) * length / frames));
        driver.touch(start);
        driver.drag(step, frames);
        driver.release();
        return "touch " + pixel(start) + "\n  drag " + pixel(step) + " " + std::to_string(frames) + "\n  release";
    }
    if (roll < 0.74) {  // a finger resting on the screen
        Vec2 start = anywhere();
        long frames = learner.between(1, 60);
        driver.touch(start);
        driver.drag(Vec2(0.0f), frames);
        driver.release();
        return "touch " + pixel(start) + "\n  drag 0 0 " + std::to_string(frames) + "\n  release";
    }
    if (roll < 0.75) {  // the back key, held
        long frames = learner.between(1, 8);
        driver.back(frames);
        return "back " + std::to_string(frames);
    }
    // A pause, now and then a long one, so routines and animations complete.
    long frames = learner.chance(0.05) ? learner.between(120, 400) : learner.between(1, 40);
    driver.frames(frames);
    return "frames " + std::to_string(frames);
}

// ---- crash reports ----

// What a crash report names: the seed and the event being sent.
volatile unsigned long g_seed = 0;
volatile long g_event = 0;

void tellWhereItCrashed() {
    char line[160];
    int n = std::snprintf(line, sizeof line, "monkey: crashed at event %ld (seed %lu)\n", g_event, g_seed);
    if (n > 0) [[maybe_unused]] auto written = ::write(2, line, static_cast<size_t>(n));
}

#ifndef SURVEXA_MONKEY_ASAN
void onFatalSignal(int signal) {
    tellWhereItCrashed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void installCrashReport() {
#ifdef SURVEXA_MONKEY_ASAN
    __sanitizer_set_death_callback(tellWhereItCrashed);
#else
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, onFatalSignal);
#endif
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

// ---- the run ----

Monkey::Monkey(const Options& options, std::ostream& out) : m_options(options), m_out(out) {}

int Monkey::run() {
    m_report = {};
    const long total = std::max(0L, m_options.monkeyEvents);
    const long every = progressEvery > 0 ? progressEvery : std::max(10000L, total / 10);
    Learner learner(m_options.seed);
    Trail trail;
    NullBuffer nullBuffer;
    std::ostream nowhere(&nullBuffer);
    std::vector<Target> buttons, parts;
    std::map<std::string, long> visits;
    g_seed = m_options.seed;

    Options options = m_options;
    options.mode = Mode::Headless;
    std::unique_ptr<Session> session;
    std::unique_ptr<Checker> checker;
    std::unique_ptr<ScriptDriver> driver;

    auto violation = [&](const std::string& why) {
        m_report.violated = true;
        m_report.violationEvent = m_report.events;
        m_report.violation = why;
        m_out << "monkey: violation at event " << m_report.events << " of seed " << m_options.seed << ": " << why
              << "\nmonkey: reproduce with --monkey " << m_report.events << " --seed " << m_options.seed
              << " starting from the same preferences file; the last events as script lines:\n"
              << trail.text() << std::flush;
        return 1;
    };
    std::map<std::string, Preferences::Value> loaded;
    auto launch = [&] {
        if (checker)
            for (const auto& [name, n] : checker->visits) visits[name] += n;
        driver.reset();
        checker.reset();
        session.reset();  // the previous run ends before the next starts
        session = std::make_unique<Session>(options);
        session->engine().log().addSink([this](LogLevel level, std::string_view) {
            if (level != LogLevel::Info) ++m_report.warnings;
        });
        checker = std::make_unique<Checker>(*session, m_report);
        Checker* c = checker.get();
        bool* stop = &m_stop;
        session->engine().afterFrame = [c, stop] {
            if (!*stop && !c->afterFrame()) *stop = true;
        };
        session->loadPreferences();
        // What the new run read from the file, before its scenes start and change it in memory.
        loaded = session->engine().preferences().values();
        session->startFirstScene();
        driver = std::make_unique<ScriptDriver>(*session, nowhere);
    };

    m_stop = false;
    try {
        launch();
        while (m_report.events < total && !terminationSignal()) {
            g_event = m_report.events + 1;
            if (beforeEvent) beforeEvent(*session, m_report.events + 1);
            ++m_report.events;
            if (learner.chance(0.002)) {
                // Killed: what the last completed save wrote is what the next run reads.
                bool readable = false;
                std::string text = readWhole(session->engine().preferences().path(), readable);
                std::map<std::string, Preferences::Value> onDisk;
                std::string why;
                if (readable && !Preferences::parse(text, onDisk, why))
                    return violation("the preferences file does not parse when the app is killed (" + why + ")");
                launch();
                ++m_report.kills;
                trail.add("# the app was killed and started again");
                if (m_stop) return violation(checker->violation);
                if (loaded != onDisk)
                    return violation("after a kill the app did not read back what the last save wrote");
                continue;
            }
            trail.add(sendEvent(*session, *driver, learner, buttons, parts));
            if (m_stop) return violation(checker->violation);
            if (session->quit() && !terminationSignal()) {
                // A normal end, then a fresh start on the same file: what was saved comes back.
                session->finish();
                auto saved = session->engine().preferences().values();
                if (session->engine().preferences().saveCount() > 0 && !checker->preferencesFileHoldsTheStore()) return violation(checker->violation);
                launch();
                ++m_report.relaunches;
                trail.add("# the app quit and was started again");
                if (m_stop) return violation(checker->violation);
                if (loaded != saved)
                    return violation("a relaunch did not read back the preferences saved at the end of the last run");
            }
            if (m_report.events % every == 0 && m_report.events < total) {
                m_out << "monkey: " << m_report.events << "/" << total << " events, " << m_report.relaunches
                      << " relaunches, " << m_report.sceneLoads << " scenes visited, " << m_report.exercisesFinished
                      << " exercises finished\n"
                      << std::flush;
            }
        }
        session->finish();
        if (session->engine().preferences().saveCount() > 0 && !checker->preferencesFileHoldsTheStore())
            return violation(checker->violation);
    } catch (const std::exception& ex) {
        return violation(std::string("an exception escaped: ") + ex.what());
    }
    for (const auto& [name, n] : checker->visits) visits[name] += n;
    m_out << "monkey: " << m_report.frames << " frames; scenes visited:";
    for (const auto& [name, n] : visits) m_out << " " << name << " " << n;
    m_out << "; " << m_report.exercisesFinished << " exercises finished (";
    for (const auto& [name, n] : m_report.finishedByExercise)
        m_out << (name == m_report.finishedByExercise.begin()->first ? "" : ", ") << name << " " << n;
    m_out << "); " << m_report.kills << " kills; "
          << m_report.warnings << " warnings\n";
    m_out << "monkey: " << m_report.events << " events, " << m_report.relaunches << " relaunches, 0 violations\n"
          << std::flush;
    return 0;
}

int runMonkey(const Options& options) {
    installCrashReport();
    Options o = options;
    std::string scratch;
    if (!o.prefsGiven) {
        // Without --prefs the soak keeps away from the learner's own file. Memory-backed
        // storage, where there is some, keeps the many saves' flushes cheap.
        std::error_code ec;
        bool shm = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
        std::string where = shm ? "/dev/shm/survexa-monkey-XXXXXX" : "/tmp/survexa-monkey-XXXXXX";
        std::vector<char> pattern(where.begin(), where.end());
        pattern.push_back('\0');
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "survexa: cannot make a folder for the soak's preferences\n");
            return 1;
        }
        scratch = pattern.data();
        o.prefs = scratch + "/preferences.json";
    }
    Monkey monkey(o, std::cout);
    int code = monkey.run();
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}

}  // namespace survexa
