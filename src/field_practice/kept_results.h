#pragma once
// The results made under a pack, kept beside the preferences as they are made (the format of the
// export), so that a restart loses none that were not exported yet. One file a pack and learner:
// "results-<first 8 of the pack's hash>-<first 8 of the name's hash>.kept.json" (the name's hash,
// so that the name itself stays only in the preferences and in the results). A kept file that
// does not read back whole (damaged, cut, another pack's or learner's, a broken chain) is set
// aside under a new name, never deleted, and the learner starts afresh. A run holds a lock on
// "<kept file>.lock" from the time it takes the file back or first writes it: a second run of the
// same pack and learner at the same time neither takes the file back nor writes over it (each
// write is of the whole file, and would drop the other run's records); its results stay in
// memory, to be exported.
#include <string>

#include "field_practice/assignment.h"
#include "platform/result.h"

namespace survexa {
class Log;
}

namespace survexa::field {

// Where the kept results of a pack and learner go ("" for preferences kept in memory only).
std::string keptResultsPath(const std::string& preferencesPath, const assignments::Pack& pack,
                            const std::string& learner);

// Writes the assignment's results atomically to their kept file, taking its lock first.
Status keepResults(const std::string& preferencesPath, Assignment& assignment);

// Takes back the kept results of the assignment's pack for the learner, when the assignment holds
// none yet. A kept file that is refused is renamed aside, and one warning says so; the notice of
// the assignment says it to the learner.
void resumeResults(const std::string& preferencesPath, const std::string& learner, Assignment& assignment, Log& log);

}  // namespace survexa::field
