/*
 * Simulates the instrument in use: aimAt() finds the circle readings that point at a target,
 * readInstrument() turns circle readings into a display and a distance, and toLeastCount() rounds
 * the result. Aiming follows the straight line to the target; curvature and refraction enter only
 * when the instrument is read.
 */
#include "survey/total_station.h"

#include <cmath>

#include "survey/angle.h"

namespace survexa::survey {

Point TotalStation::trunnion() const { return {axis.east, axis.north, axis.height + instrumentHeight}; }

namespace {

Vec3 towards(const Point& from, const Point& to) {
    return {to.east - from.east, to.north - from.north, to.height - from.height};
}

}  // namespace

Circles aimAt(const TotalStation& instrument, const Point& target, Face face) {
    return circlesFor(towards(instrument.trunnion(), target), face, instrument.errors, instrument.tilt);
}

Reading readInstrument(const TotalStation& instrument, const Circles& circles, const std::optional<Point>& prismCentre,
                       double prismConstantTrue) {
    Reading out;
    Display display = displayReadings(circles, instrument.errors, instrument.tilt, instrument.compensator,
                                      instrument.harOffset);
    out.observation.har = display.har;
    out.observation.za = display.za;
    // Without a prism the slope distance stays 0 and the zenith angle gets no curvature shift.
    if (!prismCentre) return out;
    Vec3 toPrism = towards(instrument.trunnion(), *prismCentre);
    double distance = std::sqrt(dot(toPrism, toPrism));
    double hd = std::hypot(toPrism.x, toPrism.y);
    // The earth's curve and the bent ray show a target lower than in a plane: the zenith angle
    // reads larger by the drop over the distance.
    double drop = curvatureRefraction(hd);
    // Only the part of the drop at right angles to the sight turns it. For a level sight of 100 m,
    // 0.7 mm over 100 m is about 1.4 seconds.
    double shift = hd > 0.0 ? toDegrees(std::atan2(drop * hd / distance, distance)) : 0.0;
    double za = out.observation.za;
    // Face right counts the other way: 270 less the shift means the same lowering as 90 plus it.
    out.observation.za = za > 180.0 ? za - shift : za + shift;
    out.offPrism = radiansToArcsec(angleBetween(lineOfSight(circles, instrument.errors, instrument.tilt), toPrism));
    double angularRadius = distance > 0.0 ? std::atan2(kPrismRadius, distance) : kPi;
    out.signal = arcsecToRadians(out.offPrism) <= angularRadius;
    // Equal constants cancel. With a true constant of -0.030 and 0 set, the distance reads 30 mm
    // long.
    if (out.signal) out.observation.sd = distance - prismConstantTrue + instrument.prismConstantSet;
    return out;
}

Observation toLeastCount(const Observation& observation) {
    // Rounding can lift the horizontal reading to a full 360, so it is normalized after rounding,
    // not before.
    return {normalizeDegrees(roundToArcsec(observation.har)), roundToArcsec(observation.za),
            roundToMillimetre(observation.sd)};
}

}  // namespace survexa::survey
