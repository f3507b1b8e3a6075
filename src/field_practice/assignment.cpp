/*
 * Carries a finished field task into a results record and grades such a record again by replay.
 * taskRecord writes the session's book and state through bookToJson and stateToJson; gradeRecord
 * reads them back with bookFromJson and stateFromJson, restores them into a fresh FieldSession and
 * finishes it under the pack's tolerances. Writer and reader must therefore agree on keys, units
 * and order. The pack in force and its results live in one shared Assignment, which takePack
 * resets when the pack's hash changes.
 */
#include "field_practice/assignment.h"

#include <cmath>
#include <filesystem>

#include "assignments/json_input.h"
#include "platform/preferences.h"

namespace survexa::field {

using assignments::boolField;
using assignments::Json;
using assignments::numberField;
using assignments::stringField;

namespace {

constexpr std::size_t kMaxBookRecords = 500;
constexpr double kFar = 1e7;  // no figure of a site comes near this, in metres or degrees

// Three bare numbers make a JSON list, not an object, so their order is the only guide; pointFrom
// reads them back as east, north, height.
Json pointJson(const survey::Point& p) { return {p.east, p.north, p.height}; }

Result<survey::Point> pointFrom(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) return Failure{where + ": not three coordinates"};
    survey::Point p;
    double* out[3] = {&p.east, &p.north, &p.height};
    for (int i = 0; i < 3; ++i) {
        // The type is tested first because get<double> throws on a string. The finite test is
        // needed as well: a NaN would pass the kFar comparison, which is false for it.
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) || std::fabs(j[i].get<double>()) > kFar)
            return Failure{where + ": not a coordinate"};
        *out[i] = j[i].get<double>();
    }
    return p;
}

Result<survey::Face> faceField(const Json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string() || (*it != "FL" && *it != "FR"))
        return Failure{where + "." + key + ": FL or FR"};
    return *it == "FL" ? survey::Face::Left : survey::Face::Right;
}

}  // namespace

// Built on the first call and shared by later callers. takePack changes it in place, so a
// reference stays valid while its contents may be reset.
Assignment& assignment() {
    static Assignment a;
    return a;
}

void takePack(assignments::Pack pack) {
    Assignment& a = assignment();
    // The hashes are compared before the pack is moved from. For another pack the whole struct is
    // replaced, so the task in hand, the notice, the blocked flag and the lock go along with the
    // results. The results' pack and learner are then empty and must be filled in before
    // appendRecord makes the first link.
    if (!a.pack || a.pack->hash != pack.hash) a = {};
    a.pack = std::move(pack);
}

std::string learnerName(const Preferences& prefs) { return prefs.getString(kLearnerNameKey); }

// Figures go in unrounded, so that the replay works from what was measured. The keys must stay in
// step with bookFromJson.
Json bookToJson(const std::vector<Record>& book) {
    Json list = Json::array();
    for (const Record& r : book)
        list.push_back({{"point", r.point},
                        {"face", faceName(r.face)},
                        {"HAR", r.observation.har},
                        {"ZA", r.observation.za},
                        {"SD", r.observation.sd},
                        {"IH", r.instrumentHeight},
                        {"TH", r.targetHeight},
                        {"time", r.time},
                        {"offPrism", r.offPrism}});
    return list;
}

// One bad record refuses the whole book; a book with gaps would replay to a different grade. The
// order of the list is kept.
Result<std::vector<Record>> bookFromJson(const Json& j) {
    if (!j.is_array()) return Failure{"book: not a list"};
    if (j.size() > kMaxBookRecords) return Failure{"book: more than " + std::to_string(kMaxBookRecords) + " records"};
    std::vector<Record> book;
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string where = "book[" + std::to_string(i) + "]";
        const Json& o = j[i];
        if (!o.is_object()) return Failure{where + ": not an object"};
        Record r;
        SURVEXA_TRY(point, stringField(o, "point", where, 40));
        SURVEXA_TRY(face, faceField(o, "face", where));
        SURVEXA_TRY(har, numberField(o, "HAR", where, 0.0, 360.0));
        SURVEXA_TRY(za, numberField(o, "ZA", where, 0.0, 360.0));
        SURVEXA_TRY(sd, numberField(o, "SD", where, 0.0, 100000.0));
        SURVEXA_TRY(ih, numberField(o, "IH", where, 0.0, 100.0));
        SURVEXA_TRY(th, numberField(o, "TH", where, 0.0, 100.0));
        SURVEXA_TRY(time, numberField(o, "time", where, 0.0, kFar));
        // Unlike the distances and heights above, this figure may be negative.
        SURVEXA_TRY(off, numberField(o, "offPrism", where, -kFar, kFar));
        r.point = point;
        r.face = face;
        r.observation = {har, za, sd};
        r.instrumentHeight = ih;
        r.targetHeight = th;
        r.time = time;
        r.offPrism = off;
        book.push_back(std::move(r));
    }
    return book;
}

// The task, its errors and the site are not part of this state: gradeRecord takes the first two
// from the pack and the site from the record. The two switches are stored as true for On.
Json stateToJson(const FieldSession::TaskState& s) {
    return {{"HA", s.circles.horizontal},
            {"VA", s.circles.vertical},
            {"tilt", {s.tilt.east, s.tilt.north}},
            {"compensator", s.compensator == survey::Compensator::On},
            {"earthCorrection", s.earth == survey::EarthCorrection::On},
            {"harOffset", s.harOffset},
            {"stationEntered", s.stationEntered},
            {"IH", s.instrumentHeight},
            {"TH", s.targetHeight},
            {"oriented", s.oriented},
            {"orientedFace", faceName(s.orientedFace)},
            {"freePole", pointJson(s.freePole)},
            {"poleOn", s.poleOn},
            {"poleGround", pointJson(s.poleGround)},
            {"time", s.time}};
}

Result<FieldSession::TaskState> stateFromJson(const Json& j) {
    if (!j.is_object()) return Failure{"setup: not an object"};
    const std::string w = "setup";
    FieldSession::TaskState s;
    SURVEXA_TRY(ha, numberField(j, "HA", w, -720.0, 720.0));
    SURVEXA_TRY(va, numberField(j, "VA", w, -720.0, 720.0));
    auto tilt = j.find("tilt");
    // The size is tested before the elements are reached, and their type before their value; each
    // test relies on those before it.
    if (tilt == j.end() || !tilt->is_array() || tilt->size() != 2 || !(*tilt)[0].is_number() ||
        !(*tilt)[1].is_number() || !std::isfinite((*tilt)[0].get<double>()) ||
        !std::isfinite((*tilt)[1].get<double>()) || std::fabs((*tilt)[0].get<double>()) > kFar ||
        std::fabs((*tilt)[1].get<double>()) > kFar)
        return Failure{"setup.tilt: not two angles"};
    SURVEXA_TRY(comp, boolField(j, "compensator", w));
    SURVEXA_TRY(earth, boolField(j, "earthCorrection", w));
    SURVEXA_TRY(offset, numberField(j, "harOffset", w, -720.0, 720.0));
    SURVEXA_TRY(station, boolField(j, "stationEntered", w));
    SURVEXA_TRY(ih, numberField(j, "IH", w, 0.0, 100.0));
    SURVEXA_TRY(th, numberField(j, "TH", w, 0.0, 100.0));
    SURVEXA_TRY(oriented, boolField(j, "oriented", w));
    SURVEXA_TRY(face, faceField(j, "orientedFace", w));
    auto freePole = j.find("freePole");
    auto poleGround = j.find("poleGround");
    // Both lookups must be known to have succeeded before the iterators are dereferenced below.
    if (freePole == j.end()) return Failure{"setup.freePole: missing"};
    if (poleGround == j.end()) return Failure{"setup.poleGround: missing"};
    SURVEXA_TRY(fp, pointFrom(*freePole, "setup.freePole"));
    SURVEXA_TRY(pg, pointFrom(*poleGround, "setup.poleGround"));
    SURVEXA_TRY(poleOn, stringField(j, "poleOn", w, 40));
    SURVEXA_TRY(time, numberField(j, "time", w, 0.0, kFar));
    s.circles = {ha, va};
    s.tilt = {(*tilt)[0].get<double>(), (*tilt)[1].get<double>()};
    s.compensator = comp ? survey::Compensator::On : survey::Compensator::Off;
    s.earth = earth ? survey::EarthCorrection::On : survey::EarthCorrection::Off;
    s.harOffset = offset;
    s.stationEntered = station;
    s.instrumentHeight = ih;
    s.targetHeight = th;
    s.oriented = oriented;
    s.orientedFace = face;
    s.freePole = fp;
    s.poleOn = poleOn;
    s.poleGround = pg;
    s.time = time;
    return s;
}

// The hash stays empty here, since a link depends on the record before it; appendRecord fills it
// in.
assignments::TaskRecord taskRecord(const FieldSession& session, int index) {
    assignments::TaskRecord r;
    r.index = index;
    r.task = session.task();
    r.site = session.site().number;
    // Rounded to hundredths of a second: 83.4567 becomes 8345.67, then 8346, then 83.46. The times
    // inside the book and setup are not rounded.
    r.time = std::round(session.taskTime() * 100.0) / 100.0;
    r.book = bookToJson(session.fieldBook());
    r.setup = stateToJson(session.taskState());
    // Set to an empty list first, so that a session without rows is stored as [] and not as null,
    // which recordFrom would refuse.
    r.result = Json::array();
    for (const ResultRow& row : session.resultRows())
        r.result.push_back(
            {{"label", row.label}, {"yours", row.yours}, {"truth", row.truth}, {"difference", row.difference}});
    // Without a grade in the session the record keeps a default one; the task is set in both
    // cases.
    if (session.grade()) r.grade = *session.grade();
    r.grade.task = session.task();
    return r;
}

Result<survey::Grade> gradeRecord(const assignments::Pack& pack, const assignments::TaskRecord& record) {
    // The negative test comes before the cast, which would turn -1 into a huge number. The message
    // counts from one, so index 3 is reported as task 4.
    if (record.index < 0 || static_cast<std::size_t>(record.index) >= pack.tasks.size())
        return Failure{"no task " + std::to_string(record.index + 1) + " in the pack"};
    // The kind of task and its errors are taken from the pack, and the record supplies only the
    // site, state and book. Its stored grade and result rows play no part.
    const assignments::PackTask& task = pack.tasks[record.index];
    SURVEXA_TRY(book, bookFromJson(record.book));
    SURVEXA_TRY(state, stateFromJson(record.setup));
    FieldSession session;
    // The site has to be in place before restoreTask puts the state and book onto it, and a number
    // the session refuses ends the grading here.
    if (!session.setSite(record.site)) return Failure{"site " + std::to_string(record.site) + " out of range"};
    session.restoreTask(task.task, task.errors, state, std::move(book));
    return session.finish(pack.tolerances);
}

std::string resultsPath(const std::string& preferencesPath, const assignments::Pack& pack) {
    // Preferences at "conf/app.ini" and a hash beginning 3fa9c01b give
    // "conf/results-3fa9c01b.json". A bare file name has an empty parent, so the result is then a
    // bare name too.
    std::filesystem::path folder = std::filesystem::path(preferencesPath).parent_path();
    return (folder / ("results-" + pack.hash.substr(0, 8) + ".json")).string();
}

}  // namespace survexa::field
