/*
 * Plays a parsed script by feeding pointer, key and text input to the session's engine and running
 * frames so that each step takes effect. Objects are looked up by name; a tap also needs a screen
 * point that passes a hit test before any input is sent. The step methods share the pointer's last
 * position and whether it is down, so a drag continues from wherever the last tap, touch or drag
 * left it. The script loop hands each line to one of these steps and adds the line's number to a
 * failure. Frames stop as soon as the session quits.
 */
#include "app/driver.h"

#include <algorithm>
#include <cmath>

#include "app/snapshot.h"
#include "platform/behaviour.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace survexa {
namespace {

// True when the two are the same object or one is an ancestor of the other. Both directions count
// because a script may name a label inside a button or a panel around it, while the hit test
// reports the object that takes the tap.
bool related(const Object* a, const Object* b) {
    for (const Object* o = a; o; o = o->parent())
        if (o == b) return true;
    for (const Object* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

// Objects that scripts may still know by an earlier name, for a while: the lookup finds them
// under their name now and logs the change once a use.
struct Renamed {
    const char* before;
    const char* now;
};
// Consulted only after the name itself finds nothing, so an object that really bears an old name
// is returned without a warning.
constexpr Renamed kRenamed[] = {
    {"IntroHeading", "HeadingText"},
    {"IntroText", "ImageText"},
    {"IntroBtnText", "ButtonText"},
};

}  // namespace

Object* findScripted(Engine& engine, const std::string& name) {
    if (Object* o = engine.find(name)) return o;
    for (const Renamed& r : kRenamed)
        if (name == r.before)
            if (Object* o = engine.find(r.now)) {
                engine.log().warning(std::string("script: ") + r.before + " is now named " + r.now +
                                     "; the old name will go");
                return o;
            }
    return nullptr;
}

// Collects the points where the target could be touched, then returns the first whose hit test
// gives a receiver related to it. A UI object yields one point; a 3D object yields one for each
// camera that can project its centre, or none.
Result<Vec2> tapPoint(Engine& engine, const std::string& fullName) {
    Object* target = findScripted(engine, fullName);
    const std::string name = shortened(fullName);  // as the messages quote it
    if (!target)
        return Failure{"no object named " + name + " in scene " + (engine.scene() ? engine.scene()->name() : "")};
    if (!target->visible()) return Failure{name + " is hidden"};
    std::vector<Vec2> candidates;
    if (target->get<UiRect>()) {
        candidates.push_back(engine.ui().screenRect(*target).center());
    } else {
        // A 3D object: its centre as each camera that draws it sees it, top camera first.
        std::vector<Camera*> cameras;
        auto gather = [&](const Scene* scene) {
            if (!scene) return;
            scene->visit([&](Object& o) {
                if (o.visible())
                    if (auto* c = o.get<Camera>(); c && c->draws(target->layer)) cameras.push_back(c);
            });
        };
        gather(engine.scene());
        gather(&engine.persistentScene());
        // The sort is stable, so cameras of equal depth keep the order they were gathered in: the
        // current scene's before the persistent scene's.
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
        Vec3 centre = target->transform.worldPosition();
        // A collider's centre is an offset in the object's own space. The fourth component of 1
        // makes the world matrix apply its translation as well as rotation and scale.
        if (auto* collider = target->get<Collider>())
            centre = Vec3(target->transform.worldMatrix() * Vec4(collider->center, 1.0f));
        Vec2 screen = engine.screen().size();
        for (Camera* c : cameras)
            if (auto p = c->worldToScreen(centre, screen)) candidates.push_back(*p);
    }
    std::string taker;
    for (Vec2 p : candidates) {
        Hit hit = engine.ui().hitTest(p);
        if (hit.receiver && related(hit.receiver, target)) return p;
        // Remembers the first obstacle with a name, for the failure message: the receiver if there
        // is one, else the graphic that was hit, else "nothing". An empty name leaves this unset,
        // so a later candidate may still fill it.
        if (taker.empty()) taker = hit.receiver ? hit.receiver->name() : hit.graphic ? hit.graphic->name() : "nothing";
    }
    return Failure{candidates.empty()
                       ? name + " is not on the screen"
                       : "another target takes the tap on " + name + " (" + (taker.empty() ? "unnamed" : taker) + ")"};
}

void ScriptDriver::frames(long n) {
    for (long i = 0; i < n && !m_session.quit(); ++i) m_session.frame();
}

// The press and the lift get a frame each, so the app sees the pointer down before it sees it up.
// The point is found first; on failure no input has been sent and the pointer state is unchanged.
Status ScriptDriver::tap(const std::string& name) {
    auto point = tapPoint(m_session.engine(), name);
    if (!point) return Failure{point.error()};
    const Vec2 p = point.value();
    Input& input = m_session.engine().input();
    input.pointerDown(p);
    frames(1);
    input.pointerUp(p);
    frames(1);
    m_pointer = p;
    m_touching = false;
    return {};
}

// The key goes up after the last frame without running another, so the app sees the lift in
// whatever frame comes next.
void ScriptDriver::back(long n) {
    Input& input = m_session.engine().input();
    input.setKeyHeld(Key::Escape, true);
    frames(n);
    input.setKeyHeld(Key::Escape, false);
}

void ScriptDriver::touch(Vec2 position) {
    Input& input = m_session.engine().input();
    // A touch that is still down is lifted where it was before the new one starts, so two presses
    // never follow each other without a lift.
    if (m_touching) input.pointerUp(m_pointer);
    m_pointer = position;
    m_touching = true;
    input.pointerDown(position);
    frames(1);
}

// The delta is applied in every frame, not spread over them: (10, 0) for 5 frames moves the
// pointer 50 to the right.
void ScriptDriver::drag(Vec2 delta, long n) {
    Input& input = m_session.engine().input();
    for (long i = 0; i < n && !m_session.quit(); ++i) {
        m_pointer += delta;
        input.pointerMove(m_pointer);
        m_session.frame();
    }
}

void ScriptDriver::release() {
    m_session.engine().input().pointerUp(m_pointer);
    m_touching = false;
    frames(1);
}

void ScriptDriver::type(const std::string& text) {
    m_session.engine().input().typeText(text);
    frames(1);
}

// Invokes the handler on the first behaviour that has it and stops there. Unlike a tap, this works
// on hidden objects and runs no frame.
Status ScriptDriver::call(const std::string& name, const std::string& method) {
    Object* target = findScripted(m_session.engine(), name);
    if (!target) return Failure{"no object named " + shortened(name)};
    for (const auto& c : target->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->hasHandler(method)) {
            b->invoke(method);
            return {};
        }
    return Failure{shortened(name) + " has no handler named " + shortened(method)};
}

void ScriptDriver::dump() { m_out << takeSnapshot(m_session.engine()).dump() << "\n" << std::flush; }

Result<void, ScriptError> ScriptDriver::run(const std::vector<ScriptLine>& lines) {
    double dt = m_session.options().dt;
    for (const ScriptLine& line : lines) {
        // An app that has quit ends the script as a success, with the remaining lines skipped.
        if (m_session.quit()) return {};
        auto fail = [&](const std::string& message) { return Failure<ScriptError>{{line.line, message}}; };
        switch (line.command) {
            case Command::Frames: frames(line.count); break;
            // Rounds up to whole frames: 0.05 s at a dt of 0.02 is 2.5, so 3 frames. The small
            // subtraction keeps a division that lands a hair above a whole number, such as
            // 3.0000000000001, from costing an extra frame.
            case Command::Wait: frames(static_cast<long>(std::ceil(line.a / dt - 1e-9))); break;
            case Command::Tap:
                if (auto done = tap(line.words[0]); !done)
                    return fail("tap " + shortened(line.words[0]) + ": " + done.error());
                break;
            case Command::Back: back(line.count); break;
            case Command::Touch: touch({static_cast<float>(line.a), static_cast<float>(line.b)}); break;
            case Command::Drag: drag({static_cast<float>(line.a), static_cast<float>(line.b)}, line.count); break;
            case Command::Release: release(); break;
            case Command::Type: type(line.words[0]); break;
            case Command::Call:
                if (auto done = call(line.words[0], line.words[1]); !done) return fail("call: " + done.error());
                break;
            case Command::Dump: dump(); break;
            case Command::Screenshot:
                if (!screenshot) return fail("screenshot: there is no picture in headless mode");
                if (auto written = screenshot(line.words[0]); !written)
                    return fail("screenshot " + shortened(line.words[0]) + ": " + written.error());
                break;
            // Ends the script only; the session is not told to quit.
            case Command::Quit: return {};
        }
    }
    return {};
}

}  // namespace survexa
