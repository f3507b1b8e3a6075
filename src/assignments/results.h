#pragma once
// A learner's results file: the pack it answers (by the pack's hash), the learner's name as
// typed, and one record a graded task in the order they were made: the task, its site, the time
// taken, the field book, what was entered in the instrument, the results and the grade. Each
// record carries a link of a hash chain: the SHA-256 of the link before it and of the record's
// own canonical text, so that an edited, removed or reordered record no longer matches.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/result.h"
#include "survey/grading.h"
#include "survey/site.h"

namespace survexa::assignments {

inline constexpr int kResultsVersion = 1;
inline constexpr std::size_t kMaxResultsBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxRecords = 1000;
inline constexpr std::size_t kMaxLearnerName = 80;

struct TaskRecord {
    int index = 0;  // the task's place in the pack
    survey::Task task = survey::Task::Levelling;
    std::uint64_t site = 0;
    double time = 0.0;      // seconds taken
    nlohmann::json book;    // the field book's records (an array)
    nlohmann::json setup;   // what the learner entered and where things stood (an object)
    nlohmann::json result;  // the result page's rows (an array)
    survey::Grade grade;    // as graded when the task ended
    std::string hash;       // this record's link of the chain
};

struct Results {
    std::string pack;     // the pack's hash
    std::string learner;  // as typed
    std::vector<TaskRecord> records;
};

// A learner's name as typed: 1 to 80 bytes of UTF-8 text without control characters (C0, DEL, C1).
Status checkLearnerName(std::string_view name);
// Whether well-formed UTF-8 text holds a control character (C0, DEL, C1).
bool holdsControlCharacter(std::string_view text);

nlohmann::json gradeToJson(const survey::Grade& grade);
Result<survey::Grade> gradeFromJson(const nlohmann::json& j, survey::Task task, const std::string& where);
// Whether two grades say the same: the verdict, and each criterion's figures to 0.001 of its unit.
bool sameGrade(const survey::Grade& a, const survey::Grade& b);

// The chain's first link, tying the records to the pack and the learner.
std::string chainStart(const std::string& packHash, const std::string& learner);
// The link of a record after the link before it.
std::string chainLink(const std::string& previous, const TaskRecord& record);
// Appends a record with its link.
void appendRecord(Results& results, TaskRecord record);
// The first record whose link does not match (its index), or -1 when the whole chain holds.
int brokenLink(const Results& results);

std::string toJson(const Results& results);
Result<Results> parseResults(std::string_view text);
Result<Results> readResults(const std::string& path);

}  // namespace survexa::assignments
