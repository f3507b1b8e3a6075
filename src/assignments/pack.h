#pragma once
// An assignment pack: what a teacher hands the class in one JSON file. Its title, the tasks with
// their site numbers (or one site per learner, drawn from the learner's name), the instrument
// errors in force, the tolerances, whether hints are shown, and an optional due date.
//
//   {"version": 1, "title": "Week 3", "hints": false, "due": "2027-01-15",
//    "tolerances": {"horizontalMm": 10, "setOutMm": 20},
//    "tasks": [{"task": "levelling", "site": 4021},
//              {"task": "observation", "site": "learner", "errors": {"collimation": true}}]}
//
// Absent tolerances and errors take the field practice defaults. A pack with an unknown field,
// an unknown task or a value out of range is refused as a whole, with one line naming the field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "survey/grading.h"
#include "survey/site.h"

namespace survexa::assignments {

inline constexpr int kPackVersion = 1;
inline constexpr std::size_t kMaxPackBytes = 64 * 1024;
inline constexpr std::size_t kMaxPackTasks = 40;  // a term's work; the task list pages through them

struct PackTask {
    survey::Task task = survey::Task::Levelling;
    std::optional<std::uint64_t> site;  // absent: one site per learner
    survey::ErrorsInForce errors;
};

struct Pack {
    std::string title;
    std::vector<PackTask> tasks;
    survey::Tolerances tolerances;
    bool hints = true;
    std::string due;   // "YYYY-MM-DD" or empty
    std::string hash;  // SHA-256 of the file's bytes, hex: results name the pack by it
};

// The pack in a text, or the one line that says why not ("tasks[1].task: unknown task \"x\"").
Result<Pack> parsePack(std::string_view text);
Result<Pack> readPack(const std::string& path);

// The site of a learner for "one site per learner": a fixed hash of the name as typed, so that
// the learner gets the same site on every device and the teacher can work it out.
std::uint64_t learnerSite(std::string_view learner);
std::uint64_t siteOf(const PackTask& task, std::string_view learner);

}  // namespace survexa::assignments
