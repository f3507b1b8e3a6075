// The survey computations against worked examples whose answers were checked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "survey/angle.h"
#include "survey/geometry.h"
#include "survey/reduction.h"
#include "survey/setting_out.h"
#include "survey/two_face.h"

namespace survexa::survey {
namespace {

constexpr double kMm = 0.001;
constexpr double kSecond = 1.0 / 3600.0;

struct BearingCase {
    const char* name;
    Point to;
    double bearing;  // degrees
    double distance;
};
const BearingCase kBearings[] = {
    {"NorthEast", {1300, 1400, 0}, fromDms(36, 52, 11.63), 500},
    {"NorthWest", {700, 1400, 0}, fromDms(323, 7, 48.37), 500},
    {"SouthWest", {700, 600, 0}, fromDms(216, 52, 11.63), 500},
    {"SouthEast", {1300, 600, 0}, fromDms(143, 7, 48.37), 500},
    {"DueEast", {1100, 1000, 0}, 90.0, 100},
    {"DueSouth", {1000, 900, 0}, 180.0, 100},
};
class BearingDistanceTest : public ::testing::TestWithParam<BearingCase> {};
TEST_P(BearingDistanceTest, FromStationAndBack) {
    const BearingCase& c = GetParam();
    Point from{1000, 1000, 0};
    BearingDistance bd = bearingDistance(from, c.to);
    EXPECT_NEAR(bd.bearing, c.bearing, 0.01 * kSecond);
    EXPECT_NEAR(bd.distance, c.distance, 1e-9);
    Point back = polar(from, bd.bearing, bd.distance);
    EXPECT_NEAR(back.east, c.to.east, 1e-9);
    EXPECT_NEAR(back.north, c.to.north, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Quadrants, BearingDistanceTest, ::testing::ValuesIn(kBearings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Polar, ThirtyDegreesAtAHundredMetres) {
    Point p = polar({1000, 1000, 50}, 30.0, 100.0, -1.25);
    EXPECT_NEAR(p.east, 1050.0, 1e-9);
    EXPECT_NEAR(p.north, 1086.6025404, 1e-6);
    EXPECT_NEAR(p.height, 48.75, 1e-12);
}

struct DmsCase {
    double degrees;
    const char* display;
    const char* dms;
};
const DmsCase kDms[] = {
    {12.5, "12 30 00", "12\u00b030\u203200\u2033"},
    {fromDms(89, 42, 50), "89 42 50", "89\u00b042\u203250\u2033"},
    {fromDms(0, 59, 59.6), "1 00 00", "1\u00b000\u203200\u2033"},      // rounds into the next degree
    {fromDms(359, 59, 59.7), "0 00 00", "360\u00b000\u203200\u2033"},  // the display wraps
    {-20.0 / 3600.0, "359 59 40", "-0\u00b000\u203220\u2033"},
    {-0.2 / 3600.0, "0 00 00", "0\u00b000\u203200\u2033"},  // no "-0"
};
TEST(Dms, DisplayAndResultFormatsAtOneSecond) {
    for (const DmsCase& c : kDms) {
        EXPECT_EQ(formatDisplayAngle(c.degrees), c.display) << c.degrees;
        EXPECT_EQ(formatDms(c.degrees), c.dms) << c.degrees;
    }
    EXPECT_EQ(formatMetres(12.3454), "12.345");
    EXPECT_EQ(formatMetres(-0.0004), "0.000");
    EXPECT_EQ(formatMillimetres(-0.0125), "-13 mm");
    EXPECT_DOUBLE_EQ(signedDegrees(350.0), -10.0);
    EXPECT_DOUBLE_EQ(signedDegrees(-190.0), 170.0);
    EXPECT_DOUBLE_EQ(normalizeDegrees(-1e-15), 0.0 + normalizeDegrees(-1e-15));
    EXPECT_LT(normalizeDegrees(-1e-15), 360.0);
}

TEST(Reduction, SlopeToHorizontalWithCurvatureAndRefraction) {
    // (1 - 0.13) · 1000² / (2 · 6 371 000) = 0.068278 m over a kilometre.
    EXPECT_NEAR(curvatureRefraction(1000.0), 0.068278, 1e-6);
    Reduced level = reduce({0, 90, 100}, EarthCorrection::Off);
    EXPECT_NEAR(level.hd, 100.0, 1e-9);
    EXPECT_NEAR(level.vd, 0.0, 1e-9);
    EXPECT_NEAR(reduce({0, 90, 100}, EarthCorrection::On).vd, 0.000683, 1e-6);
    Reduced steep = reduce({0, 80, 100}, EarthCorrection::Off);
    EXPECT_NEAR(steep.hd, 98.480775, 1e-6);
    EXPECT_NEAR(steep.vd, 17.364818, 1e-6);
    // Face right reads 360 - z and gives the same distances.
    Reduced right = reduce({180, 280, 100}, EarthCorrection::Off);
    EXPECT_NEAR(right.hd, steep.hd, 1e-9);
    EXPECT_NEAR(right.vd, steep.vd, 1e-9);
}

TEST(Observation, PointFromStationHeightsAndOrientation) {
    // Orientation: the backsight due north reads 350 00 00, so 10 degrees are added to readings.
    Point station{1000, 2000, 50};
    double orientation = orientationCorrection(station, {1000, 2100, 0}, 350.0);
    EXPECT_NEAR(orientation, 10.0, 1e-12);
    StationSetup setup{station, 1.5, 1.8, orientation, EarthCorrection::Off};
    // Reading 35 00 00 is bearing 45: 100 m away at 45 degrees, level sight.
    Point p = observePoint(setup, {35.0, 90.0, 100.0});
    EXPECT_NEAR(p.east, 1070.710678, 1e-6);
    EXPECT_NEAR(p.north, 2070.710678, 1e-6);
    EXPECT_NEAR(p.height, 49.7, 1e-9);  // 50 + 1.5 + 0 - 1.8
    // The same point on face right: reading half a turn round, zenith angle 360 - 90.
    Point q = observePoint(setup, {215.0, 270.0, 100.0});
    EXPECT_NEAR(q.east, p.east, 1e-9);
    EXPECT_NEAR(q.north, p.north, 1e-9);
    // And back to the readings.
    Observation o = exactObservation(setup, p);
    EXPECT_NEAR(o.har, 35.0, 1e-9);
    EXPECT_NEAR(o.za, 90.0, 1e-9);
    EXPECT_NEAR(o.sd, 100.0, 1e-9);
}

TEST(TwoFace, MeansAndErrorsOfAWorkedPair) {
    // Face left 45 00 20 / 88 00 10, face right 224 59 40 / 272 00 00: the faces split by 40",
    // the mean direction is 45 00 00, the index error is (88 00 10 + 272 00 00 - 360) / 2 = 5",
    // the mean zenith angle 88 00 05 and c = 20" · sin(88 00 05) = 19.99".
    TwoFaceResult r = twoFace({fromDms(45, 0, 20), fromDms(88, 0, 10), 0},
                              {fromDms(224, 59, 40), fromDms(272, 0, 0), 0});
    EXPECT_NEAR(r.horizontalSplit, 40.0, 1e-6);
    EXPECT_NEAR(r.har, 45.0, 1e-9);
    EXPECT_NEAR(r.verticalIndex, 5.0, 1e-6);
    EXPECT_NEAR(r.za, fromDms(88, 0, 5), 1e-9);
    EXPECT_NEAR(r.collimation, 19.988, 0.001);
    // Across north the mean must not land half a turn away.
    TwoFaceResult n = twoFace({fromDms(0, 0, 10), 90, 0}, {fromDms(179, 59, 50), 270, 0});
    EXPECT_NEAR(n.har, 0.0, 1e-9);
    EXPECT_NEAR(n.horizontalSplit, 20.0, 1e-6);
}

TEST(SettingOut, AngleToTurnAndDistancesToGo) {
    // Design point 30 m east and 40 m north of the station, 1 m higher: bearing 36 52 12, 50 m.
    StationSetup setup{{1000, 1000, 100}, 1.5, 1.5, 0.0, EarthCorrection::Off};
    Point design{1030, 1040, 101};
    SetOutDifferences d = setOutDifferences(setup, design, {30.0, 90.0, 48.0});
    EXPECT_NEAR(d.dHA, fromDms(6, 52, 11.63), 0.01 * kSecond);  // turn clockwise
    EXPECT_NEAR(d.dHD, 2.0, 1e-9);                              // 2 m further away
    EXPECT_NEAR(d.dZ, 1.0, 1e-9);                               // 1 m of fill
    // Before a distance is measured only the angle is known.
    SetOutDifferences angleOnly = setOutDifferences(setup, design, {40.0, 90.0, 0.0});
    EXPECT_NEAR(angleOnly.dHA, fromDms(-3, 7, 48.37), 0.01 * kSecond);
    EXPECT_EQ(angleOnly.dHD, 0.0);
    EXPECT_NEAR(setOutMiss({1030.003, 1039.996, 0}, design), 5 * kMm, 1e-9);
}

}  // namespace
}  // namespace survexa::survey
