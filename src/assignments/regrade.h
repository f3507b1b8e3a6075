#pragma once
// Re-grading a class: every record of every learner's results graded again from the pack and the
// record's field book, never from the grade it carries; the table of learners and tasks with the
// class's pass rate per task; and a flag on each learner whose file does not hold together (a
// stored grade that the book does not give, a broken chain, results of another pack).
//
// The grading itself comes from the caller: it replays a record on the site as field practice
// does, which this folder knows nothing of.
#include <functional>
#include <string>
#include <vector>

#include "assignments/pack.h"
#include "assignments/results.h"
#include "platform/result.h"

namespace survexa::assignments {

using Grader = std::function<Result<survey::Grade>(const Pack&, const TaskRecord&)>;

// One results file as given on the command line: its name, and its contents or why not.
struct ResultsInput {
    std::string file;
    Result<Results> results;
};

struct ClassRow {
    std::string learner;             // the name as typed, or the file's name when it is unreadable
    std::vector<std::string> cells;  // per task of the pack: "pass", "fail" or "-" (not done)
    std::vector<std::string> flags;  // empty: the file holds together
};

struct ClassTable {
    std::vector<std::string> tasks;  // "1 levelling", ...
    std::vector<ClassRow> rows;
    std::vector<int> passed;  // per task, learners who passed it, among the files that hold together
    int learners = 0;         // files that hold together
};

ClassTable regrade(const Pack& pack, const std::vector<ResultsInput>& inputs, const Grader& grader);

// Aligned text with a closing pass-rate line; CSV with a header line and the same figures.
std::string tableText(const ClassTable& table);
std::string tableCsv(const ClassTable& table);

}  // namespace survexa::assignments
