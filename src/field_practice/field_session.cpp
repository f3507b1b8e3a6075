/*
 * Runs one training job on a simulated total station: it holds the site, the pointing, the tilt,
 * the entered values and the record book, and grades the outcome. setSite() must succeed before
 * the rest has data to work on, and startTask() then clears what belongs to a single task.
 * Readings are computed on demand from the current state by instrument(), so a foot screw or an
 * error switch tells at once in display(), measure() and record(). The finish step compares the
 * book, the pole or the tilt with the site's true values and fills the result rows beside the
 * grade.
 */
#include "field_practice/field_session.h"

#include <algorithm>
#include <cmath>

#include "survey/angle.h"
#include "survey/field_work.h"
#include "survey/random.h"
#include "survey/resection.h"
#include "survey/setting_out.h"
#include "survey/two_face.h"

namespace survexa::field {

using namespace survey;

namespace {

constexpr double kCompensatorRange = 240.0;  // arc seconds of tilt the compensator takes up
constexpr double kFieldOfView = 1800.0;      // arc seconds from the crosshair: the prism is in view

// Rounding can leave a unit vector's z a hair above 1, where acos gives NaN, hence the clamp. The
// result lies in 0 to 180 whatever the telescope's face.
double zenithOf(const Vec3& d) { return toDegrees(std::acos(std::clamp(normalized(d).z, -1.0, 1.0))); }

std::string metresText(double v) { return formatMetres(v); }
std::string mmText(double v) { return formatMillimetres(v); }

}  // namespace

// ---- site and task ----

bool FieldSession::setSite(std::uint64_t number) {
    std::optional<Site> site = makeSite(number);
    // An unusable number returns before anything is changed, so the current site and task stay as
    // they were.
    if (!site) return false;
    m_site = *site;
    // The tilt is set here and not in startTask(), so a levelled instrument stays level when the
    // task changes on the same site.
    m_tilt = m_site.startTilt;
    startTask(m_task);
    return true;
}

// Needs m_site, and leaves m_tilt, m_compensator and m_earth as they are. m_orientedFace is not
// reset either; it has meaning only while m_oriented is true.
void FieldSession::startTask(Task task) {
    m_task = task;
    m_errors = defaultErrors(task);
    m_time = 0.0;
    m_harOffset = m_site.harStart;
    m_stationEntered = false;
    m_ihEntered = 0.0;
    m_thEntered = 0.0;
    m_oriented = false;
    m_distance.reset();
    m_measured.reset();
    m_signalLost = false;
    m_tiltOutOfRange = false;
    m_book.clear();
    m_grade.reset();
    m_rows.clear();
    m_circles = {0.0, 90.0};
    std::vector<SitePoint> points = taskPoints();
    // Reads the front without a check, so every task must give at least one point.
    m_poleOn = points.front().name;
    m_poleGround = points.front().point;
    if (task == Task::SettingOut) {
        // The pole waits short of the design point and to one side, for the learner to walk in
        // once the circle is oriented on the backsight.
        const Point& design = m_site.design.point;
        BearingDistance bd = bearingDistance(m_site.station, design);
        SplitMix64 random(m_site.number * 31 + 7);
        // The inner polar() stops short on the line from the station, the outer one steps square
        // to it. With the design point 40 m away and draws of 2.0 and -1.0, the pole starts 38 m
        // out and 1 m left of the line.
        m_freePole = polar(polar(m_site.station, bd.bearing, bd.distance - random.uniform(1.5, 3.0)), bd.bearing + 90.0,
                           random.uniform(-1.5, 1.5));
        m_freePole.height = design.height + random.uniform(-0.2, 0.2);
    }
}

std::vector<SitePoint> FieldSession::taskPoints() const {
    switch (m_task) {
        case Task::Levelling: return {m_site.backsight};
        case Task::Observation: return {m_site.backsight, m_site.unknown};
        case Task::SettingOut: return {m_site.backsight, m_site.design};
        case Task::Resection: return m_site.control;
        case Task::TwoFace: return {m_site.twoFaceTarget};
    }
    return {m_site.backsight};
}

// ---- the instrument ----

TotalStation FieldSession::instrument() const {
    // Built anew on each call, so callers get a copy and changing it does not touch the session.
    // The circle's offset belongs to the session and is put on afterwards.
    TotalStation ts = instrumentOn(m_site, m_errors, m_tilt, m_compensator);
    ts.harOffset = m_harOffset;
    return ts;
}

void FieldSession::setCircles(const Circles& circles) {
    m_circles = circles;
    m_circles.horizontal = normalizeDegrees(m_circles.horizontal);
    m_circles.vertical = normalizeDegrees(m_circles.vertical);
}

Display FieldSession::display() const {
    Reading r = readInstrument(instrument(), m_circles, prismCentre(), m_site.prismConstant);
    // Rounding comes before the wrap: 359°59′59.7″ rounds up to 360° and must then show as 0°.
    return {normalizeDegrees(roundToArcsec(r.observation.har)), normalizeDegrees(roundToArcsec(r.observation.za))};
}

void FieldSession::turnFootScrews(double eastArcsec, double northArcsec) {
    m_tilt.east += eastArcsec;
    m_tilt.north += northArcsec;
}

// ---- the keys ----

bool FieldSession::measure() {
    // The old distance goes first, so a failed measurement cannot leave an earlier one to be
    // booked.
    m_distance.reset();
    m_measured.reset();
    // The limit applies only with the compensator on; 250″ of tilt stops the measurement then,
    // while with it off the same tilt passes through to the reading.
    m_tiltOutOfRange = m_compensator == Compensator::On && m_tilt.total() > kCompensatorRange;
    if (m_tiltOutOfRange) {
        m_signalLost = false;
        return false;
    }
    Reading r = readInstrument(instrument(), m_circles, prismCentre(), m_site.prismConstant);
    m_signalLost = !r.signal;
    if (!r.signal) return false;
    m_measured = toLeastCount(r.observation);
    m_distance = m_measured->sd;
    return true;
}

// The angles are those shown at this moment, while the distance is the one held from the last
// measure(). Without one, sd is booked as 0, which booked() skips but gradeTwoFace() accepts. The
// returned reference points into m_book and may dangle after the next record.
const Record& FieldSession::record() {
    Record rec;
    rec.point = m_poleOn;
    rec.face = face();
    Display d = display();
    rec.observation = {d.har, d.za, m_distance.value_or(0.0)};
    rec.instrumentHeight = m_ihEntered;
    rec.targetHeight = m_thEntered;
    rec.time = std::round(m_time * 100.0) / 100.0;  // the book's clock reads hundredths
    TotalStation ts = instrument();
    Vec3 sight = lineOfSight(m_circles, ts.errors, ts.tilt);
    Point prism = prismCentre();
    Point from = ts.trunnion();
    // Signed and vertical only: the zenith angle of the real line of sight, errors and tilt
    // included, minus that of the prism seen from the trunnion. A sight at 90.001° to a prism at
    // 90.000° gives +3.6″, that is, below the prism.
    rec.offPrism = (zenithOf(sight) -
                    zenithOf({prism.east - from.east, prism.north - from.north, prism.height - from.height})) *
                   kArcsecPerDegree;
    m_book.push_back(rec);
    return m_book.back();
}

// Circles at 30° and 80° become 210° and 280°, the same direction on the other face; a second call
// brings them back. The held distance is dropped, so the new face needs its own measurement.
void FieldSession::transit() {
    m_circles.horizontal = normalizeDegrees(m_circles.horizontal + 180.0);
    m_circles.vertical = normalizeDegrees(360.0 - m_circles.vertical);
    m_distance.reset();
    m_measured.reset();
}

void FieldSession::enterStation() {
    if (m_task == Task::Resection) return;  // there the station is what is sought
    m_stationEntered = true;
}

void FieldSession::enterInstrumentHeight() { m_ihEntered = m_site.instrumentHeight; }

// Takes the height from the pole's mark under the errors in force now, while prismCentre() uses
// the site's true height. conduct() passes both on, so a difference can be graded.
void FieldSession::enterTargetHeight() { m_thEntered = poleMark(m_site, m_errors); }

bool FieldSession::orientOnBacksight() {
    if (!m_stationEntered || m_poleOn != m_site.backsight.name) return false;
    // The reading the alidade gives now, before orientation, and the bearing it should show.
    Display now = display();
    double bearing = bearingDistance(enteredSetup().station, m_site.backsight.point).bearing;
    // On face right the circle reads 180° more, so the wanted reading does too. With an offset of
    // 10°, a bearing of 120° and a face left reading of 50°, the new offset is 80°. Face right at
    // 230° gives 10 + 120 - 410 = -280, which wraps to the same 80°.
    double har = now.har + (now.za > 180.0 ? 180.0 : 0.0);
    m_harOffset = normalizeDegrees(m_harOffset + bearing - har);
    m_oriented = true;
    m_orientedFace = face();
    return true;
}

void FieldSession::aimRoughly() {
    Circles exact = aimAt(instrument(), prismCentre(), face());
    // The gun sight brings the prism into the field, a few minutes off the crosshair.
    SplitMix64 random(m_site.number ^ static_cast<std::uint64_t>(m_book.size() * 977 + 13));
    // The draws are arc minutes, divided by 60 to give degrees. At most 8′ and 6′ combine to about
    // 10′, or 600″, well inside the 1800″ that finePoint() accepts. The seed includes the book's
    // size, so the miss changes after a record but not on a repeated aim.
    exact.horizontal += random.uniform(3.0, 8.0) * random.sign() / 60.0;
    exact.vertical += random.uniform(2.0, 6.0) * random.sign() / 60.0;
    setCircles(exact);
}

// Turns exactly onto the prism only when it is already in view; otherwise the circles stay put and
// the caller gets false. The face is kept.
bool FieldSession::finePoint() {
    TotalStation ts = instrument();
    Reading r = readInstrument(ts, m_circles, prismCentre(), m_site.prismConstant);
    if (r.offPrism > kFieldOfView) return false;
    setCircles(aimAt(ts, prismCentre(), face()));
    return true;
}

SetOutDifferences FieldSession::setOutDifferences() const {
    Display d = display();
    Observation toPrism{d.har, d.za, m_distance.value_or(0.0)};
    return survey::setOutDifferences(enteredSetup(), m_site.design.point, toPrism);
}

// ---- the pole ----

Point FieldSession::prismCentre() const { return prismOn(m_poleGround, m_site.targetHeight); }

void FieldSession::nextPoint() {
    if (m_task == Task::SettingOut) {
        // Between the backsight and the pole that is being walked in.
        if (m_poleOn == m_site.backsight.name) {
            m_poleOn = kFreePole;
            m_poleGround = m_freePole;
        } else {
            // movePole() changes only m_poleGround, so the walked position is saved here before
            // the backsight replaces it; without this the pole would jump back on its return.
            m_freePole = m_poleGround;
            m_poleOn = m_site.backsight.name;
            m_poleGround = m_site.backsight.point;
        }
    } else {
        std::vector<SitePoint> points = taskPoints();
        std::size_t next = 0;
        // Wraps round: from the last of three points, (2 + 1) % 3 gives the first. A task with one
        // point stays on it, though its distance is still cleared below.
        for (std::size_t k = 0; k < points.size(); ++k)
            if (points[k].name == m_poleOn) next = (k + 1) % points.size();
        m_poleOn = points[next].name;
        m_poleGround = points[next].point;
    }
    m_distance.reset();
    m_measured.reset();
}

void FieldSession::movePole(double east, double north) {
    if (m_poleOn != kFreePole) return;  // the pole on a known point stays there
    m_poleGround.east += east;
    m_poleGround.north += north;
    m_distance.reset();
    m_measured.reset();
}

// ---- results ----

StationSetup FieldSession::enteredSetup() const {
    StationSetup setup;
    // Until the station is entered the setup keeps its default station, so the coordinates
    // computed from it are off by the station's own position.
    if (m_stationEntered) setup.station = m_site.station;
    setup.instrumentHeight = m_ihEntered;
    setup.targetHeight = m_thEntered;
    setup.orientation = 0.0;  // the display's readings are oriented already
    setup.earth = m_earth;
    return setup;
}

// Gives the mean of both faces, or the single face booked, or nothing. Either pointer may be null;
// offPrism is not written when nothing is found, so callers set it beforehand.
std::optional<Observation> FieldSession::booked(const std::string& point, bool* bothFaces, double* offPrism) const {
    const Record* left = nullptr;
    const Record* right = nullptr;
    for (const Record& r : m_book) {
        if (r.point != point || r.observation.sd <= 0.0) continue;
        (r.face == Face::Left ? left : right) = &r;  // the last of each face counts
    }
    if (bothFaces) *bothFaces = left && right;
    if (!left && !right) return std::nullopt;
    if (left && right) {
        TwoFaceResult mean = twoFace(left->observation, right->observation);
        if (offPrism) *offPrism = (left->offPrism + right->offPrism) / 2.0;
        return Observation{mean.har, mean.za, (left->observation.sd + right->observation.sd) / 2.0};
    }
    const Record* one = left ? left : right;
    if (offPrism) *offPrism = one->offPrism;
    return one->observation;
}

Conduct FieldSession::conduct(double distance, double za, bool bothFaces, double offPrism) const {
    Conduct k;
    k.distance = distance;
    // Folds a face right reading back to a zenith angle: 280° becomes 80°.
    k.za = za > 180.0 ? 360.0 - za : za;
    k.instrumentHeightEntered = m_ihEntered;
    k.instrumentHeightTrue = m_site.instrumentHeight;
    k.targetHeightEntered = m_thEntered;
    k.targetHeightTrue = m_site.targetHeight;
    TotalStation ts = instrument();
    k.prismConstantSet = ts.prismConstantSet;
    k.prismConstantTrue = m_site.prismConstant;
    k.tilt = m_tilt;
    k.compensator = m_compensator;
    k.bothFaces = bothFaces;
    k.errors = ts.errors;
    if (m_errors.centring) k.centringOffset = std::hypot(m_site.centringEast, m_site.centringNorth);
    k.sightingOffset = offPrism;
    // Zero is the right offset, so whatever remains is the error: 359.99° counts as -0.01°, or
    // -36″. In observation and setting out it counts even without orientation, as the starting
    // offset then spoils the bearings.
    k.orientationError = m_oriented || m_task == Task::Observation || m_task == Task::SettingOut
                             ? signedDegrees(m_harOffset) * kArcsecPerDegree
                             : 0.0;
    k.stationEntered = m_stationEntered || m_task == Task::Resection || m_task == Task::TwoFace;
    // An unentered station is taken as the origin: a true station at E 300, N 400 is 500 m out.
    k.stationOffset = m_stationEntered ? 0.0 : horizontalDistance({}, m_site.station);
    return k;
}

// Each grading method also appends to m_rows, so they are cleared first and finishing twice does
// not double them. Every task needs a case, since m_grade is read without a check.
Grade FieldSession::finish(const Tolerances& tolerances) {
    m_rows.clear();
    switch (m_task) {
        case Task::Levelling:
            m_grade = gradeLevelling(m_tilt, tolerances);
            m_rows.push_back({"tilt", formatArcsec(m_tilt.total()), formatArcsec(0), formatArcsec(m_tilt.total())});
            break;
        case Task::Observation: m_grade = gradeObservation(tolerances); break;
        case Task::SettingOut: m_grade = gradeSettingOut(tolerances); break;
        case Task::Resection: m_grade = gradeResection(tolerances); break;
        case Task::TwoFace: m_grade = gradeTwoFace(tolerances); break;
    }
    return *m_grade;
}

namespace {

void pointRows(std::vector<ResultRow>& rows, const Point& yours, const Point& truth, bool withHeight) {
    rows.push_back({"E", metresText(yours.east), metresText(truth.east), mmText(yours.east - truth.east)});
    rows.push_back({"N", metresText(yours.north), metresText(truth.north), mmText(yours.north - truth.north)});
    if (withHeight)
        rows.push_back({"H", metresText(yours.height), metresText(truth.height), mmText(yours.height - truth.height)});
}

}  // namespace

Grade FieldSession::gradeObservation(const Tolerances& tolerances) {
    const SitePoint& target = m_site.unknown;
    bool both = false;
    double off = 0.0;
    std::optional<Observation> o = booked(target.name, &both, &off);
    if (!o)
        return notDone(Task::Observation, "horizontal",
                       "P1 was not recorded with a distance: sight it, MEAS, then REC");
    Point found = observePoint(enteredSetup(), *o);
    pointRows(m_rows, found, target.point, true);
    // The distance is the true one from the site, so the learner's own mistakes do not alter it.
    Conduct k = conduct(horizontalDistance(m_site.station, target.point), o->za, both, off);
    // The orientation's face against the point's.
    for (const Record& r : m_book)
        if (r.point == target.name && !both) k.facesMixed = m_oriented && r.face != m_orientedFace;
    return survey::gradeObservation(found, target.point, k, tolerances);
}

Grade FieldSession::gradeSettingOut(const Tolerances& tolerances) {
    const Point& design = m_site.design.point;
    // While the pole is in hand its live position is m_poleGround; m_freePole is current only
    // after nextPoint() has gone to the backsight. No booked record is needed.
    Point staked = m_poleOn == kFreePole ? m_poleGround : m_freePole;
    pointRows(m_rows, staked, design, false);
    Display d = display();
    Conduct k = conduct(horizontalDistance(m_site.station, design), d.za, true, 0.0);
    return survey::gradeSettingOut(staked, design, k, tolerances);
}

Grade FieldSession::gradeResection(const Tolerances& tolerances) {
    std::vector<ResectionSighting> sightings;
    double distance = 0.0, za = 90.0, off = 0.0;
    bool allBoth = true;
    for (const SitePoint& p : m_site.control) {
        bool both = false;
        double o = 0.0;
        if (std::optional<Observation> obs = booked(p.name, &both, &o)) {
            sightings.push_back({p.name, p.point, *obs, m_thEntered});  // reduced below with m_earth
            distance += horizontalDistance(m_site.station, p.point);
            za = obs->za;
            // Keeps the largest miss with its sign: after 9″, a miss of -12″ replaces it.
            off = std::fabs(o) > std::fabs(off) ? o : off;
            allBoth = allBoth && both;
        }
    }
    if (!sightings.empty()) distance /= static_cast<double>(sightings.size());
    std::optional<ResectionResult> r;
    // Fewer than two sighted control points leave r empty, and the grading is then told there is
    // no station.
    if (sightings.size() >= 2) r = resect(sightings, m_ihEntered, ResectionScale::Fixed, m_earth);
    Point truth = m_site.station;
    // One face is as good as two here when the collimation error is switched off.
    Conduct k = conduct(distance, za, allBoth || !m_errors.collimation, off);
    if (!r) return survey::gradeResection(std::nullopt, truth, 0.0, k, tolerances);
    pointRows(m_rows, r->station, truth, true);
    for (const ResectionResidual& res : r->residuals)
        m_rows.push_back({"v" + res.name, mmText(res.horizontal()), "", ""});
    return survey::gradeResection(r->station, truth, r->rmsHorizontal, k, tolerances);
}

Grade FieldSession::gradeTwoFace(const Tolerances& tolerances) {
    const Record* left = nullptr;
    const Record* right = nullptr;
    // Records without a distance count here, as the two errors come from angles alone. The last
    // one on each face is used.
    for (const Record& r : m_book)
        if (r.point == m_site.twoFaceTarget.name) (r.face == Face::Left ? left : right) = &r;
    InstrumentErrors truth = instrument().errors;
    Conduct k = conduct(horizontalDistance(m_site.station, m_site.twoFaceTarget.point), 90.0, left && right, 0.0);
    std::optional<double> c, i;
    if (left && right) {
        TwoFaceResult t = twoFace(left->observation, right->observation);
        c = t.collimation;
        i = t.verticalIndex;
        // A miss equal on both faces cancels in the vertical index, so only the difference
        // matters: 6″ and 2″ leave 4″, which shifts the index by half of that.
        k.sightingOffset = left->offPrism - right->offPrism;
        m_rows.push_back(
            {"c", formatArcsec(*c), formatArcsec(truth.collimation), formatArcsec(*c - truth.collimation)});
        m_rows.push_back(
            {"i", formatArcsec(*i), formatArcsec(truth.verticalIndex), formatArcsec(*i - truth.verticalIndex)});
    }
    return survey::gradeTwoFace(c, i, truth, k, tolerances);
}

// ---- replay ----

FieldSession::TaskState FieldSession::taskState() const {
    // The values are matched by position, so their order must follow TaskState's fields. The task,
    // the errors and the book are not included; restoreTask() takes them separately.
    return {m_circles,   m_tilt,     m_compensator,  m_earth,    m_harOffset, m_stationEntered, m_ihEntered,
            m_thEntered, m_oriented, m_orientedFace, m_freePole, m_poleOn,    m_poleGround,     m_time};
}

void FieldSession::restoreTask(Task task, const ErrorsInForce& errors, const TaskState& state,
                               std::vector<Record> book) {
    // Must come first, as it would wipe the restored values. It also drops any held distance and
    // grade, and it reads m_site, so the state's own site has to be set beforehand.
    startTask(task);
    m_errors = errors;
    m_circles = state.circles;
    m_tilt = state.tilt;
    m_compensator = state.compensator;
    m_earth = state.earth;
    m_harOffset = state.harOffset;
    m_stationEntered = state.stationEntered;
    m_ihEntered = state.instrumentHeight;
    m_thEntered = state.targetHeight;
    m_oriented = state.oriented;
    m_orientedFace = state.orientedFace;
    m_freePole = state.freePole;
    m_poleOn = state.poleOn;
    m_poleGround = state.poleGround;
    m_time = state.time;
    m_book = std::move(book);
}

}  // namespace survexa::field
