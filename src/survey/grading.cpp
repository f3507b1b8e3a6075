/*
 * Judges what was found against what was true and names a likely mistake for each failure. For
 * positions, causesOf turns the conduct into mistakes with predicted effects, and likelyCause
 * picks the one nearest the difference. The grade functions gather their criteria in a deliberate
 * order, since finish takes the grade's cause from the first that failed. Criteria hold
 * millimetres or arc seconds while causes work in metres, so the two must be converted where they
 * meet.
 */
#include "survey/grading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "survey/angle.h"

namespace survexa::survey {

namespace {

// The values pass through C varargs, so a std::string has to be given as c_str(); the temporaries
// behind those pointers last until the call has copied them. Text beyond 255 bytes is cut off.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

std::string mm(double metres) { return formatMillimetres(metres); }
std::string at(double distance) { return format("at %.0f m", distance); }

// "2′10″" for a small angle of any size.
std::string smallAngle(double arcsec) {
    // The sign is dropped, so a message that needs a direction has to add it in words, as the
    // sighting cause does with below and above.
    double a = std::fabs(arcsec);
    if (a < 60.0) return formatArcsec(a);
    // 130 arc seconds give 2 minutes 10 seconds; 3700 reach a whole degree and take the full
    // format, 1 degree 01 minute 40 seconds.
    Dms dms = toDms(a / kArcsecPerDegree);
    if (dms.degrees == 0) return format("%d\u2032%02d\u2033", dms.minutes, dms.seconds);
    return formatDms(a / kArcsecPerDegree);
}

// Value and tolerance must be in the same unit. The value keeps its sign but is judged by its
// size, and an infinite value, which stands for a missing result, fails.
Criterion criterion(std::string name, double value, double tolerance, std::string unit) {
    Criterion c;
    c.name = std::move(name);
    c.value = value;
    c.tolerance = tolerance;
    c.unit = std::move(unit);
    // A figure on the tolerance passes: the margin only absorbs the binary fraction's last bits.
    c.passed = std::isfinite(value) && std::fabs(value) <= tolerance * (1.0 + 1e-9);
    return c;
}

Grade finish(Task task, std::vector<Criterion> criteria) {
    Grade grade;
    grade.task = task;
    grade.passed = true;
    for (const Criterion& c : criteria) {
        if (c.passed) continue;
        // The flag is still true only at the first failure, so it must be cleared after this test,
        // or a later failure would overwrite the cause.
        if (grade.passed) grade.cause = c.cause;
        grade.passed = false;
    }
    grade.criteria = std::move(criteria);
    return grade;
}

// Graders compare a cause with this text to see that likelyCause found no match, and then put a
// more specific message in its place.
const char* kUnexplained = "no single mistake explains it: check the booking and the computation";

}  // namespace

// The checks are separate, so one conduct can yield several causes. Effects are sizes in metres
// without a sign. The 0.0005 limits are half the display's millimetre; smaller differences add no
// cause.
std::vector<Cause> causesOf(const Conduct& k) {
    std::vector<Cause> out;
    double d = k.distance;
    double z = toRadians(k.za);
    // An entry of exactly 0 counts as not entered when the true height is above 0, and the whole
    // height becomes the effect. Any other difference, such as 1.5 entered for 1.6, falls to the
    // next branch with 0.1.
    if (k.instrumentHeightTrue > 0.0 && k.instrumentHeightEntered == 0.0) {
        out.push_back(
            {format("the instrument height was not entered (%s m)", formatMetres(k.instrumentHeightTrue).c_str()), 0.0,
             k.instrumentHeightTrue});
    } else if (std::fabs(k.instrumentHeightEntered - k.instrumentHeightTrue) >= 0.0005) {
        out.push_back(
            {format("the instrument height was entered as %s m, it is %s m",
                    formatMetres(k.instrumentHeightEntered).c_str(), formatMetres(k.instrumentHeightTrue).c_str()),
             0.0, std::fabs(k.instrumentHeightEntered - k.instrumentHeightTrue)});
    }
    if (k.targetHeightTrue > 0.0 && k.targetHeightEntered == 0.0) {
        out.push_back({format("the target height was not entered (%s m)", formatMetres(k.targetHeightTrue).c_str()),
                       0.0, k.targetHeightTrue});
    } else if (std::fabs(k.targetHeightEntered - k.targetHeightTrue) >= 0.0005) {
        out.push_back({format("the target height was entered as %s m, the prism stands at %s m",
                              formatMetres(k.targetHeightEntered).c_str(), formatMetres(k.targetHeightTrue).c_str()),
                       0.0, std::fabs(k.targetHeightEntered - k.targetHeightTrue)});
    }
    // The constant acts along the line of sight, so its effect is split by the zenith angle: 30 mm
    // at 60 degrees moves the point 26 mm horizontally and 15 mm vertically, at 90 degrees 30 mm
    // and 0.
    double pc = k.prismConstantSet - k.prismConstantTrue;
    if (std::fabs(pc) >= 0.0005) {
        out.push_back(
            {format("the prism constant was set to %s, the prism's is %s (%s on every distance)",
                    mm(k.prismConstantSet).c_str(), mm(k.prismConstantTrue).c_str(), mm(std::fabs(pc)).c_str()),
             std::fabs(pc) * std::fabs(std::sin(z)), std::fabs(pc * std::cos(z))});
    }
    // Tilt counts only while the compensator is off. 60 arc seconds at 100 m move a height by
    // about 29 mm; the horizontal effect is that times the cotangent of the zenith angle, so
    // nothing on a level sight. The sine divides here and in the collimation cause, so za must
    // stay off 0 and 180.
    if (k.compensator == Compensator::Off && k.tilt.total() >= 1.0) {
        double t = k.tilt.total();
        out.push_back({format("the instrument was not level (%s of tilt, %s %s)", smallAngle(t).c_str(),
                              mm(arcsecToRadians(t) * d).c_str(), at(d).c_str()),
                       arcsecToRadians(t) * d * std::fabs(std::cos(z) / std::sin(z)), arcsecToRadians(t) * d});
    }
    // On one face the collimation error enters the backsight and the point alike and cancels in
    // their angle; read on different faces it enters twice.
    if (!k.bothFaces && k.facesMixed && std::fabs(k.errors.collimation) >= 1.0) {
        double c = k.errors.collimation;
        // Each face is turned by c / sin(z) in the opposite direction, so the faces differ by
        // twice that: 10 arc seconds on a level sight make 20, about 10 mm at 100 m.
        double split = 2.0 * c / std::sin(z);
        out.push_back({format("the backsight and the point were read on different faces, each on one only: "
                              "the two faces differ by %s so the collimation error is %s (%s %s): average "
                              "both faces",
                              smallAngle(split).c_str(), smallAngle(c).c_str(),
                              mm(arcsecToRadians(std::fabs(split)) * d).c_str(), at(d).c_str()),
                       arcsecToRadians(std::fabs(split)) * d, 0.0});
    }
    if (!k.bothFaces && std::fabs(k.errors.verticalIndex) >= 1.0) {
        // Zenith angles are not referred to the backsight, so the index error does not cancel on a
        // single face as collimation does, and it enters the height in full.
        double i = k.errors.verticalIndex;
        out.push_back({format("the point was read on one face only and the vertical index error is %s "
                              "(%s %s): average both faces",
                              smallAngle(i).c_str(), mm(arcsecToRadians(std::fabs(i)) * d).c_str(), at(d).c_str()),
                       0.0, arcsecToRadians(std::fabs(i)) * d});
    }
    if (std::fabs(k.sightingOffset) >= 1.0) {
        out.push_back({format("the pole was sighted, not the prism (%s %s it, %s %s)",
                              smallAngle(k.sightingOffset).c_str(), k.sightingOffset > 0 ? "below" : "above",
                              mm(arcsecToRadians(std::fabs(k.sightingOffset)) * d).c_str(), at(d).c_str()),
                       0.0, arcsecToRadians(std::fabs(k.sightingOffset)) * d});
    }
    // This offset and stationOffset are compared without fabs, so both must be given as distances,
    // not signed shifts.
    if (k.centringOffset >= 0.0005) {
        out.push_back({format("the instrument was not centred over the mark (%s off)", mm(k.centringOffset).c_str()),
                       k.centringOffset, 0.0});
    }
    if (!k.stationEntered) {
        // The floor of 1 m keeps this cause above likelyCause's half-tolerance limit even when
        // stationOffset was left at 0.
        out.push_back({"the station's coordinates were not entered", std::max(k.stationOffset, 1.0), 0.0});
    } else if (k.stationOffset >= 0.0005) {
        out.push_back(
            {format("the station was entered %s off the mark", mm(k.stationOffset).c_str()), k.stationOffset, 0.0});
    }
    // A wrong orientation swings the point sideways about the station and leaves heights alone: 30
    // arc seconds at 50 m are about 7 mm.
    if (std::fabs(k.orientationError) >= 1.0) {
        out.push_back({format("the orientation is off by %s (%s %s): sight the backsight and set it again",
                              smallAngle(k.orientationError).c_str(),
                              mm(arcsecToRadians(std::fabs(k.orientationError)) * d).c_str(), at(d).c_str()),
                       arcsecToRadians(std::fabs(k.orientationError)) * d, 0.0});
    }
    return out;
}

// Difference and tolerance are in metres, like the effects. Each cause is weighed alone, never as
// a sum with others, and the strict comparison of gaps lets the earlier one win a tie, so the
// order in causesOf matters.
std::string likelyCause(const std::vector<Cause>& causes, Component component, double difference, double tolerance) {
    const Cause* best = nullptr;
    double bestGap = std::numeric_limits<double>::infinity();
    for (const Cause& cause : causes) {
        double effect = component == Component::Horizontal ? cause.horizontal : cause.vertical;
        // With a tolerance of 10 mm, an effect of 4 mm is passed over however near it comes, being
        // too small to explain a failure.
        if (effect < tolerance / 2.0) continue;
        double gap = std::fabs(std::fabs(difference) - effect);
        if (gap < bestGap) {
            bestGap = gap;
            best = &cause;
        }
    }
    // best points into the caller's list, which may be a temporary; returning a std::string copies
    // the text while that list still exists.
    return best ? best->text : kUnexplained;
}

double horizontalTolerance(const Tolerances& t, double distance) {
    // With the default 10 mm and 2 ppm, 500 m give 0.010 + 0.001 = 0.011 m.
    return t.horizontalMm / 1000.0 + t.horizontalPpm * 1e-6 * distance;
}

Grade notDone(Task task, const std::string& name, const std::string& cause) {
    Criterion c;
    c.name = name;
    // Infinity marks that there is no result. The criterion is filled in by hand and passed keeps
    // its default of false, which is what makes finish adopt the cause.
    c.value = std::numeric_limits<double>::infinity();
    c.cause = cause;
    return finish(task, {c});
}

// Only the tilt decides the verdict; the 60 m serves the message, to show the tilt as a length: 40
// arc seconds appear as 12 mm.
Grade gradeLevelling(const Tilt& tilt, const Tolerances& tolerances) {
    Criterion c = criterion("tilt", tilt.total(), tolerances.levelArcsec, "arcsec");
    if (!c.passed) {
        c.cause = format(
            "the instrument is not level: %s of tilt (%s at 60 m); centre the bubble with "
            "the foot screws",
            smallAngle(tilt.total()).c_str(), mm(arcsecToRadians(tilt.total()) * 60.0).c_str());
    }
    return finish(Task::Levelling, {c});
}

namespace {

// The horizontal criterion comes first, so its cause becomes the grade's when the height fails as
// well.
std::vector<Criterion> positionCriteria(const Point& found, const Point& truth, const Conduct& conduct,
                                        const Tolerances& tolerances, bool withHeight) {
    std::vector<Cause> causes = causesOf(conduct);
    double horizontal = horizontalDistance(found, truth);
    double tolerance = horizontalTolerance(tolerances, conduct.distance);
    Criterion h = criterion("horizontal", horizontal * 1000.0, tolerance * 1000.0, "mm");
    if (!h.passed) h.cause = likelyCause(causes, Component::Horizontal, horizontal, tolerance);
    std::vector<Criterion> out{h};
    if (withHeight) {
        // Found minus true keeps its sign in the criterion: 20 mm too low is stored as -20 and
        // fails a tolerance of 15, while the cause is sought by size.
        double vertical = found.height - truth.height;
        Criterion v = criterion("vertical", vertical * 1000.0, tolerances.verticalMm, "mm");
        if (!v.passed) v.cause = likelyCause(causes, Component::Vertical, vertical, tolerances.verticalMm / 1000.0);
        out.push_back(v);
    }
    return out;
}

}  // namespace

Grade gradeObservation(const Point& found, const Point& truth, const Conduct& conduct, const Tolerances& tolerances) {
    return finish(Task::Observation, positionCriteria(found, truth, conduct, tolerances, true));
}

Grade gradeSettingOut(const Point& staked, const Point& design, const Conduct& conduct, const Tolerances& tolerances) {
    // Only the plan position is compared; a difference in height between the staked and the design
    // point has no effect.
    double miss = horizontalDistance(staked, design);
    Criterion c = criterion("set-out", miss * 1000.0, tolerances.setOutMm, "mm");
    if (!c.passed) {
        c.cause = likelyCause(causesOf(conduct), Component::Horizontal, miss, tolerances.setOutMm / 1000.0);
        // Where no mistake explains the miss, the prism was simply left short of the point.
        if (c.cause == kUnexplained)
            c.cause = format("the prism was left %s from the point: move it until dHA and dHD read 0",
                             mm(miss).c_str());
    }
    return finish(Task::SettingOut, {c});
}

Grade gradeResection(const std::optional<Point>& found, const Point& truth, double rmsResidual, const Conduct& conduct,
                     const Tolerances& tolerances) {
    // This check has to come first, because the code below dereferences found.
    if (!found) {
        Criterion c = criterion("horizontal", std::numeric_limits<double>::infinity(),
                                horizontalTolerance(tolerances, conduct.distance) * 1000.0, "mm");
        c.cause = "fewer than two known points were recorded: record at least two";
        return finish(Task::Resection, {c});
    }
    std::vector<Criterion> criteria = positionCriteria(*found, truth, conduct, tolerances, true);
    // The residuals are held to the same distance-dependent tolerance as the position, and their
    // causes are sought among the horizontal effects.
    double tolerance = horizontalTolerance(tolerances, conduct.distance);
    Criterion r = criterion("residuals", rmsResidual * 1000.0, tolerance * 1000.0, "mm");
    if (!r.passed) {
        r.cause = likelyCause(causesOf(conduct), Component::Horizontal, rmsResidual, tolerance);
        if (r.cause == kUnexplained) r.cause = "the residuals are large: a point was sighted or booked wrongly";
    }
    // Added last, so a failed position gives the grade its cause before the residuals can.
    criteria.push_back(r);
    return finish(Task::Resection, criteria);
}

Grade gradeTwoFace(std::optional<double> collimationFound, std::optional<double> indexFound,
                   const InstrumentErrors& truth, const Conduct& conduct, const Tolerances& tolerances) {
    const char* missing = "only one face was recorded: press FACE, sight the point again and record it";
    auto judge = [&](const char* name, std::optional<double> found, double actual) {
        // 12 found against an actual 4 gives 8, which fails a tolerance of 5; a missing figure
        // becomes infinity and fails too.
        double value = found ? *found - actual : std::numeric_limits<double>::infinity();
        Criterion c = criterion(name, value, tolerances.errorArcsec, "arcsec");
        if (!c.passed) {
            // The order matters: a missing figure is handled first, so the last branch can read
            // found. A sighting offset as large as the tolerance is then blamed before the general
            // message.
            if (!found) c.cause = missing;
            else if (std::fabs(conduct.sightingOffset) >= tolerances.errorArcsec)
                c.cause = format(
                    "the two faces were not sighted on the same spot (%s apart): put the "
                    "crosshair on the prism's centre on both",
                    smallAngle(conduct.sightingOffset).c_str());
            else
                c.cause = format("found %s, the instrument's is %s: read both faces on the same point",
                                 formatArcsec(*found).c_str(), formatArcsec(actual).c_str());
        }
        return c;
    };
    // Collimation is judged first, so its cause leads when both figures fail.
    return finish(Task::TwoFace, {judge("collimation", collimationFound, truth.collimation),
                                  judge("vertical index", indexFound, truth.verticalIndex)});
}

}  // namespace survexa::survey
