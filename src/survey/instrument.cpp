#include "survey/instrument.h"

#include <algorithm>

#include "survey/angle.h"

namespace survexa::survey {

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 normalized(const Vec3& v) {
    double length = std::sqrt(dot(v, v));
    if (length == 0.0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

double angleBetween(const Vec3& a, const Vec3& b) {
    Vec3 na = normalized(a), nb = normalized(b);
    Vec3 cross{na.y * nb.z - na.z * nb.y, na.z * nb.x - na.x * nb.z, na.x * nb.y - na.y * nb.x};
    return std::atan2(std::sqrt(dot(cross, cross)), dot(na, nb));
}

Face faceOf(const Circles& circles) { return normalizeDegrees(circles.vertical) <= 180.0 ? Face::Left : Face::Right; }

namespace {

// Rotation of a vector from the instrument frame to the grid frame (inverse: the transposed
// rotation), about the horizontal axis up × lean by the lean's size (Rodrigues).
Vec3 tiltRotate(const Vec3& v, const Tilt& tilt, double sense) {
    double te = arcsecToRadians(tilt.east), tn = arcsecToRadians(tilt.north);
    double angle = std::hypot(te, tn) * sense;
    if (angle == 0.0) return v;
    Vec3 k{-tn / std::hypot(te, tn), te / std::hypot(te, tn), 0.0};
    double c = std::cos(angle), s = std::sin(angle);
    Vec3 kxv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    double kv = dot(k, v);
    return {v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
            v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

// The line of sight in the instrument frame. In the alidade's frame (x right, y forward, z up)
// the sight is turned by c to the left of the telescope's plane: (-sin c, cos c sin v, cos c cos v).
Vec3 sightInInstrument(const Circles& circles, const InstrumentErrors& errors) {
    double c = arcsecToRadians(errors.collimation);
    double v = toRadians(circles.vertical);
    double h = toRadians(circles.horizontal);
    double ax = -std::sin(c), ay = std::cos(c) * std::sin(v), az = std::cos(c) * std::cos(v);
    // Alidade turned clockwise by h: forward is (sin h, cos h), right is (cos h, -sin h).
    return {ax * std::cos(h) + ay * std::sin(h), -ax * std::sin(h) + ay * std::cos(h), az};
}

Circles circlesInInstrument(const Vec3& direction, Face face, const InstrumentErrors& errors) {
    Vec3 d = normalized(direction);
    double c = arcsecToRadians(errors.collimation);
    double cosV = std::clamp(d.z / std::cos(c), -1.0, 1.0);
    double v = std::acos(cosV);
    if (face == Face::Right) v = 2.0 * kPi - v;
    // Within the alidade's frame the sight's horizontal part is (-sin c, cos c sin v).
    double offset = std::atan2(-std::sin(c), std::cos(c) * std::sin(v));
    double azimuth = std::atan2(d.x, d.y);
    Circles out;
    out.horizontal = normalizeDegrees(toDegrees(azimuth - offset));
    out.vertical = toDegrees(v);
    return out;
}

}  // namespace

Vec3 lineOfSight(const Circles& circles, const InstrumentErrors& errors, const Tilt& tilt) {
    return tiltRotate(sightInInstrument(circles, errors), tilt, 1.0);
}

Circles circlesFor(const Vec3& direction, Face face, const InstrumentErrors& errors, const Tilt& tilt) {
    return circlesInInstrument(tiltRotate(direction, tilt, -1.0), face, errors);
}

Display displayReadings(const Circles& circles, const InstrumentErrors& errors, const Tilt& tilt,
                        Compensator compensator, double harOffset) {
    Circles read = circles;
    if (compensator == Compensator::On) {
        // The compensator measures the axis's lean and gives the readings of a level instrument
        // along the same line of sight.
        read = circlesInInstrument(lineOfSight(circles, errors, tilt), faceOf(circles), errors);
    }
    Display out;
    out.har = normalizeDegrees(read.horizontal + harOffset);
    out.za = normalizeDegrees(read.vertical + errors.verticalIndex / kArcsecPerDegree);
    return out;
}

TiltComponents tiltComponents(const Tilt& tilt, double bearing) {
    double b = toRadians(bearing);
    // Along: towards the target (sin b, cos b); across: to its right (cos b, -sin b).
    return {tilt.east * std::cos(b) - tilt.north * std::sin(b), tilt.east * std::sin(b) + tilt.north * std::cos(b)};
}

double tiltHorizontalEffect(const Tilt& tilt, double bearing, double za) {
    double z = toRadians(za);
    // A lean to the right of the sight turns the trunnion axis's right end down: a sight above the
    // horizon swings to the left and reads smaller.
    return -tiltComponents(tilt, bearing).across * std::cos(z) / std::sin(z);
}

double tiltVerticalEffect(const Tilt& tilt, double bearing) {
    // Leaning towards the target brings the axis's top nearer the sight: the zenith angle reads
    // smaller by the lean.
    return -tiltComponents(tilt, bearing).along;
}

}  // namespace survexa::survey
