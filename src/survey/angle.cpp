/*
 * Wraps, splits, rounds and prints angles and lengths. The sexagesimal formats go through toDms,
 * which rounds once to whole arc seconds; the display format wraps the angle before that and again
 * after it, because rounding can bring back a full circle.
 */
#include "survey/angle.h"

#include <cmath>
#include <cstdio>

namespace survexa::survey {

double normalizeDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input: -30 stays -30 here and becomes 330.
    if (d < 0.0) d += 360.0;
    if (d >= 360.0) d -= 360.0;  // fmod of a tiny negative can land on 360 after the shift
    return d;
}

double signedDegrees(double degrees) {
    double d = normalizeDegrees(degrees);
    // 270 becomes -90, while 180 stays 180.
    return d > 180.0 ? d - 360.0 : d;
}

Dms toDms(double degrees) {
    Dms out;
    out.negative = degrees < 0.0;
    // Rounding the total before splitting it carries seconds into minutes: 59.6 seconds become 60,
    // read as 1 minute 0 seconds.
    long long total = std::llround(std::fabs(degrees) * kArcsecPerDegree);
    out.degrees = static_cast<int>(total / 3600);
    out.minutes = static_cast<int>((total / 60) % 60);
    out.seconds = static_cast<int>(total % 60);
    // -0.0001 degrees is 0.36 arc seconds and rounds to 0, which must not keep its minus sign.
    if (total == 0) out.negative = false;
    return out;
}

double fromDms(int degrees, int minutes, double seconds) {
    double sign = degrees < 0 ? -1.0 : 1.0;
    return sign * (std::abs(degrees) + minutes / 60.0 + seconds / 3600.0);
}

std::string formatDisplayAngle(double degrees) {
    Dms dms = toDms(normalizeDegrees(degrees));
    // 359.9999 is already normalised, yet rounds to 360 0 0 and has to show as 0 00 00.
    if (dms.degrees >= 360) dms.degrees -= 360;
    char text[32];
    std::snprintf(text, sizeof text, "%d %02d %02d", dms.degrees, dms.minutes, dms.seconds);
    return text;
}

std::string formatDms(double degrees) {
    Dms dms = toDms(degrees);
    char text[48];
    std::snprintf(text, sizeof text, "%s%d\u00b0%02d\u2032%02d\u2033", dms.negative ? "-" : "", dms.degrees,
                  dms.minutes, dms.seconds);
    return text;
}

std::string formatArcsec(double arcsec) {
    long long whole = std::llround(arcsec);
    char text[32];
    std::snprintf(text, sizeof text, "%lld\u2033", whole);
    return text;
}

std::string formatMetres(double metres) {
    char text[48];
    double rounded = roundToMillimetre(metres);
    // Negative zero compares equal to 0.0, so this assignment replaces it; -0.0004 rounds to such
    // a zero.
    if (rounded == 0.0) rounded = 0.0;  // no "-0.000"
    std::snprintf(text, sizeof text, "%.3f", rounded);
    return text;
}

std::string formatMillimetres(double metres) {
    long long mm = std::llround(metres * 1000.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld mm", mm);
    return text;
}

double roundToArcsec(double degrees) { return std::round(degrees * kArcsecPerDegree) / kArcsecPerDegree; }

double roundToMillimetre(double metres) { return std::round(metres * 1000.0) / 1000.0; }

}  // namespace survexa::survey
