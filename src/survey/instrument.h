#pragma once
// The total station as a geometric instrument: where its line of sight points for the angles its
// circles read, and what its display shows, with the instrument errors that a learner meets.
//
// Frames: the grid frame has x east, y north, z up. The instrument frame is the grid frame tilted
// with the vertical axis. The horizontal circle reads the alidade's turn about that axis,
// clockwise; the vertical circle reads the telescope's turn from the axis's top, 0 to 360, so
// that face left reads zenith angles below 180 and face right, with the telescope transited,
// above 180.
//
// Errors:
//   collimation c   the line of sight is not at right angles to the trunnion axis: on face left
//                   a pointing reads c/sin(z) more than the true direction, on face right less
//   vertical index i  the vertical circle reads i more on both faces
//   tilt            the vertical axis leans; without the compensator the readings are those of
//                   the tilted circles, with the dual-axis compensator they are corrected
#include <cmath>

namespace survexa::survey {

struct Vec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};
double dot(const Vec3& a, const Vec3& b);
Vec3 normalized(const Vec3& v);
// Angle between two directions, radians.
double angleBetween(const Vec3& a, const Vec3& b);

enum class Face { Left, Right };
enum class Compensator { Off, On };

struct InstrumentErrors {
    double collimation = 0.0;    // arc seconds
    double verticalIndex = 0.0;  // arc seconds
};

// The vertical axis's lean: the top of the axis moves east and north by these angles, arc seconds.
struct Tilt {
    double east = 0.0;
    double north = 0.0;
    double total() const { return std::hypot(east, north); }
};

// What the circles read, degrees: the alidade's turn (before the display's orientation) and the
// telescope's turn from the axis's top (before the index error).
struct Circles {
    double horizontal = 0.0;
    double vertical = 90.0;
};
Face faceOf(const Circles& circles);

// The line of sight in the grid frame for a position of the alidade and telescope.
Vec3 lineOfSight(const Circles& circles, const InstrumentErrors& errors, const Tilt& tilt);

// The circle readings that put the line of sight along a grid direction on the given face.
Circles circlesFor(const Vec3& direction, Face face, const InstrumentErrors& errors, const Tilt& tilt);

// The horizontal and vertical readings on the display, degrees: harOffset is what the circle's
// orientation (zero set, HSET, backsight) adds to the alidade's reading.
struct Display {
    double har = 0.0;
    double za = 90.0;
};
Display displayReadings(const Circles& circles, const InstrumentErrors& errors, const Tilt& tilt,
                        Compensator compensator, double harOffset);

// The tilt's components across and along a line of sight of the given grid bearing, arc seconds:
// along is positive when the axis leans towards the target.
struct TiltComponents {
    double across = 0.0;
    double along = 0.0;
};
TiltComponents tiltComponents(const Tilt& tilt, double bearing);

// The first-order effects of an uncompensated tilt on a pointing at zenith angle za: the
// horizontal reading errs by -across·cot(za), the zenith angle by the along component. Arc seconds.
double tiltHorizontalEffect(const Tilt& tilt, double bearing, double za);
double tiltVerticalEffect(const Tilt& tilt, double bearing);

}  // namespace survexa::survey
