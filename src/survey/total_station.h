#pragma once
// A total station set up on a site: where it stands, how it is set, and what it reads for a
// position of its alidade and telescope. MEAS returns a slope distance only while the line of
// sight passes through the prism; the vertical reading shows the target as the curved earth
// and the bent ray show it, lower by the curvature-and-refraction drop.
#include <optional>

#include "survey/geometry.h"
#include "survey/instrument.h"
#include "survey/reduction.h"

namespace survexa::survey {

inline constexpr double kPrismRadius = 0.032;  // metres: the glass a measurement must hit

struct TotalStation {
    Point axis;                     // where the vertical axis meets the ground
    double instrumentHeight = 0.0;  // ground to trunnion axis
    InstrumentErrors errors;
    Tilt tilt;
    Compensator compensator = Compensator::On;
    double harOffset = 0.0;         // what the display adds to the alidade's reading
    double prismConstantSet = 0.0;  // what the instrument adds to every distance

    Point trunnion() const;
};

// The pointing that puts the crosshair on a point on the given face.
Circles aimAt(const TotalStation& instrument, const Point& target, Face face);

// The display's readings for a pointing, unrounded. With a prism given, sd is the slope
// distance to it when the sight passes within kPrismRadius of its centre, else 0 (signal lost).
struct Reading {
    Observation observation;
    bool signal = false;
    double offPrism = 0.0;  // angle between the sight and the prism's centre, arc seconds
};
Reading readInstrument(const TotalStation& instrument, const Circles& circles, const std::optional<Point>& prismCentre,
                       double prismConstantTrue);

// The readings rounded to the display's least counts: a second and a millimetre.
Observation toLeastCount(const Observation& observation);

}  // namespace survexa::survey
