#pragma once
// Per-skill mastery: each skill's share of successes among the learner's recent attempts at it.
// An exercise completed counts as a success for the skills it practises; a graded task counts for
// the skills it needs, by its result. The weakest skill is the one to practise next.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "survey/site.h"

namespace survexa::assignments {

enum class Skill { Levelling, Sighting, Orientation, Observation, Resection, SettingOut, TwoFace };
inline constexpr std::array<Skill, 7> kSkills{Skill::Levelling,   Skill::Sighting,  Skill::Orientation,
                                              Skill::Observation, Skill::Resection, Skill::SettingOut,
                                              Skill::TwoFace};
// "levelling", "sighting", "orientation", "observation", "resection", "setting-out", "two-face".
std::string_view skillName(Skill skill);
// "LEVELLING", "SIGHTING (FOCUS, CROSSHAIR)", ...
std::string_view skillTitle(Skill skill);
// The skills a task needs: every task but levelling needs sighting as well as its own.
std::vector<Skill> skillsOf(survey::Task task);
// The field task that practises a skill best.
survey::Task taskFor(Skill skill);

// How many of the latest attempts count.
inline constexpr std::size_t kRecentAttempts = 5;
// The recent attempts as kept: one '1' (success) or '0' a attempt, oldest first.
std::string withAttempt(std::string_view recent, bool success);
// Percent of successes among the recent attempts; nothing without an attempt.
std::optional<int> mastery(std::string_view recent);
// The skill to practise next: one never tried before one tried, then the lowest mastery; in the
// skills' order on ties.
Skill weakest(const std::array<std::string, kSkills.size()>& recents);

}  // namespace survexa::assignments
