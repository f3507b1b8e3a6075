#pragma once
// Resection (free station): the station's coordinates and the circle's orientation from
// horizontal readings and distances to points of known coordinates. Two points fix the station
// exactly; three or more are adjusted by least squares and leave residuals.
//
// The readings and horizontal distances place the points in the instrument's own frame; a
// similarity transformation (shift, rotation and, if asked, scale) takes that frame onto the grid.
#include <optional>
#include <string>
#include <vector>

#include "survey/geometry.h"
#include "survey/reduction.h"

namespace survexa::survey {

struct ResectionSighting {
    std::string name;
    Point known;
    Observation observation;  // face-left readings (face-right ones are taken round)
    double targetHeight = 0.0;
};

enum class ResectionScale {
    Fixed,  // the measured distances are trusted: shift and rotation only
    Free,   // a scale factor is adjusted too (absorbs a distance meter's scale error)
};

struct ResectionResidual {
    std::string name;
    double east = 0.0;  // known minus computed, metres
    double north = 0.0;
    double height = 0.0;
    double horizontal() const;
};

struct ResectionResult {
    Point station;             // height from the vertical readings, mean over the points
    double orientation = 0.0;  // add to a reading to obtain a bearing
    double scale = 1.0;
    std::vector<ResectionResidual> residuals;
    double rmsHorizontal = 0.0;  // root mean square of the horizontal residuals, metres
    double rmsHeight = 0.0;
};

// std::nullopt when fewer than two sightings or when the points coincide in the instrument's frame.
std::optional<ResectionResult> resect(const std::vector<ResectionSighting>& sightings, double instrumentHeight,
                                      ResectionScale scale, EarthCorrection earth = EarthCorrection::On);

}  // namespace survexa::survey
