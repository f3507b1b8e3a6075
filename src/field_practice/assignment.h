#pragma once
// Field practice under a teacher's pack: the pack in force, the learner's name, and the results
// the learner's graded tasks make; how a finished task becomes a record of the results file, and
// how a record is graded again by replaying it on its site.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assignments/pack.h"
#include "assignments/results.h"
#include "field_practice/field_session.h"
#include "platform/file_lock.h"
#include "platform/result.h"

namespace survexa {
class Preferences;
}

namespace survexa::field {

struct Assignment {
    std::optional<assignments::Pack> pack;
    assignments::Results results;  // this run's graded tasks of the pack, in order
    int current = -1;              // the pack's task in hand, -1: a free task
    std::string notice;            // a line for the task list (kept results refused, a keep that failed)
    bool keepBlocked = false;      // refused kept results could not be set aside: never written over
    FileLock keptLock;             // held on the kept results while this run takes them back and writes them
};
// The pack stays for the whole run, across the scenes.
Assignment& assignment();
// Puts the pack in force. The same pack again keeps the results made under it; another starts
// with none.
void takePack(assignments::Pack pack);

// "Assignments.LearnerName": the name as typed, kept only in the preferences and results files.
inline constexpr const char* kLearnerNameKey = "Assignments.LearnerName";
std::string learnerName(const Preferences& prefs);

nlohmann::json bookToJson(const std::vector<Record>& book);
Result<std::vector<Record>> bookFromJson(const nlohmann::json& j);
nlohmann::json stateToJson(const FieldSession::TaskState& state);
Result<FieldSession::TaskState> stateFromJson(const nlohmann::json& j);

// The record of the session's task just graded, as the pack's task `index`.
assignments::TaskRecord taskRecord(const FieldSession& session, int index);
// The record's grade found again: its site drawn afresh, its errors and tolerances from the pack,
// its state and book replayed.
Result<survey::Grade> gradeRecord(const assignments::Pack& pack, const assignments::TaskRecord& record);

// The results file's name beside the preferences: "results-<first 8 of the pack's hash>.json".
std::string resultsPath(const std::string& preferencesPath, const assignments::Pack& pack);

}  // namespace survexa::field
