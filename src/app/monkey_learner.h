#pragma once
// The soak's restless learner: the targets on the screen it may pick, and one random event
// (a tap, a swipe, a resting finger, the back key or a pause) sent through the script driver.
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"

namespace survexa {

class Engine;
class ScriptDriver;
class Session;

namespace soak {

struct Target {
    std::string name;
    Rect rect;     // UI targets: the part of the rectangle on the screen
    Vec2 point{};  // 3D targets: where the tap lands
    bool ui = true;
    double weight = 1.0;  // how likely the learner picks it
};

// Buttons whose centre the pointer reaches, and 3D objects with a collider that a tap reaches.
void collectTargets(Engine& e, std::vector<Target>& buttons, std::vector<Target>& parts);

class Learner {
public:
    explicit Learner(unsigned long seed) : m_random(seed) {}

    long between(long low, long high) { return std::uniform_int_distribution<long>(low, high)(m_random); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    bool chance(double p) { return real(0.0, 1.0) < p; }

private:
    std::mt19937_64 m_random;
};

// The last events as script lines, to show what led to a violation.
class Trail {
public:
    void add(std::string lines) {
        m_lines.push_back(std::move(lines));
        if (m_lines.size() > kKept) m_lines.pop_front();
    }
    std::string text() const {
        std::string all;
        for (const auto& l : m_lines) all += "  " + l + "\n";
        return all;
    }

private:
    static constexpr size_t kKept = 24;
    std::deque<std::string> m_lines;
};

// One event of the restless learner. Returns a description as script lines.
std::string sendEvent(Session& session, ScriptDriver& driver, Learner& learner, std::vector<Target>& buttons,
                      std::vector<Target>& parts);

}  // namespace soak
}  // namespace survexa
