#pragma once
// The learner's recent attempts per skill, kept in the preferences under keys of their own
// ("Skills.<skill>.Recent", a string of 1s and 0s, oldest first).
#include <array>
#include <string>
#include <vector>

#include "assignments/mastery.h"

namespace survexa {
class Preferences;
}

namespace survexa::field {

std::string skillKey(assignments::Skill skill);
std::array<std::string, assignments::kSkills.size()> readSkills(const Preferences& prefs);
void recordSkills(Preferences& prefs, const std::vector<assignments::Skill>& skills, bool success);

}  // namespace survexa::field
