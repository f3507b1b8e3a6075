/*
 * Runs the app in real time. step() measures the time since the previous step and runs one session
 * frame; rest() then waits as restAfter() decides from what that frame showed, its events and when
 * the scheduler is next due. Both use m_last, the start of the latest frame, so rest() belongs
 * after step().
 */
#include "app/rendered_loop.h"

#include <algorithm>
#include <thread>

#include "app/rendered_frames.h"
#include "app/session.h"
#include "render/host.h"

namespace survexa {

LearnerLoop::LearnerLoop(Session& session, RenderedFrames& frames, render::Host& host)
    : m_session(session), m_frames(frames), m_host(host), m_period(1.0 / host.refreshRate()), m_last(Clock::now()) {}

void LearnerLoop::step() {
    Engine& engine = m_session.engine();
    auto now = Clock::now();
    if (!m_session.options().dtGiven) {
        double dt = std::chrono::duration<double>(now - m_last).count();
        // Two steps 0.2 ms apart count as 1 ms, and a long stall counts as kLongestRest at most.
        engine.setFrameTime(static_cast<float>(std::clamp(dt, 1.0 / 1000.0, kLongestRest)));
    }
    m_last = now;
    m_session.frame();
}

void LearnerLoop::rest() {
    Engine& engine = m_session.engine();
    FrameOutcome frame;
    frame.shown = m_frames.shownLast();
    frame.events = m_frames.eventsLast();
    frame.pointerHeld = engine.input().pointerHeld();
    frame.sinceStart = std::chrono::duration<double>(Clock::now() - m_last).count();
    frame.untilDue = engine.scheduler().secondsUntilDue(engine.time().time);
    Rest rest = restAfter(frame, m_period);
    if (rest.wakesOnInput) m_host.waitForEvent(rest.seconds);
    else if (rest.seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest.seconds));
}

void LearnerLoop::run(double seconds) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // A negative `seconds` sets no limit, while 0 runs no frame.
    while (!m_session.quit() && (seconds < 0 || Clock::now() < end)) {
        step();
        rest();
    }
}

}  // namespace survexa
