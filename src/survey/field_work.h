#pragma once
// Field work on a generated site: the instrument as it stands there for a task, the prism on a
// point, and a pointing on the prism's centre read at the display's least counts.
#include "survey/site.h"
#include "survey/total_station.h"

namespace survexa::survey {

// The instrument over the site's mark with the errors in force, a tilt and the prism constant
// it is set to (mistyped when that error is on), oriented with harOffset.
TotalStation instrumentOn(const Site& site, const ErrorsInForce& errorsInForce, const Tilt& tilt,
                          Compensator compensator);

// The pole's prism centre on a ground point.
Point prismOn(const Point& ground, double targetHeight);
// The target height the learner reads off the pole (mistyped when that error is on).
double poleMark(const Site& site, const ErrorsInForce& errorsInForce);

// A pointing on the prism's centre and a measurement, at least counts.
Observation observe(const TotalStation& instrument, const Site& site, const Point& ground, Face face);

}  // namespace survexa::survey
