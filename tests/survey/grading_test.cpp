// Grading: a good result passes with no cause; each mistake fails the criterion it moves and is
// named with its size.
#include <gtest/gtest.h>

#include "survey/grading.h"

namespace survexa::survey {
namespace {

// Feeds hand-made results and conduct records to the grading functions and compares the verdict,
// the criteria and the wording of the cause. A table case starts from careful(), spoils one aspect
// of that conduct and pairs it with a point that moved() shifts off kTruth by about what the
// mistake would produce. Result and conduct reach the grader separately, so a case holds together
// only if both are changed in step. The table covers observations; the two tests after it cover
// tolerance edges and the other kinds of task.
constexpr double kMm = 0.001;
const Point kTruth{1000, 2000, 50};

// Entered and true values are equal here, so this conduct offers no mistake to blame. The 60 m
// distance matters too: it sets the horizontal tolerance and the millimetres quoted in the causes.
Conduct careful() {
    Conduct k;
    k.distance = 60.0;
    k.instrumentHeightEntered = k.instrumentHeightTrue = 1.552;
    k.targetHeightEntered = k.targetHeightTrue = 1.8;
    k.prismConstantSet = k.prismConstantTrue = -0.030;
    k.bothFaces = true;
    return k;
}

// Shifts are in metres, while the tolerances and criterion values are in millimetres.
Point moved(double east, double north, double height) {
    return {kTruth.east + east, kTruth.north + north, kTruth.height + height};
}

struct MistakeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*mistake)(Conduct&);
    // Must miss the truth by enough to fail the criterion named in failed while staying within
    // tolerance on the other one.
    Point found;
    const char* failed;  // the criterion that fails
    const char* cause;   // the cause, whole
};
const MistakeCase kMistakes[] = {
    {"NoInstrumentHeight", [](Conduct& k) { k.instrumentHeightEntered = 0; }, moved(0.001, 0, -1.552), "vertical",
     "the instrument height was not entered (1.552 m)"},
    {"NotLevel",
     [](Conduct& k) {
         k.compensator = Compensator::Off;
         // The two tilt components combine to sqrt(36² + 48²) = 60", which is 17.5 mm at 60 m.
         // That exceeds the 15 mm the defaults accept in height, while the 2 mm shift north stays
         // inside the horizontal tolerance.
         k.tilt = {36, 48};
     },
     moved(0, 0.002, 0.0175), "vertical", "the instrument was not level (1\u203200\u2033 of tilt, 17 mm at 60 m)"},
    {"FacesMixedWithCollimation",
     [](Conduct& k) {
         k.bothFaces = false;
         k.facesMixed = true;
         // Collimation acts with opposite sign on the two faces, so 20" separates them by 40", or
         // 11.6 mm at 60 m. This is just over the 10.12 mm horizontal tolerance.
         k.errors.collimation = 20;
     },
     moved(0.0116, 0, 0), "horizontal",
     "the backsight and the point were read on different faces, each on one only: the two faces differ by "
     "40\u2033 so the collimation error is 20\u2033 (12 mm at 60 m): average both faces"},
    {"PoleSighted", [](Conduct& k) { k.sightingOffset = 130; }, moved(0, 0, -0.038), "vertical",
     "the pole was sighted, not the prism (2\u203210\u2033 below it, 38 mm at 60 m)"},
    {"PrismConstant", [](Conduct& k) { k.prismConstantSet = 0; }, moved(0.018, 0.024, 0), "horizontal",
     "the prism constant was set to 0 mm, the prism's is -30 mm (30 mm on every distance)"},
    {"TargetHeight", [](Conduct& k) { k.targetHeightEntered = 1.7; }, moved(0, 0, 0.1), "vertical",
     "the target height was entered as 1.700 m, the prism stands at 1.800 m"},
};
class Mistakes : public ::testing::TestWithParam<MistakeCase> {};
// Checks both directions: the named criterion fails and carries a cause, and the others pass with
// an empty one. A mistake that spilled over into a second criterion would therefore be caught.
TEST_P(Mistakes, FailWithTheirCause) {
    const MistakeCase& c = GetParam();
    Conduct k = careful();
    c.mistake(k);
    Grade grade = gradeObservation(c.found, kTruth, k, {});
    EXPECT_FALSE(grade.passed);
    EXPECT_EQ(grade.cause, c.cause);
    for (const Criterion& criterion : grade.criteria) {
        bool shouldFail = criterion.name == c.failed;
        EXPECT_EQ(criterion.passed, !shouldFail) << criterion.name;
        EXPECT_EQ(criterion.cause.empty(), !shouldFail) << criterion.name;
    }
}
INSTANTIATE_TEST_SUITE_P(Observation, Mistakes, ::testing::ValuesIn(kMistakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Grading, ToleranceEdgesAndAGoodResult) {
    Tolerances t;
    // 10 mm + 2 ppm of 500 m = 11 mm.
    EXPECT_NEAR(horizontalTolerance(t, 500.0), 0.011, 1e-12);
    Conduct k = careful();
    // The horizontal shift is a 6-8-10 triangle. At 60 m the tolerance is 10 mm + 2 ppm · 60 m =
    // 10.12 mm, the figure checked below.
    Grade good = gradeObservation(moved(0.006, -0.008, 0.015), kTruth, k, t);  // 10 mm, 15 mm: on the edge
    EXPECT_TRUE(good.passed);
    EXPECT_TRUE(good.cause.empty());
    ASSERT_EQ(good.criteria.size(), 2u);
    EXPECT_NEAR(good.criteria[0].value, 10.0, 1e-6);
    EXPECT_NEAR(good.criteria[0].tolerance, 10.12, 1e-9);
    EXPECT_EQ(good.criteria[1].unit, "mm");
    // A failure that no mistake of the conduct explains says so.
    Grade odd = gradeObservation(moved(0.5, 0, 0), kTruth, k, t);
    EXPECT_FALSE(odd.passed);
    EXPECT_EQ(odd.cause, "no single mistake explains it: check the booking and the computation");
    // Tighter settings fail what the defaults pass.
    t.verticalMm = 5;
    EXPECT_FALSE(gradeObservation(moved(0, 0, 0.008), kTruth, k, t).passed);
}

TEST(Grading, LevellingSettingOutResectionAndTwoFace) {
    Tolerances t;
    EXPECT_TRUE(gradeLevelling({12, -16}, t).passed);  // 20": on the edge
    // 35" over 60 m is 60 000 mm · 35 / 206 265 = 10.2 mm, shown as 10 mm.
    Grade tilted = gradeLevelling({0, 35}, t);
    EXPECT_FALSE(tilted.passed);
    EXPECT_EQ(tilted.cause,
              "the instrument is not level: 35\u2033 of tilt (10 mm at 60 m); centre the "
              "bubble with the foot screws");

    Conduct k = careful();
    EXPECT_TRUE(gradeSettingOut(moved(0.012, 0.016, 0), kTruth, k, t).passed);  // 20 mm
    Grade shortOfIt = gradeSettingOut(moved(0.03, 0.04, 0), kTruth, k, t);
    EXPECT_FALSE(shortOfIt.passed);
    EXPECT_EQ(shortOfIt.cause, "the prism was left 50 mm from the point: move it until dHA and dHD read 0");
    Conduct offCentre = careful();
    // In metres, unlike sightingOffset, which is in arc seconds. The found point is shifted by the
    // same 25 mm, so the cause names the centring and not the prism left off the point.
    offCentre.centringOffset = 0.025;
    EXPECT_EQ(gradeSettingOut(moved(0.025, 0, 0), kTruth, offCentre, t).cause,
              "the instrument was not centred over the mark (25 mm off)");

    EXPECT_TRUE(gradeResection(moved(0.002, 0, 0.003), kTruth, 0.004, k, t).passed);
    Grade none = gradeResection(std::nullopt, kTruth, 0.0, k, t);
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.cause, "fewer than two known points were recorded: record at least two");
    // The station is as close as in the passing case above; the residual figure, 0.04 instead of
    // 0.004, is what turns the verdict.
    Grade scattered = gradeResection(moved(0.002, 0, 0), kTruth, 0.04, k, t);
    EXPECT_FALSE(scattered.passed);
    EXPECT_EQ(scattered.criteria.back().name, "residuals");

    InstrumentErrors truth{20, -12};
    // Found values miss the true errors by 2" in collimation and 3" in index, and both are
    // accepted.
    Grade found = gradeTwoFace(22.0, -9.0, truth, k, t);
    EXPECT_TRUE(found.passed);
    EXPECT_NEAR(found.criteria[0].value, 2.0, 1e-12);
    Grade oneFace = gradeTwoFace(std::nullopt, std::nullopt, truth, k, t);
    EXPECT_FALSE(oneFace.passed);
    EXPECT_EQ(oneFace.cause, "only one face was recorded: press FACE, sight the point again and record it");
    Conduct sloppy = careful();
    sloppy.sightingOffset = 40;
    // A 40" difference between the sightings enters the index at half its size, since the index is
    // half of a sum over both faces: -12 + 40 / 2 = 8, the value passed here.
    EXPECT_EQ(gradeTwoFace(20.0, 8.0, truth, sloppy, t).cause,
              "the two faces were not sighted on the same spot (40\u2033 apart): put the crosshair on the "
              "prism's centre on both");
}

}  // namespace
}  // namespace survexa::survey
