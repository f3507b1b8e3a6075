#pragma once
// Reducing a total station's observation (horizontal reading, zenith angle, slope distance) to a
// horizontal distance and a height difference, with the earth-curvature and refraction
// correction, and from there to the coordinates of the observed point.
#include "survey/geometry.h"

namespace survexa::survey {

inline constexpr double kEarthRadius = 6371000.0;  // metres
inline constexpr double kRefractionCoefficient = 0.13;

// One pointing: the readings in degrees and the slope distance in metres (0 when not measured).
struct Observation {
    double har = 0.0;
    double za = 90.0;
    double sd = 0.0;
};

enum class EarthCorrection { Off, On };

struct Reduced {
    double hd = 0.0;  // horizontal distance
    double vd = 0.0;  // from the trunnion axis to the target, with the correction when on
};

// The combined correction of earth curvature and refraction to a height difference over a
// horizontal distance: (1 - k) d² / 2R, positive (the target appears lower than it is).
double curvatureRefraction(double horizontalDistance);

Reduced reduce(const Observation& observation, EarthCorrection correction);

// How an observation is tied to the grid: the station, the heights and the circle orientation.
struct StationSetup {
    Point station;
    double instrumentHeight = 0.0;
    double targetHeight = 0.0;
    double orientation = 0.0;  // added to a horizontal reading gives the bearing
    EarthCorrection earth = EarthCorrection::On;
};

// The coordinates of the observed point.
Point observePoint(const StationSetup& setup, const Observation& observation);

// The exact readings a perfect, oriented instrument gives for a target from a setup (inverse of
// observePoint).
Observation exactObservation(const StationSetup& setup, const Point& target);

}  // namespace survexa::survey
