/*
 * Keeps a learner's record for a skill as a short string of '1' and '0' and turns it into a
 * percentage and a next skill to practise. skillsOf says which skills an attempt at a task
 * touches, withAttempt extends a skill's string, mastery scores it and weakest compares the
 * scores. taskFor leads back from a skill to a task. The functions hold no state; the caller
 * stores the strings.
 */
#include "assignments/mastery.h"

#include <algorithm>

namespace survexa::assignments {

std::string_view skillName(Skill skill) {
    constexpr std::string_view names[] = {"levelling", "sighting",    "orientation", "observation",
                                          "resection", "setting-out", "two-face"};
    // Indexed by the enumerator's value, so the names must stay in the order of Skill, as must the
    // titles below.
    return names[static_cast<int>(skill)];
}

std::string_view skillTitle(Skill skill) {
    constexpr std::string_view titles[] = {
        "LEVELLING", "SIGHTING (FOCUS, CROSSHAIR)", "ORIENTATION", "OBSERVATION", "RESECTION", "SETTING OUT",
        "TWO FACES"};
    return titles[static_cast<int>(skill)];
}

std::vector<Skill> skillsOf(survey::Task task) {
    switch (task) {
        case survey::Task::Levelling: return {Skill::Levelling};
        case survey::Task::Observation: return {Skill::Sighting, Skill::Orientation, Skill::Observation};
        case survey::Task::SettingOut: return {Skill::Sighting, Skill::Orientation, Skill::SettingOut};
        case survey::Task::Resection: return {Skill::Sighting, Skill::Resection};
        case survey::Task::TwoFace: return {Skill::Sighting, Skill::TwoFace};
    }
    return {};
}

// The task returned is one whose skillsOf list contains the skill; otherwise practising it would
// never change that skill's record.
survey::Task taskFor(Skill skill) {
    switch (skill) {
        case Skill::Levelling: return survey::Task::Levelling;
        case Skill::Sighting:
        case Skill::TwoFace: return survey::Task::TwoFace;
        case Skill::Orientation:
        case Skill::Observation: return survey::Task::Observation;
        case Skill::Resection: return survey::Task::Resection;
        case Skill::SettingOut: return survey::Task::SettingOut;
    }
    return survey::Task::Levelling;
}

std::string withAttempt(std::string_view recent, bool success) {
    std::string out;
    for (char c : recent)
        if (c == '0' || c == '1') out += c;  // anything else in a stored value is dropped
    out += success ? '1' : '0';
    // Drops the oldest attempts from the front: "11010" and a failure make "110100", kept as
    // "10100".
    if (out.size() > kRecentAttempts) out.erase(0, out.size() - kRecentAttempts);
    return out;
}

std::optional<int> mastery(std::string_view recent) {
    int attempts = 0, successes = 0;
    for (char c : recent.substr(recent.size() > kRecentAttempts ? recent.size() - kRecentAttempts : 0)) {
        if (c != '0' && c != '1') continue;
        ++attempts;
        successes += c == '1';
    }
    if (attempts == 0) return std::nullopt;
    // Adding half the divisor rounds to the nearest percent: two successes in three give (200 + 1)
    // / 3 = 67.
    return (successes * 100 + attempts / 2) / attempts;
}

Skill weakest(const std::array<std::string, kSkills.size()>& recents) {
    std::size_t best = 0;
    int bestValue = 1000;
    for (std::size_t k = 0; k < kSkills.size(); ++k) {
        std::optional<int> m = mastery(recents[k]);
        int value = m ? *m : -1;  // untried first
        // The strict comparison keeps the earlier skill on a tie, and the start value of 1000 lies
        // above any percentage.
        if (value < bestValue) {
            bestValue = value;
            best = k;
        }
    }
    return kSkills[best];
}

}  // namespace survexa::assignments
