#pragma once
// Runs the timed routines of all behaviours. The engine calls resumeDue() after the per-frame
// steps and resumeEndOfFrame() after the after-frame steps.
#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"

namespace survexa {

class Behaviour;

class Scheduler {
public:
    // Runs the routine at once up to its first wait, then keeps it until it ends.
    RoutineHandle start(Behaviour& owner, Routine routine, std::string name);
    void stop(RoutineHandle handle);
    void stopAll(const Behaviour& owner);
    bool running(RoutineHandle handle) const;
    int count(const Behaviour& owner) const;
    int count() const;
    // Seconds of frame time from `now` until the next routine is due: 0 when one waits for the
    // next frame or the end of a frame, infinity when none waits.
    double secondsUntilDue(double now) const;

    void resumeDue(double now, long frame);
    void resumeEndOfFrame(long frame);
    // Drops routines whose owner is hidden or gone; called once per frame by the engine.
    void dropInvisible();
    // Called when a behaviour is destroyed.
    void forget(const Behaviour& owner);
    void clear();

    void setClock(double now, long frame) {
        m_now = now;
        m_frame = frame;
    }

private:
    struct Entry {
        long id;
        Behaviour* owner;
        std::string name;
        Routine routine;
        double resumeAt = 0.0;
        long suspendedFrame = 0;
        bool stopped = false;
    };
    void step(Entry& entry);
    void collect();

    std::vector<std::unique_ptr<Entry>> m_entries;
    long m_nextId = 1;
    double m_now = 0.0;
    long m_frame = 0;
    int m_running = 0;
};

}  // namespace survexa
