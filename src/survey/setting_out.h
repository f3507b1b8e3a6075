#pragma once
// Setting out: what the display shows while a point is staked out, the angle to turn and the
// distances to go from where the prism stands to the design point.
#include "survey/geometry.h"
#include "survey/reduction.h"

namespace survexa::survey {

struct SetOutDifferences {
    double dHA = 0.0;  // degrees to turn clockwise to the design bearing, (-180, 180]
    double dHD = 0.0;  // metres the prism must move away from the instrument (negative: towards)
    double dZ = 0.0;   // metres the design point lies above the prism's foot (positive: fill)
};

// The differences for a pointing and measurement to the prism; with sd 0 (nothing measured) only
// the angle is given.
SetOutDifferences setOutDifferences(const StationSetup& setup, const Point& design, const Observation& toPrism);

// The horizontal miss of a staked point: how far it lies from the design point.
double setOutMiss(const Point& staked, const Point& design);

}  // namespace survexa::survey
