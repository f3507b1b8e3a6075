#pragma once
// Scene behaviours: components whose code runs at fixed moments.
//   created      once, when the object is first visible after its scene was built
//   scene start  once, before the first frame in which the object is visible
//   per frame    every frame while the object is visible, after input and UI clicks
//   after frame  every frame while the object is visible, after the due routines
// A hidden object's behaviours get no steps, and its routines end.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

namespace survexa {

class Engine;
class Scene;

// One entry of a behaviour class's list of the handlers and routines that `call` may name.
template <class Self>
struct CallableMember {
    CallableMember(const char* memberName, void (Self::*member)()) : name(memberName), handler(member) {}
    CallableMember(const char* memberName, Routine (Self::*member)()) : name(memberName), routine(member) {}
    const char* name;
    void (Self::*handler)() = nullptr;
    Routine (Self::*routine)() = nullptr;
};

// An entry of that list, named as the member is declared.
#define SURVEXA_CALLABLE(Class, member) ::survexa::CallableMember<Class>(#member, &Class::member)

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

    // Public handlers without arguments, by name, for `call NAME METHOD`. invoke() returns
    // false for a name the class does not list; handler() throws for one.
    bool invoke(std::string_view handler);
    bool hasHandler(std::string_view handler) const;
    std::function<void()> handler(std::string_view name) const;

    // Timed routines of this behaviour.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    RoutineHandle startRoutine(std::string_view name);  // one listed by name; throws for another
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
    // Lists a class's handlers and routines for `call`, each entry made with SURVEXA_CALLABLE.
    template <class Self>
    void expose(std::initializer_list<CallableMember<Self>> members) {
        auto* self = static_cast<Self*>(this);
        for (const CallableMember<Self>& m : members) {
            if (m.handler) expose(m.name, [self, fn = m.handler] { (self->*fn)(); });
            else exposeRoutine(m.name, [self, fn = m.routine] { return (self->*fn)(); });
        }
    }

    Scene& scene() const;

private:
    std::map<std::string, std::function<void()>, std::less<>> m_handlers;
    std::map<std::string, std::function<Routine()>, std::less<>> m_routines;
    bool m_created = false;
    bool m_started = false;
};

}  // namespace survexa
