// The snapshot's view of field practice: the site with its truth, the instrument as it reads, the
// field book and the grade, so that scripts and tests can check every figure.
#include <cmath>

#include "field_practice/assignment.h"
#include "field_practice/field_practice.h"
#include "field_practice/skills.h"
#include "platform/engine.h"
#include "survey/angle.h"
#include "survey/field_work.h"

namespace survexa {

using json = nlohmann::ordered_json;
using survey::Compensator;
using survey::Criterion;
using survey::Display;
using survey::ErrorsInForce;
using survey::Grade;
using survey::Point;
using survey::poleMark;
using survey::SetOutDifferences;
using survey::Site;
using survey::SitePoint;
using survey::Task;
using survey::taskName;
using survey::TotalStation;

json FieldPracticeTS::snapshot() {
    json out;
    // All six keys are set to null first: ordered_json keeps the order of insertion, so the later
    // assignments fill them in place and a reader finds each key whether or not it has a value.
    out["site"] = nullptr;
    out["instrument"] = nullptr;
    out["fieldBook"] = nullptr;
    out["grade"] = nullptr;
    out["pack"] = nullptr;
    out["progress"] = nullptr;
    // The preferences and the knob angles below are reached through s_current, so without it the
    // six nulls are the whole answer.
    if (!s_current) return out;
    const Preferences& prefs = s_current->engine().preferences();
    const field::Assignment& a = field::assignment();
    if (a.pack) {
        json tasks = json::array();
        // The site of a pack task depends on the learner's name as well as the task, so the name
        // is read once and used for all of them.
        std::string learner = field::learnerName(prefs);
        for (const assignments::PackTask& t : a.pack->tasks)
            tasks.push_back({{"task", std::string(taskName(t.task))},
                             {"site", assignments::siteOf(t, learner)},
                             {"errors",
                              {{"collimation", t.errors.collimation},
                               {"verticalIndex", t.errors.verticalIndex},
                               {"centring", t.errors.centring},
                               {"prismConstant", t.errors.prismConstant},
                               {"targetHeight", t.errors.targetHeight}}}});
        out["pack"] = {{"title", a.pack->title}, {"due", a.pack->due},   {"hints", a.pack->hints},
                       {"tasks", tasks},         {"current", a.current}, {"records", a.results.records.size()}};
    }
    // readSkills fills its array in the order of kSkills, which is why the same k below picks both
    // the attempts and the skill's name.
    auto recents = field::readSkills(prefs);
    json skills = json::object();
    for (std::size_t k = 0; k < assignments::kSkills.size(); ++k) {
        // An empty mastery is written as null, which keeps it apart from a score of 0.
        std::optional<int> m = assignments::mastery(recents[k]);
        skills[std::string(assignments::skillName(assignments::kSkills[k]))] = m ? json(*m) : json(nullptr);
    }
    // The next skill is chosen from the same strings as the masteries above, so the two agree
    // within one snapshot.
    out["progress"] = {{"skills", skills},
                       {"next", std::string(assignments::skillName(assignments::weakest(recents)))}};
    field::FieldSession& session = fieldSession();
    const Site& site = session.site();
    auto point = [](const std::string& name, const Point& p) {
        return json{{"name", name}, {"E", p.east}, {"N", p.north}, {"H", p.height}};
    };
    json points = json::array();
    // The four named points come first, in this order, and the control points follow, so a reader
    // can count on the first four places.
    for (const SitePoint& p : {site.backsight, site.unknown, site.design, site.twoFaceTarget})
        points.push_back(point(p.name, p.point));
    for (const SitePoint& p : site.control) points.push_back(point(p.name, p.point));
    TotalStation ts = session.instrument();
    const ErrorsInForce& e = session.errorsInForce();
    using survey::Compensator;
    // The errors come from several places: collimation and vertical index from the instrument's
    // own errors, tilt and the two corrections from the session. The centring offset belongs to
    // the site, so it is shown only while its switch is on and is null otherwise.
    out["site"] = {
        {"number", site.number},
        {"task", std::string(taskName(session.task()))},
        {"station", point("STN", site.station)},
        {"instrumentHeight", site.instrumentHeight},
        {"targetHeight", site.targetHeight},
        {"prismConstant", site.prismConstant},
        {"points", points},
        {"pole", point(session.poleOn(), session.poleGround())},
        {"errors",
         {{"collimation", ts.errors.collimation},
          {"verticalIndex", ts.errors.verticalIndex},
          {"tilt", {{"east", session.tilt().east}, {"north", session.tilt().north}}},
          {"compensator", session.compensator() == Compensator::On},
          {"earthCorrection", session.earthCorrection() == survey::EarthCorrection::On},
          {"centring", e.centring ? json{{"E", site.centringEast}, {"N", site.centringNorth}} : json(nullptr)},
          {"prismConstantSet", ts.prismConstantSet},
          {"targetHeightMark", poleMark(site, e)}}}};
    Display d = session.display();
    // The distance may be absent; the same sd then makes SD null here and the two set-out
    // differences that depend on it null further down.
    std::optional<double> sd = session.lastDistance();
    // The tilt here is the single total, while its east and north parts stand under the site's
    // errors. The screws give the knobs' summed degrees, not reduced to one turn: 0.25 degrees on
    // a screw adds 750, though the knob itself is drawn at 750 - 720 = 30.
    out["instrument"] = {
        {"HAR", d.har},
        {"ZA", d.za},
        {"SD", sd ? json(*sd) : json(nullptr)},
        {"face", session.face() == survey::Face::Left ? "left" : "right"},
        {"tilt", session.tilt().total()},
        {"signalLost", session.signalLost()},
        {"stationEntered", session.stationEntered()},
        {"instrumentHeight", session.instrumentHeightEntered()},
        {"targetHeight", session.targetHeightEntered()},
        {"oriented", session.oriented()},
        {"screws", {{"horizontal", s_current->m_horizontalSpin}, {"vertical", s_current->m_verticalSpin}}}};
    // This must follow the assignment of the whole instrument object, which would otherwise
    // replace it. For other tasks the setOut key is missing rather than null.
    if (session.task() == Task::SettingOut) {
        SetOutDifferences diff = session.setOutDifferences();
        // The angle difference is given even without a distance; dHD and dZ are null until there
        // is one.
        out["instrument"]["setOut"] = {{"dHA", diff.dHA},
                                       {"dHD", sd ? json(diff.dHD) : json(nullptr)},
                                       {"dZ", sd ? json(diff.dZ) : json(nullptr)}};
    }
    json book = json::array();
    // A record whose distance is 0 or less is written with a null SD, so an angle-only reading is
    // not taken for a distance of zero. With no records the book is an empty array, not null.
    for (const field::Record& r : session.fieldBook())
        book.push_back({{"point", r.point},
                        {"face", field::faceName(r.face)},
                        {"HAR", r.observation.har},
                        {"ZA", r.observation.za},
                        {"SD", r.observation.sd > 0 ? json(r.observation.sd) : json(nullptr)},
                        {"IH", r.instrumentHeight},
                        {"TH", r.targetHeight},
                        {"time", r.time}});
    out["fieldBook"] = book;
    // The grade stays null until the session has one.
    if (const std::optional<Grade>& g = session.grade()) {
        json criteria = json::array();
        // JSON has no number for infinity or NaN, so such a value becomes null; passed and cause
        // still carry the criterion's result.
        for (const Criterion& c : g->criteria)
            criteria.push_back({{"name", c.name},
                                {"value", std::isfinite(c.value) ? json(c.value) : json(nullptr)},
                                {"tolerance", c.tolerance},
                                {"unit", c.unit},
                                {"passed", c.passed},
                                {"cause", c.cause}});
        out["grade"] = {{"task", std::string(taskName(g->task))},
                        {"passed", g->passed},
                        {"cause", g->cause},
                        {"criteria", criteria}};
    }
    return out;
}

}  // namespace survexa
