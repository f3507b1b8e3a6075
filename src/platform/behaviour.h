#pragma once
// Scene behaviours: components whose code runs at fixed moments.
//   created      once, when the object is first visible after its scene was built
//   scene start  once, before the first frame in which the object is visible
//   per frame    every frame while the object is visible, after input and UI clicks
//   after frame  every frame while the object is visible, after the due routines
// A hidden object's behaviours get no steps, and its routines end.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

namespace survexa {

class Engine;
class Scene;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Drivers, called by the engine.
    void created();
    void start();
    void update() { onUpdate(); }
    void lateUpdate() { onLateUpdate(); }
    bool isCreated() const { return m_created; }
    bool isStarted() const { return m_started; }

    // Public handlers without arguments, by name, for buttons and for `call NAME METHOD`.
    bool invoke(std::string_view handler);
    bool hasHandler(std::string_view handler) const;
    std::function<void()> handler(std::string_view name) const;

    // Timed routines of this behaviour.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    RoutineHandle startRoutine(std::string_view name);  // one registered by name
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    int runningRoutines() const;

protected:
    virtual void onCreated() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}

    void expose(std::string name, std::function<void()> fn);
    void exposeRoutine(std::string name, std::function<Routine()> factory);

    Scene& scene() const;

private:
    std::map<std::string, std::function<void()>, std::less<>> m_handlers;
    std::map<std::string, std::function<Routine()>, std::less<>> m_routines;
    bool m_created = false;
    bool m_started = false;
};

}  // namespace survexa
