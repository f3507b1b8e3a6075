/*
 * Runs a behaviour's one-time steps and finds its handlers and routines by name. invoke() searches
 * the plain handlers first and then the routine factories, whose new Routine goes to the engine's
 * scheduler with this behaviour as its owner. Starting, stopping and counting all pass through
 * that scheduler, so no list of running routines is kept here.
 */
#include "platform/behaviour.h"

#include <stdexcept>

#include "platform/engine.h"

namespace survexa {

Behaviour::~Behaviour() {
    if (object().scene()) engine().scheduler().forget(*this);
}

void Behaviour::created() {
    if (m_created) return;
    // Set before the hook runs, so a created() call from inside onCreated() returns at once
    // instead of recursing.
    m_created = true;
    onCreated();
}

void Behaviour::start() {
    if (m_started) return;
    m_started = true;
    onStart();
}

void Behaviour::expose(std::string name, std::function<void()> fn) { m_handlers[std::move(name)] = std::move(fn); }

void Behaviour::exposeRoutine(std::string name, std::function<Routine()> factory) {
    m_routines[std::move(name)] = std::move(factory);
}

bool Behaviour::invoke(std::string_view name) {
    if (auto it = m_handlers.find(name); it != m_handlers.end()) {
        it->second();
        return true;
    }
    if (m_routines.find(name) != m_routines.end()) {
        startRoutine(name);
        return true;
    }
    return false;
}

bool Behaviour::hasHandler(std::string_view name) const {
    return m_handlers.find(name) != m_handlers.end() || m_routines.find(name) != m_routines.end();
}

// Searches the plain handlers alone, so a routine's name throws here although hasHandler() accepts
// it. The caller gets a copy of the stored function.
std::function<void()> Behaviour::handler(std::string_view name) const {
    auto it = m_handlers.find(name);
    if (it == m_handlers.end())
        throw std::logic_error("Behaviour::handler(): no handler named " + std::string(name) + " on " +
                               object().name());
    return it->second;
}

RoutineHandle Behaviour::startRoutine(Routine routine, std::string name) {
    return engine().scheduler().start(*this, std::move(routine), std::move(name));
}

RoutineHandle Behaviour::startRoutine(std::string_view name) {
    auto it = m_routines.find(name);
    if (it == m_routines.end())
        throw std::logic_error("Behaviour::startRoutine(): no routine named " + std::string(name) + " on " +
                               object().name());
    return startRoutine(it->second(), std::string(name));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    if (handle) engine().scheduler().stop(handle);
}

void Behaviour::stopAllRoutines() { engine().scheduler().stopAll(*this); }

int Behaviour::runningRoutines() const { return engine().scheduler().count(*this); }

Scene& Behaviour::scene() const { return *object().scene(); }

}  // namespace survexa
