#pragma once
// Runs a parsed script against a session: scripted input, frames, snapshots, screenshots.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/session.h"
#include "platform/result.h"

namespace survexa {

class ScriptDriver {
public:
    ScriptDriver(Session& session, std::ostream& out) : m_session(session), m_out(out) {}

    // Writes a PNG of the last frame; fails with a reason. Unset in headless mode.
    std::function<Status(const std::string& path)> screenshot;

    // Runs the lines until the end, `quit`, or the app quitting. Fails on a runtime error
    // (unknown or hidden object, a tap taken by another target, ...) with its line.
    Result<void, ScriptError> run(const std::vector<ScriptLine>& lines);

    // Single steps, usable by other hosts (demo, soak).
    void frames(long n);
    Status tap(const std::string& name);
    void back(long frames);
    void touch(Vec2 position);
    void drag(Vec2 delta, long frames);
    void release();
    // Types the text on the keyboard, as one edit, and runs a frame.
    void type(const std::string& text);
    Status call(const std::string& name, const std::string& method);
    void dump();

private:
    Session& m_session;
    std::ostream& m_out;
    Vec2 m_pointer{0.0f};
    bool m_touching = false;
};

// The object a script names: by its name, or by an earlier name it had (logged as such).
Object* findScripted(Engine& engine, const std::string& name);

// Where a tap on the named object lands: the centre of its UI rectangle, or its projected
// centre for a 3D object. A failure says why when the object is unknown, hidden or another
// target takes the tap.
Result<Vec2> tapPoint(Engine& engine, const std::string& name);

}  // namespace survexa
