/*
 * Turns a pack's JSON text into a Pack, stopping at the first thing that does not fit. parsePack
 * checks the top level and hands each task to taskOf, which passes its errors object to errorsOf;
 * tolerancesOf reads the tolerances. The Pack is returned only once the whole text has been
 * accepted, with a hash of that text. siteOf later settles which site a task means for a given
 * learner.
 */
#include "assignments/pack.h"

#include "assignments/json_input.h"
#include "assignments/sha256.h"

namespace survexa::assignments {

namespace {

// Checks the shape and the ranges of month and day, not the calendar: 2027-02-30 passes. The
// length test comes first because the fixed positions are indexed after it, and the digit test
// keeps stoi from throwing.
bool isDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    int month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

Result<survey::Tolerances> tolerancesOf(const Json& j) {
    survey::Tolerances t;
    if (!j.is_object()) return Failure{"tolerances: not an object"};
    if (Status s = onlyKeys(
            j, {"horizontalMm", "horizontalPpm", "verticalMm", "setOutMm", "errorArcsec", "levelArcsec"}, "tolerances");
        !s)
        return Failure{s.error()};
    // The defaults in t serve as fallbacks, so a pack may give just the tolerances it changes.
    SURVEXA_TRY(h, numberField(j, "horizontalMm", "tolerances", 0.1, 1000.0, t.horizontalMm));
    SURVEXA_TRY(ppm, numberField(j, "horizontalPpm", "tolerances", 0.0, 1000.0, t.horizontalPpm));
    SURVEXA_TRY(v, numberField(j, "verticalMm", "tolerances", 0.1, 1000.0, t.verticalMm));
    SURVEXA_TRY(so, numberField(j, "setOutMm", "tolerances", 0.1, 1000.0, t.setOutMm));
    SURVEXA_TRY(e, numberField(j, "errorArcsec", "tolerances", 0.1, 3600.0, t.errorArcsec));
    SURVEXA_TRY(l, numberField(j, "levelArcsec", "tolerances", 0.1, 3600.0, t.levelArcsec));
    t.horizontalMm = h;
    t.horizontalPpm = ppm;
    t.verticalMm = v;
    t.setOutMm = so;
    t.errorArcsec = e;
    t.levelArcsec = l;
    return t;
}

Result<survey::ErrorsInForce> errorsOf(const Json& j, survey::Task task, const std::string& where) {
    // Starting from the task's own defaults lets {"collimation": true} switch one error on and
    // leave the other four as the task has them.
    survey::ErrorsInForce e = survey::defaultErrors(task);
    if (!j.is_object()) return Failure{where + ": not an object"};
    if (Status s = onlyKeys(j, {"collimation", "verticalIndex", "centring", "prismConstant", "targetHeight"}, where);
        !s)
        return Failure{s.error()};
    SURVEXA_TRY(c, boolField(j, "collimation", where, e.collimation));
    SURVEXA_TRY(i, boolField(j, "verticalIndex", where, e.verticalIndex));
    SURVEXA_TRY(ce, boolField(j, "centring", where, e.centring));
    SURVEXA_TRY(p, boolField(j, "prismConstant", where, e.prismConstant));
    SURVEXA_TRY(t, boolField(j, "targetHeight", where, e.targetHeight));
    // The values are positional, so their order must follow the members of ErrorsInForce; all five
    // are bools, and a swap would still compile.
    return survey::ErrorsInForce{c, i, ce, p, t};
}

Result<PackTask> taskOf(const Json& j, const std::string& where) {
    if (!j.is_object()) return Failure{where + ": not an object"};
    if (Status s = onlyKeys(j, {"task", "site", "errors"}, where); !s) return Failure{s.error()};
    SURVEXA_TRY(name, stringField(j, "task", where, 40));
    std::optional<survey::Task> task = survey::taskFromName(name);
    if (!task) return Failure{where + ".task: unknown task \"" + name + "\""};
    PackTask out;
    out.task = *task;
    // Stands when the task has no errors object; otherwise it is replaced below.
    out.errors = survey::defaultErrors(*task);
    auto site = j.find("site");
    if (site == j.end()) return Failure{where + ".site: missing (a site number or \"learner\")"};
    // "learner" leaves out.site empty, which siteOf takes as the sign to derive the site from the
    // name. Any other string is refused, even one holding digits.
    if (site->is_string()) {
        if (site->get_ref<const std::string&>() != "learner")
            return Failure{where + ".site: a site number or \"learner\""};
    } else {
        SURVEXA_TRY(n, wholeField(j, "site", where, 1, static_cast<long long>(survey::kMaxSiteNumber)));
        out.site = static_cast<std::uint64_t>(n);
    }
    if (auto errors = j.find("errors"); errors != j.end()) {
        SURVEXA_TRY(e, errorsOf(*errors, *task, where + ".errors"));
        out.errors = e;
    }
    return out;
}

}  // namespace

Result<Pack> parsePack(std::string_view text) {
    SURVEXA_TRY(j, parseDocument(text, kMaxPackBytes));
    if (Status s = onlyKeys(j, {"version", "title", "tasks", "tolerances", "hints", "due"}, ""); !s)
        return Failure{s.error()};
    SURVEXA_TRY(version, wholeField(j, "version", "", 1, 1000000));
    // The range above is wider than what is supported, so that version 2 gets this clearer message
    // and not a range failure.
    if (version != kPackVersion)
        return Failure{"version: " + std::to_string(version) + " is not a pack version this app reads (" +
                       std::to_string(kPackVersion) + ")"};
    Pack pack;
    SURVEXA_TRY(title, stringField(j, "title", "", 120));
    if (title.empty()) return Failure{"title: empty"};
    pack.title = title;
    auto tasks = j.find("tasks");
    if (tasks == j.end()) return Failure{"tasks: missing"};
    if (!tasks->is_array()) return Failure{"tasks: not a list"};
    if (tasks->empty() || tasks->size() > kMaxPackTasks)
        return Failure{"tasks: 1 to " + std::to_string(kMaxPackTasks) + " tasks, not " + std::to_string(tasks->size())};
    for (std::size_t i = 0; i < tasks->size(); ++i) {
        // The index in the path counts from 0, so the second task's failures start with
        // "tasks[1]".
        SURVEXA_TRY(t, taskOf((*tasks)[i], "tasks[" + std::to_string(i) + "]"));
        pack.tasks.push_back(t);
    }
    if (auto tol = j.find("tolerances"); tol != j.end()) {
        SURVEXA_TRY(t, tolerancesOf(*tol));
        pack.tolerances = t;
    }
    SURVEXA_TRY(hints, boolField(j, "hints", "", true));
    pack.hints = hints;
    // An absent date and an empty one both mean no due date.
    SURVEXA_TRY(due, stringField(j, "due", "", 10, false));
    if (!due.empty() && !isDate(due)) return Failure{"due: a date as YYYY-MM-DD, not \"" + due + "\""};
    pack.due = due;
    // The hash covers the text exactly as given. Changing even the spacing makes a different pack,
    // and regrade then flags results made with the earlier text.
    pack.hash = sha256Hex(text);
    return pack;
}

Result<Pack> readPack(const std::string& path) {
    SURVEXA_TRY(text, readDocumentFile(path, kMaxPackBytes));
    return parsePack(text);
}

// The name is hashed without trimming or case folding, so "Ann" and "ann" are different learners.
// Changing this calculation would move learners to other sites and make regrade reject records
// already made.
std::uint64_t learnerSite(std::string_view learner) {
    Digest d = sha256(learner);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | d[i];
    // The remainder runs from 0 to kMaxSiteNumber - 1; adding 1 gives the range that taskOf
    // accepts for a numbered site.
    return 1 + v % survey::kMaxSiteNumber;
}

std::uint64_t siteOf(const PackTask& task, std::string_view learner) {
    return task.site ? *task.site : learnerSite(learner);
}

}  // namespace survexa::assignments
