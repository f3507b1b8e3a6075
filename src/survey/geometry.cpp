/*
 * Converts between pairs of grid points and bearing with distance, on the plane: heights play no
 * part except in polar, which adds the given difference.
 */
#include "survey/geometry.h"

#include <cmath>

#include "survey/angle.h"

namespace survexa::survey {

BearingDistance bearingDistance(const Point& from, const Point& to) {
    double de = to.east - from.east;
    double dn = to.north - from.north;
    BearingDistance out;
    out.distance = std::hypot(de, dn);
    // East goes first in atan2 so that 0 is north and angles grow clockwise: a point due west
    // gives -90, normalised to 270.
    out.bearing = out.distance == 0.0 ? 0.0 : normalizeDegrees(toDegrees(std::atan2(de, dn)));
    return out;
}

double horizontalDistance(const Point& from, const Point& to) {
    return std::hypot(to.east - from.east, to.north - from.north);
}

Point polar(const Point& station, double bearing, double distance, double heightDifference) {
    double b = toRadians(bearing);
    return {station.east + distance * std::sin(b), station.north + distance * std::cos(b),
            station.height + heightDifference};
}

double orientationCorrection(const Point& station, const Point& backsight, double readingToBacksight) {
    // Bearing 10 and reading 350 give -340, wrapped to 20; adding 20 to the reading gives 370,
    // which is 10 again.
    return normalizeDegrees(bearingDistance(station, backsight).bearing - readingToBacksight);
}

}  // namespace survexa::survey
