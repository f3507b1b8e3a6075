#pragma once
// The soak's checks after every frame: one selection object, one exercise selected after a
// launch and one exercise controller active, portrait in the main menu, step counters that only
// move forward, and a preferences file that parses and holds what was saved.
#include <map>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "platform/frame_sink.h"

namespace survexa {

class Engine;
class Object;

namespace soak {

// How a step counter may move. Forward: never back. ForwardThenZero: never back, except that the
// end of the exercise sets it to 0, where it then stays.
enum class CounterKind { Forward, ForwardThenZero };

struct CounterReading {
    std::string name;  // object/counter
    long value;
    CounterKind kind;
};

// Reads the counters of one object's behaviours; returns whether it has any.
bool readCounters(Object& o, std::vector<CounterReading>& out, bool startedOnly = true);

// The whole of a file; `ok` says whether it could be opened.
std::string readWhole(const std::string& path, bool& ok);

class Checker : public FrameSink {
public:
    // Sets `stop` at the first failure.
    Checker(Session& session, MonkeyReport& report, bool& stop);

    // Checks every frame until one fails.
    void frameDone(Engine&) override {
        if (!m_stop && !afterFrame()) m_stop = true;
    }

    // The checks; returns false with `violation` set at the first failure.
    bool afterFrame();
    // The file parses, and holds the values in memory when nothing was set since the save.
    bool preferencesFileHoldsTheStore();
    bool fail(const std::string& why);

    std::string violation;
    std::map<std::string, long> visits;

private:
    Session& m_session;
    MonkeyReport& m_report;
    bool& m_stop;
    int m_loads = -1;
    int m_saves = 0;
    bool m_launched = false;
    bool m_endSeenHidden = false;
    bool m_finishedThisVisit = false;
    std::map<std::string, long> m_counters;
    std::vector<std::string> m_counterObjects;
    std::vector<CounterReading> m_readings;
};

}  // namespace soak
}  // namespace survexa
