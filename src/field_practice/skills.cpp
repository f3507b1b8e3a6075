/*
 * Keeps one attempt string per skill in the preferences, with reading and recording both going
 * through skillKey so that they meet on the same entry.
 */
#include "field_practice/skills.h"

#include "platform/preferences.h"

namespace survexa::field {

std::string skillKey(assignments::Skill skill) {
    return "Skills." + std::string(assignments::skillName(skill)) + ".Recent";
}

std::array<std::string, assignments::kSkills.size()> readSkills(const Preferences& prefs) {
    std::array<std::string, assignments::kSkills.size()> out;
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = prefs.getString(skillKey(assignments::kSkills[k]));
    return out;
}

void recordSkills(Preferences& prefs, const std::vector<assignments::Skill>& skills, bool success) {
    // The string is read afresh on every pass, so a skill listed twice gains two attempts.
    for (assignments::Skill s : skills)
        prefs.setString(skillKey(s), assignments::withAttempt(prefs.getString(skillKey(s)), success));
}

}  // namespace survexa::field
