/*
 * Turns a learner's results into JSON text and back, and ties the records together in a hash
 * chain. appendRecord extends the chain, which starts from the pack's hash and the learner's name,
 * and brokenLink recomputes it from the same inputs. toJson and chainLink both draw on recordJson,
 * so the stored fields and the hashed fields come from one place. Reading runs from readResults
 * through parseResults to recordFrom and gradeFromJson, and a failure names the field at fault.
 * Parsing does not compare the links; a caller who needs that runs brokenLink on the parsed
 * results.
 */
#include "assignments/results.h"

#include <cmath>

#include "assignments/json_input.h"
#include "assignments/sha256.h"

namespace survexa::assignments {

namespace {

// The record as the chain hashes it: every field but the link itself, keys sorted.
nlohmann::json recordJson(const TaskRecord& r) {
    // The link is left out because chainLink hashes this very object to make it. A key renamed or
    // added here changes the hashed text, and the links in files already written would no longer
    // match.
    nlohmann::json j;
    j["index"] = r.index;
    j["task"] = std::string(survey::taskName(r.task));
    j["site"] = r.site;
    j["time"] = r.time;
    j["book"] = r.book;
    j["setup"] = r.setup;
    j["result"] = r.result;
    j["grade"] = gradeToJson(r.grade);
    return j;
}

// Book, setup and result are checked here only for their outer shape, list or object. What they
// hold is checked when the record is replayed, by bookFromJson and stateFromJson.
Result<TaskRecord> recordFrom(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) return Failure{where + ": not an object"};
    // A key outside this list has no place in TaskRecord, so recordJson would drop it and the link
    // would not cover it.
    if (Status s = onlyKeys(j, {"index", "task", "site", "time", "book", "setup", "result", "grade", "hash"}, where);
        !s)
        return Failure{s.error()};
    TaskRecord r;
    // The pack is not known here, so the index only has to lie in a fixed range; gradeRecord holds
    // it against the pack's own number of tasks.
    SURVEXA_TRY(index, wholeField(j, "index", where, 0, 1000));
    SURVEXA_TRY(name, stringField(j, "task", where, 40));
    std::optional<survey::Task> task = survey::taskFromName(name);
    if (!task) return Failure{where + ".task: unknown task \"" + name + "\""};
    SURVEXA_TRY(site, wholeField(j, "site", where, 1, static_cast<long long>(survey::kMaxSiteNumber)));
    SURVEXA_TRY(time, numberField(j, "time", where, 0.0, 1e7));
    SURVEXA_TRY(hash, stringField(j, "hash", where, 64));
    r.index = static_cast<int>(index);
    r.task = *task;
    r.site = static_cast<std::uint64_t>(site);
    r.time = time;
    r.hash = hash;
    auto book = j.find("book");
    if (book == j.end() || !book->is_array()) return Failure{where + ".book: not a list"};
    auto setup = j.find("setup");
    if (setup == j.end() || !setup->is_object()) return Failure{where + ".setup: not an object"};
    auto result = j.find("result");
    if (result == j.end() || !result->is_array()) return Failure{where + ".result: not a list"};
    r.book = *book;
    r.setup = *setup;
    r.result = *result;
    auto grade = j.find("grade");
    if (grade == j.end()) return Failure{where + ".grade: missing"};
    // The grade's JSON does not name its task, so the record's task is handed in.
    SURVEXA_TRY(g, gradeFromJson(*grade, r.task, where + ".grade"));
    r.grade = g;
    return r;
}

}  // namespace

bool holdsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: 0xc2 would be negative and the comparisons below
        // would go wrong. U+0085 is C2 85 and is caught; U+00A0 is C2 A0 and passes. Testing only
        // the upper bound of the second byte relies on well-formed text, where that byte is at
        // least 0x80.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // C0 controls and DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F).
        bool c1 = c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (c < 0x20 || c == 0x7f || c1) return true;
    }
    return false;
}

Status checkLearnerName(std::string_view name) {
    if (name.empty()) return Failure{"empty"};
    if (name.size() > kMaxLearnerName) return Failure{"longer than " + std::to_string(kMaxLearnerName) + " bytes"};
    // This comes before the control character test, which expects well-formed UTF-8. The length
    // above counts bytes, so 80 bytes hold only 40 two-byte letters.
    if (!validUtf8(name)) return Failure{"not UTF-8 text"};
    if (holdsControlCharacter(name)) return Failure{"holds a control character"};
    return {};
}

nlohmann::json gradeToJson(const survey::Grade& grade) {
    nlohmann::json criteria = nlohmann::json::array();
    // JSON has no infinity or NaN, so a value that is not finite is written as null, which
    // gradeFromJson reads back as HUGE_VAL.
    for (const survey::Criterion& c : grade.criteria)
        criteria.push_back({{"name", c.name},
                            {"value", std::isfinite(c.value) ? nlohmann::json(c.value) : nlohmann::json(nullptr)},
                            {"tolerance", c.tolerance},
                            {"unit", c.unit},
                            {"passed", c.passed},
                            {"cause", c.cause}});
    return {{"passed", grade.passed}, {"cause", grade.cause}, {"criteria", criteria}};
}

Result<survey::Grade> gradeFromJson(const nlohmann::json& j, survey::Task task, const std::string& where) {
    if (!j.is_object()) return Failure{where + ": not an object"};
    survey::Grade g;
    g.task = task;
    SURVEXA_TRY(passed, boolField(j, "passed", where));
    SURVEXA_TRY(cause, stringField(j, "cause", where, 1000));
    g.passed = passed;
    g.cause = cause;
    auto criteria = j.find("criteria");
    if (criteria == j.end() || !criteria->is_array()) return Failure{where + ".criteria: not a list"};
    if (criteria->size() > 20) return Failure{where + ".criteria: more than 20"};
    for (std::size_t i = 0; i < criteria->size(); ++i) {
        std::string w = where + ".criteria[" + std::to_string(i) + "]";
        const nlohmann::json& c = (*criteria)[i];
        if (!c.is_object()) return Failure{w + ": not an object"};
        SURVEXA_TRY(name, stringField(c, "name", w, 40));
        // A criterion that could not be measured has no figure.
        auto raw = c.find("value");
        // Only an explicit null means unmeasured; when the key is absent, numberField below deals
        // with it like an ordinary figure.
        bool unmeasured = raw != c.end() && raw->is_null();
        // The infinity becomes null again in gradeToJson, so a record that is read and hashed
        // again gives the same text and the same link.
        double value = HUGE_VAL;
        if (!unmeasured) {
            SURVEXA_TRY(v, numberField(c, "value", w, -1e9, 1e9));
            value = v;
        }
        SURVEXA_TRY(tolerance, numberField(c, "tolerance", w, -1e9, 1e9));
        SURVEXA_TRY(unit, stringField(c, "unit", w, 10));
        SURVEXA_TRY(ok, boolField(c, "passed", w));
        SURVEXA_TRY(why, stringField(c, "cause", w, 1000));
        g.criteria.push_back({name, value, tolerance, unit, ok, why});
    }
    return g;
}

// Criteria are compared by position, so the same ones in another order count as different. Task,
// causes and units are not compared. Values 0.0120 and 0.0124 agree, 0.012 and 0.014 do not. Two
// unmeasured values agree, since infinity minus infinity is NaN and NaN > 1e-3 is false; one
// measured and one unmeasured differ by infinity.
bool sameGrade(const survey::Grade& a, const survey::Grade& b) {
    if (a.passed != b.passed || a.criteria.size() != b.criteria.size()) return false;
    for (std::size_t i = 0; i < a.criteria.size(); ++i) {
        const survey::Criterion &x = a.criteria[i], &y = b.criteria[i];
        if (x.name != y.name || x.passed != y.passed || std::fabs(x.value - y.value) > 1e-3 ||
            std::fabs(x.tolerance - y.tolerance) > 1e-3)
            return false;
    }
    return true;
}

std::string chainStart(const std::string& packHash, const std::string& learner) {
    return sha256Hex("survexa results\n" + packHash + "\n" + learner);
}

// The text is the compact dump with sorted keys, so the indentation and key order of the results
// file have no effect on the link.
std::string chainLink(const std::string& previous, const TaskRecord& record) {
    return sha256Hex(previous + "\n" + recordJson(record).dump());
}

// The pack and learner must be set before the first record goes in, because the first link is made
// from them. A hash already in the record is overwritten.
void appendRecord(Results& results, TaskRecord record) {
    std::string previous = results.records.empty() ? chainStart(results.pack, results.learner)
                                                   : results.records.back().hash;
    record.hash = chainLink(previous, record);
    results.records.push_back(std::move(record));
}

// Take three records: if the second is edited, or removed so that the third moves up, the link
// recomputed at index 1 differs and 1 is returned. An empty list gives -1.
int brokenLink(const Results& results) {
    std::string previous = chainStart(results.pack, results.learner);
    for (std::size_t i = 0; i < results.records.size(); ++i) {
        std::string link = chainLink(previous, results.records[i]);
        if (link != results.records[i].hash) return static_cast<int>(i);
        previous = link;
    }
    return -1;
}

std::string toJson(const Results& results) {
    nlohmann::ordered_json j;
    j["version"] = kResultsVersion;
    j["pack"] = results.pack;
    j["learner"] = results.learner;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const TaskRecord& r : results.records) {
        // recordJson sorts its keys; parsing its dump into an ordered object keeps that order and
        // lets the hash come last.
        nlohmann::ordered_json o = nlohmann::ordered_json::parse(recordJson(r).dump());
        o["hash"] = r.hash;
        records.push_back(o);
    }
    j["records"] = records;
    return j.dump(1) + "\n";
}

Result<Results> parseResults(std::string_view text) {
    SURVEXA_TRY(j, parseDocument(text, kMaxResultsBytes));
    if (Status s = onlyKeys(j, {"version", "pack", "learner", "records"}, ""); !s) return Failure{s.error()};
    // The range is far wider than the one version accepted, so that a file of version 2 gets the
    // message below that names its version.
    SURVEXA_TRY(version, wholeField(j, "version", "", 1, 1000000));
    if (version != kResultsVersion)
        return Failure{"version: " + std::to_string(version) + " is not a results version this app reads"};
    Results out;
    SURVEXA_TRY(pack, stringField(j, "pack", "", 64));
    SURVEXA_TRY(learner, stringField(j, "learner", "", kMaxLearnerName));
    if (Status s = checkLearnerName(learner); !s) return Failure{"learner: " + s.error()};
    out.pack = pack;
    out.learner = learner;
    auto records = j.find("records");
    if (records == j.end() || !records->is_array()) return Failure{"records: not a list"};
    if (records->size() > kMaxRecords) return Failure{"records: more than " + std::to_string(kMaxRecords)};
    for (std::size_t i = 0; i < records->size(); ++i) {
        SURVEXA_TRY(r, recordFrom((*records)[i], "records[" + std::to_string(i) + "]"));
        out.records.push_back(std::move(r));
    }
    return out;
}

Result<Results> readResults(const std::string& path) {
    SURVEXA_TRY(text, readDocumentFile(path, kMaxResultsBytes));
    return parseResults(text);
}

}  // namespace survexa::assignments
