#pragma once
// The random-input soak: a restless learner who taps, swipes, rests a finger, holds the back key
// and waits, at random, for N events. When the app quits (the back key in the menu) it is started
// again on the same preferences file, as a relaunch; now and then the app is killed instead (no
// save at the end) and started again. After every frame the soak checks what must
// always hold (one selection object, one exercise selected and one exercise controller active,
// portrait in the main menu, step counters that only move forward, a preferences file that parses
// and holds what was saved) and stops at the first violation, naming the seed and the event that
// reproduce it.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "app/options.h"

namespace survexa {

class Session;

struct MonkeyReport {
    long events = 0;
    long relaunches = 0;
    long kills = 0;  // runs ended without their normal end, then started again
    long frames = 0;
    long sceneLoads = 0;
    long exercisesFinished = 0;
    std::map<std::string, long> finishedByExercise;
    long warnings = 0;
    bool violated = false;
    long violationEvent = 0;  // 1-based event during which the violation was seen
    std::string violation;
};

class Monkey {
public:
    // Progress lines and the summary go to `out`.
    Monkey(const Options& options, std::ostream& out);

    // Runs the soak; returns the exit code (0: no violation, 1: a violation).
    int run();
    const MonkeyReport& report() const { return m_report; }

    // Called before each event with its 1-based number (tests use it to break things on purpose).
    std::function<void(Session&, long event)> beforeEvent;
    // Events between progress lines (0: a tenth of the run, at least 10000).
    long progressEvery = 0;

private:
    Options m_options;
    std::ostream& m_out;
    MonkeyReport m_report;
    bool m_stop = false;
};

}  // namespace survexa
