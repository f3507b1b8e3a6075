#pragma once
// Grading a task against the site's truth: each criterion with its value, tolerance and verdict,
// and for a failure the likely cause with its size. Pure functions of what the learner found and
// what was true, so that a result can be graded again later from its record alone.
//
// Causes: every mistake the site can hold predicts how far it moves a result (a missing
// instrument height moves a height by that height, a tilt moves a height by tilt × distance ...).
// A failed criterion names the cause whose predicted effect comes nearest the difference found.
#include <optional>
#include <string>
#include <vector>

#include "survey/geometry.h"
#include "survey/instrument.h"
#include "survey/site.h"

namespace survexa::survey {

struct Tolerances {
    double horizontalMm = 10.0;  // coordinates: 10 mm + 2 ppm of the distance
    double horizontalPpm = 2.0;
    double verticalMm = 15.0;
    double setOutMm = 20.0;
    double errorArcsec = 5.0;   // c and i from the two-face check
    double levelArcsec = 20.0;  // residual tilt after levelling
};

struct Criterion {
    std::string name;    // "horizontal", "vertical", "set-out", "tilt", "collimation", "vertical index"
    double value = 0.0;  // the difference found (mm or arc seconds, see unit)
    double tolerance = 0.0;
    std::string unit;  // "mm" or "arcsec"
    bool passed = false;
    std::string cause;  // empty when passed
};

struct Grade {
    Task task = Task::Levelling;
    bool passed = false;
    std::vector<Criterion> criteria;
    std::string cause;  // the first failed criterion's cause, empty when passed
};

// What the learner did, as far as it can move a result. Figures the learner did not use are left
// at their defaults, which predict nothing.
struct Conduct {
    double distance = 0.0;                 // station to the observed point(s), metres
    double za = 90.0;                      // zenith angle of the sightings, degrees
    double instrumentHeightEntered = 0.0;  // metres
    double instrumentHeightTrue = 0.0;
    double targetHeightEntered = 0.0;
    double targetHeightTrue = 0.0;
    double prismConstantSet = 0.0;  // metres
    double prismConstantTrue = 0.0;
    Tilt tilt;  // in force while measuring
    Compensator compensator = Compensator::On;
    bool bothFaces = false;
    bool facesMixed = false;        // one face only, but not the face the circle was oriented on
    InstrumentErrors errors;        // c and i in force
    double centringOffset = 0.0;    // metres
    double sightingOffset = 0.0;    // arc seconds the recorded pointing lay off the prism (+ below)
    double orientationError = 0.0;  // arc seconds the circle's orientation is off
    bool stationEntered = true;     // the station's coordinates were set in the instrument
    double stationOffset = 0.0;     // how far the entered station lies from the mark, metres
};

// One explanation and its predicted effect on the horizontal and vertical results, metres.
struct Cause {
    std::string text;
    double horizontal = 0.0;
    double vertical = 0.0;
};
std::vector<Cause> causesOf(const Conduct& conduct);

// The cause whose effect on one component (horizontal or vertical) comes nearest the difference;
// a default text when none predicts at least half the tolerance.
enum class Component { Horizontal, Vertical };
std::string likelyCause(const std::vector<Cause>& causes, Component component, double difference, double tolerance);

double horizontalTolerance(const Tolerances& tolerances, double distance);  // metres

// A task ended before it could be graded: one failed criterion with the cause.
Grade notDone(Task task, const std::string& criterion, const std::string& cause);

Grade gradeLevelling(const Tilt& tilt, const Tolerances& tolerances);
// A point's coordinates found by the learner against the truth.
Grade gradeObservation(const Point& found, const Point& truth, const Conduct& conduct, const Tolerances& tolerances);
// The staked point (where the prism's foot stands) against the design point.
Grade gradeSettingOut(const Point& staked, const Point& design, const Conduct& conduct, const Tolerances& tolerances);
// The resected station against the mark, and the adjustment's residuals.
Grade gradeResection(const std::optional<Point>& found, const Point& truth, double rmsResidual, const Conduct& conduct,
                     const Tolerances& tolerances);
// c and i found from the two faces (absent when a face is missing) against the instrument's.
Grade gradeTwoFace(std::optional<double> collimationFound, std::optional<double> indexFound,
                   const InstrumentErrors& truth, const Conduct& conduct, const Tolerances& tolerances);

}  // namespace survexa::survey
