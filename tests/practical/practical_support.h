#pragma once
// Shared by the practical scene's tests: an app opened on one exercise, and short ways to read
// the snapshot.
#include <string>

#include "platform/rendering.h"
#include "support/harness.h"

namespace survexa::testing {

struct ExerciseRun {
    TempDir dir;
    App app{dir.file("prefs.json")};

    // Opens the exercise from the menu; the practical scene is loaded when this returns.
    explicit ExerciseRun(const std::string& exerciseButton) {
        app.run("tap OnboardingBtn\ntap " + exerciseButton + "\nframes 1");
    }
    Json state(const std::string& script = {}) { return app.state(script); }
    // Leaves the introduction through the skip control: the main button comes into view.
    void skipIntroduction() { app.run("tap SkipBtn"); }
    Object& object(const std::string& name) { return *app.engine().find(name); }
    // What the exercise controller does when it closes the instrument panel.
    void closePanel() {
        object("TSCanvas").setActive(false);
        app.engine().screen().setOrientation(Orientation::Portrait);
    }
};

inline const Json& obj(const Json& s, const std::string& name) { return s.at("objects").at(name); }
inline bool shown(const Json& s, const std::string& name) { return obj(s, name).at("visible").get<bool>(); }
inline std::string text(const Json& s, const std::string& name) { return obj(s, name).at("text").get<std::string>(); }
inline std::string materialOf(const Json& s, const std::string& name) {
    return obj(s, name).at("material").get<std::string>();
}
inline Json triggers(const Json& s, const std::string& name) { return obj(s, name).at("triggers"); }

}  // namespace survexa::testing
