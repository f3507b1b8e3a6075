// The demo tour. Every step looks at what the scene shows before it acts, the way a learner
// would: a step whose control is missing or hidden is passed over, so the tour runs with
// whatever the scenes offer.
// Sections: helpers, the menu part, one exercise, the tour.
#include "app/demo.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "navigation/exercises.h"
#include "platform/engine.h"
#include "platform/printable.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace survexa {
namespace {

constexpr int kParts = 6;
const char* const kKeys[] = {"FOne",   "FTwo",      "FThree", "FFour",    "Left",   "Right", "Top",
                             "Bottom", "BackSpace", "Shift",  "Function", "Escape", "Enter"};
const char* const kScrews[] = {"FocusScrew", "PitchScrew", "HorizontalTS", "VerticalTS"};

class Tour {
public:
    Tour(Session& session, ScriptDriver& driver, const Options& options, const DemoHooks& hooks)
        : m_session(session), m_driver(driver), m_options(options), m_hooks(hooks) {}

    // ---- helpers ----

    Engine& engine() { return m_session.engine(); }
    // The tour ends when the app quits or a screenshot could not be written.
    bool over() { return m_session.quit() || m_failedShots; }
    std::string sceneName() { return engine().scene() ? engine().scene()->name() : ""; }

    void caption(int part, const std::string& title) {
        m_part = part;
        std::string text = "Demo " + std::to_string(part) + "/" + std::to_string(kParts) + ": " + title;
        if (m_hooks.caption) m_hooks.caption(text);
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }

    void wait(double seconds) {
        if (m_failedShots) return;
        m_driver.frames(static_cast<long>(std::ceil(seconds / m_options.dt - 1e-9)));
    }

    bool shown(const std::string& name) {
        Object* o = engine().find(name);
        return o && o->visible();
    }

    // Taps the object if it is there, shown and not covered; otherwise passes over it.
    bool tap(const std::string& name, double settle = 0.4) {
        if (over() || !shown(name)) return false;
        if (!m_driver.tap(name)) return false;
        wait(settle);
        return true;
    }

    void shot(const std::string& what) {
        if (m_options.screenshots.empty() || !m_hooks.screenshot || over()) return;
        char name[160];
        std::snprintf(name, sizeof name, "%03d_%d_%s.png", ++m_shots, m_part, what.c_str());
        if (auto written = m_hooks.screenshot(m_options.screenshots + "/" + name); !written) {
            std::fprintf(stderr, "survexa: %s\n", printable(written.error()).c_str());
            m_failedShots = true;
        }
    }

    // Back at the menu with the onboarding panel out of the way.
    void toMenu() {
        if (sceneName() != "StartSceneTS") {
            m_driver.back(1);
            wait(0.3);
        }
        if (tap("OnboardingBtn")) wait(1.2);
    }

    // ---- the menu part ----

    void menu() {
        caption(1, "Main menu");
        wait(1.0);
        shot("onboarding");
        tap("OnboardingBtn");
        wait(1.5);
        shot("menu");
        if (tap("InfoBtn", 0.8)) {
            shot("menu_info");
            tap("InfoCloseBtn");
        }
        if (tap("PartsBtn", 1.0)) {
            shot("parts_intro");
            for (int i = 0; i < 4 && tap("IntroBtn", 0.8); ++i)
                if (i == 0) shot("parts_intro");
            tap("IntroSkipBtn");
            for (const char* part :
                 {"pitchScrew", "focusScrew", "tangentialScrewH", "tangentialScrewV", "bubble", "level", "gunSight"})
                if (tap(part, 1.2)) shot(std::string("parts_") + part);
            tap("BackBtn", 0.5);
        }
        toMenu();
        if (tap("FinishesBtn", 1.0)) {
            shot("finishes");
            if (tap("GoldBtn", 1.0)) shot("finish_gold");
            tap("BackBtn", 0.5);
        }
        toMenu();
    }

    // ---- one exercise ----

    // The cued key of the instrument panel: the one shown in the cue's red, in its normal state
    // or, once pressed, in its highlighted state.
    static bool cueRed(const Color& c) { return c.a > 0.5f && c.r > 0.6f && c.g < 0.4f && c.b < 0.4f; }
    std::string cuedKey() {
        for (bool normal : {true, false})
            for (const char* key : kKeys) {
                Object* o = engine().find(key);
                const Button* b = o && o->visible() ? o->get<Button>() : nullptr;
                if (b && cueRed(normal ? b->colors.normalColor : b->colors.highlightedColor)) return key;
            }
        return {};
    }

    bool glows(const char* name) {
        Object* o = engine().find(name);
        if (!o || !o->visible()) return false;
        const MeshRenderer* r = o->get<MeshRenderer>();
        return r && r->material && r->material->name == "Glow";
    }

    bool sighting() {
        for (const char* screw : kScrews)
            if (glows(screw)) return true;
        return false;
    }

    // A sight as a learner takes it: a finger on the telescope view turns the highlighted screw
    // sideways, then the vertical motion screw downwards.
    void takeSight() {
        Vec2 size = engine().screen().size();
        m_driver.touch({size.x * 0.5f, size.y * 0.667f});
        shot("sight");
        int frames = 0;
        while (!over() && frames < 900 && (glows("FocusScrew") || glows("PitchScrew") || glows("HorizontalTS"))) {
            m_driver.drag({-6, 0}, 1);
            ++frames;
        }
        while (!over() && frames < 1800 && glows("VerticalTS")) {
            m_driver.drag({0, -6}, 1);
            ++frames;
        }
        m_driver.release();
        wait(0.5);
        shot("sighted");
        if (sighting()) tap("SkipSightinfBtn");
    }

    // Levelling: a finger resting on the foot screws moves the bubble to the middle.
    void level() {
        Vec2 size = engine().screen().size();
        for (int round = 0; round < 3 && !over() && !shown("TSInfoCanvas"); ++round) {
            m_driver.touch({size.x * 0.5f, size.y * 0.11f});
            for (int i = 0; i < 30 && !over() && !shown("TSInfoCanvas"); ++i) {
                m_driver.drag({0, 0}, 15);
                if (round == 0 && i == 4) shot("levelling");
            }
            m_driver.release();
            wait(3.2);
        }
        shot("levelled");
    }

    void exercise(int part, const std::string& title, const std::string& button) {
        if (m_failedShots) return;
        caption(part, title);
        toMenu();
        if (!tap(button, 1.0)) {
            std::printf("demo: %s is not in the menu; passed over\n", button.c_str());
            return;
        }
        shot("start");
        int idle = 0, pages = 0;
        for (int step = 0; step < 120 && !over() && sceneName() == "PracticalSceneTS" && idle < 6; ++step) {
            std::string key;
            if (shown("TSInfoCanvas") && tap("TSInfoBtn", 0.6)) {
                shot("info");
            } else if (shown("TSCanvas") && shown("TiltCanvas") && !shown("TSInfoCanvas")) {
                level();
            } else if (shown("TSCanvas") && !(key = cuedKey()).empty() && tap(key, 1.3)) {
                shot(std::string("key_") + key);
            } else if (sighting()) {
                takeSight();
            } else if (tap("MainBtn", 2.8)) {
                shot("main_button");
            } else if (tap("RateUsCloseBtn", 0.5)) {
            } else if (tap("InfoBtn", 0.7)) {
                if (++pages <= 2) shot("page");
            } else {
                ++idle;
                wait(0.5);
                continue;
            }
            idle = 0;
        }
        if (sceneName() == "PracticalSceneTS") {
            shot("left");
            std::printf("demo: %s left before its end\n", title.c_str());
            m_driver.back(1);  // an exercise that cannot go on: back to the menu
            wait(0.3);
        } else {
            std::printf("demo: %s completed\n", title.c_str());
        }
    }

    // ---- the tour ----

    int run() {
        if (!m_options.screenshots.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(m_options.screenshots, ec);
            if (ec) {
                std::fprintf(stderr, "survexa: cannot make the screenshot folder %s\n", m_options.screenshots.c_str());
                return 2;
            }
        }
        menu();
        // The exercises are parts 2 onwards of the tour, in the table's order.
        int part = 2;
        for (const ExerciseInfo& e : kExercises) exercise(part++, std::string(e.title), std::string(e.menuButton));
        // A screenshot that could not be written ends the tour as bad output would.
        if (m_failedShots) return 2;
        toMenu();
        if (m_hooks.caption) m_hooks.caption("Demo complete");
        wait(1.0);
        shot("end");
        if (m_failedShots) return 2;
        if (!m_options.screenshots.empty())
            std::printf("demo: %d screenshots in %s\n", m_shots, m_options.screenshots.c_str());
        return 0;
    }

private:
    Session& m_session;
    ScriptDriver& m_driver;
    const Options& m_options;
    const DemoHooks& m_hooks;
    int m_part = 0;
    int m_shots = 0;
    bool m_failedShots = false;
};

}  // namespace

int runDemo(Session& session, ScriptDriver& driver, const Options& options, const DemoHooks& hooks) {
    return Tour(session, driver, options, hooks).run();
}

}  // namespace survexa
