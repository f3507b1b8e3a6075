#pragma once
// Angles as surveyors read them: degrees clockwise from grid north, arc seconds for small errors,
// and the display's sexagesimal format at the least count of one second.
#include <string>

namespace survexa::survey {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kArcsecPerDegree = 3600.0;
inline constexpr double kArcsecPerRadian = 180.0 * 3600.0 / kPi;

constexpr double toRadians(double degrees) { return degrees * kPi / 180.0; }
constexpr double toDegrees(double radians) { return radians * 180.0 / kPi; }
constexpr double arcsecToRadians(double arcsec) { return arcsec / kArcsecPerRadian; }
constexpr double radiansToArcsec(double radians) { return radians * kArcsecPerRadian; }

// An angle in degrees brought into [0, 360).
double normalizeDegrees(double degrees);
// An angle in degrees brought into (-180, 180]: the shorter turn.
double signedDegrees(double degrees);

// Degrees, minutes and whole seconds of an angle, rounded to the second (59.6" rounds up into
// the next minute, and 359 59 59.6 into 0 00 00 when wrapping).
struct Dms {
    bool negative = false;
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
};
Dms toDms(double degrees);
double fromDms(int degrees, int minutes, double seconds);

// "123 04 05" as the panel's display writes an angle in [0, 360).
std::string formatDisplayAngle(double degrees);
// "-0°00′20″" as a result page writes an angle or a difference.
std::string formatDms(double degrees);
// "20″" or "-3″": a small angle in whole seconds.
std::string formatArcsec(double arcsec);
// "12.345" metres at the display's least count of a millimetre.
std::string formatMetres(double metres);
// "9 mm" or "-12 mm".
std::string formatMillimetres(double metres);

// Rounding to the display's least counts.
double roundToArcsec(double degrees);
double roundToMillimetre(double metres);

}  // namespace survexa::survey
