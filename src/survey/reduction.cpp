/*
 * Converts between readings and coordinates: reduce() splits the slope distance, observePoint()
 * carries the parts onto the grid, and exactObservation() takes the same steps backwards. Both
 * directions must use the same curvature term, or they no longer undo each other.
 */
#include "survey/reduction.h"

#include <cmath>

#include "survey/angle.h"

namespace survexa::survey {

double curvatureRefraction(double horizontalDistance) {
    // At 100 m this comes to about 0.7 mm, at 1000 m to about 68 mm.
    return (1.0 - kRefractionCoefficient) * horizontalDistance * horizontalDistance / (2.0 * kEarthRadius);
}

Reduced reduce(const Observation& observation, EarthCorrection correction) {
    double z = toRadians(observation.za);
    Reduced out;
    // Beyond 180 degrees the sine is negative; the absolute value gives 270 the same distance as
    // 90.
    out.hd = observation.sd * std::fabs(std::sin(z));
    out.vd = observation.sd * std::cos(z);
    if (correction == EarthCorrection::On) out.vd += curvatureRefraction(out.hd);
    return out;
}

Point observePoint(const StationSetup& setup, const Observation& observation) {
    Reduced r = reduce(observation, setup.earth);
    // A face-right pointing reads the zenith angle beyond 180 and the circle half a turn round.
    double har = observation.har + (observation.za > 180.0 ? 180.0 : 0.0);
    return polar(setup.station, normalizeDegrees(har + setup.orientation), r.hd,
                 setup.instrumentHeight + r.vd - setup.targetHeight);
}

Observation exactObservation(const StationSetup& setup, const Point& target) {
    BearingDistance bd = bearingDistance(setup.station, target);
    double vd = target.height + setup.targetHeight - setup.station.height - setup.instrumentHeight;
    if (setup.earth == EarthCorrection::On) vd -= curvatureRefraction(bd.distance);
    Observation out;
    out.har = normalizeDegrees(bd.bearing - setup.orientation);
    out.sd = std::hypot(bd.distance, vd);
    // The angle comes out between 0 and 180, a face-left reading; a target at the axis itself has
    // no direction and gets 90.
    out.za = out.sd == 0.0 ? 90.0 : toDegrees(std::atan2(bd.distance, vd));
    return out;
}

}  // namespace survexa::survey
