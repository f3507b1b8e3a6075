// Generated sites: the generator's published sequence, one site per number, and the survey
// computations on a hundred random sites from readings at the display's least counts.
#include <gtest/gtest.h>

#include <cmath>

#include "survey/angle.h"
#include "survey/field_work.h"
#include "survey/random.h"
#include "survey/reduction.h"
#include "survey/resection.h"
#include "survey/setting_out.h"
#include "survey/site.h"
#include "survey/two_face.h"

namespace survexa::survey {
namespace {

// Checks the random generator and the site maker first, then runs simulated field work on many
// sites and asks the computations to recover what the site already knows. In those runs
// instrumentOn() prepares an instrument, observe() turns a site point into a reading, and the
// reading goes through observePoint(), resect(), twoFace() or setOutDifferences(). Observation and
// setting out need an orientation from a backsight reading before other readings can be used.
// Sites come from fixed numbers, so a failing case can be run again.
constexpr double kMm = 0.001;

TEST(SplitMix64, PublishedSequenceAndConversions) {
    SplitMix64 zero(0);
    EXPECT_EQ(zero.next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(zero.next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(zero.next(), 0x06c45d188009454fULL);

    SplitMix64 random(7);
    // The extremes start at the wrong ends of the range so that the draws replace them.
    double sum = 0, squares = 0, low = 1, high = 0;
    const int n = 100000;
    for (int k = 0; k < n; ++k) {
        double u = random.uniform();
        low = std::min(low, u);
        high = std::max(high, u);
        // Drawn in turn with uniform() from one stream. Over 100 000 draws the mean has a standard
        // error of about 0.003, so the 0.01 allowed below is about three of them; the fixed seed
        // keeps the outcome from varying between runs.
        double g = random.normal();
        sum += g;
        squares += g * g;
    }
    EXPECT_GE(low, 0.0);
    EXPECT_LT(high, 1.0);
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_NEAR(squares / n, 1.0, 0.02);
    for (int k = 0; k < 1000; ++k) {
        // Both limits belong to the range. siteNumbers() relies on this when it draws from 1 to
        // kMaxSiteNumber.
        std::int64_t v = random.integer(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
    }
}

TEST(Site, OneNumberOneSite) {
    // The figures of site 1 are fixed: a different figure here means another build would show
    // learners another site under the same number.
    std::optional<Site> one = makeSite(1);
    ASSERT_TRUE(one);
    // Compared as displayed text, so the figures are pinned to the millimetre and not to the last
    // bit of a double.
    EXPECT_EQ(formatMetres(one->station.east), "7027.517");
    EXPECT_EQ(formatMetres(one->station.north), "5282.569");
    EXPECT_EQ(formatMetres(one->unknown.point.height), "286.895");
    EXPECT_EQ(one->errors.collimation, -36.0);
    EXPECT_EQ(formatDisplayAngle(one->harStart), "80 18 55");

    std::optional<Site> again = makeSite(1);
    EXPECT_EQ(again->backsight.point.east, one->backsight.point.east);
    EXPECT_NE(makeSite(2)->station.east, one->station.east);
    // Valid numbers run from 1 to kMaxSiteNumber inclusive; just outside either end there is no
    // site.
    EXPECT_FALSE(makeSite(0));
    EXPECT_FALSE(makeSite(kMaxSiteNumber + 1));
    EXPECT_TRUE(makeSite(kMaxSiteNumber));
    EXPECT_NE(nextSiteNumber(1), 1u);
    EXPECT_EQ(nextSiteNumber(1), nextSiteNumber(1));
    for (Task task : kTasks) EXPECT_EQ(taskFromName(taskName(task)), task);
    // The trailing blank is deliberate: names must match exactly, without trimming.
    EXPECT_FALSE(taskFromName("levelling "));
}

class RandomSites : public ::testing::TestWithParam<std::uint64_t> {
protected:
    // Dereferenced without a check, so the parameter must be a valid site number. siteNumbers()
    // keeps to that range.
    Site site = *makeSite(GetParam());
};

TEST_P(RandomSites, ObservationFindsThePointWithinAMillimetre) {
    ErrorsInForce none;
    TotalStation ts = instrumentOn(site, none, {}, Compensator::On);
    // The orientation of 0 is only a placeholder. It is replaced once the backsight has been read,
    // and points computed before that would be turned about the station.
    StationSetup setup{site.station, site.instrumentHeight, site.targetHeight, 0.0, EarthCorrection::On};
    Observation back = observe(ts, site, site.backsight.point, Face::Left);
    setup.orientation = orientationCorrection(site.station, site.backsight.point, back.har);
    // The orientation came from face left alone, yet face right must give the same point:
    // observePoint() has to allow for its circle reading being half a turn round.
    for (Face face : {Face::Left, Face::Right}) {
        Point found = observePoint(setup, observe(ts, site, site.unknown.point, face));
        EXPECT_LT(horizontalDistance(found, site.unknown.point), 1 * kMm);
        EXPECT_LT(std::fabs(found.height - site.unknown.point.height), 1 * kMm);
    }
}

TEST_P(RandomSites, ResectionFindsTheStationWithinAMillimetre) {
    TotalStation ts = instrumentOn(site, {}, {}, Compensator::On);
    std::vector<ResectionSighting> sightings;
    for (const SitePoint& p : site.control)
        sightings.push_back({p.name, p.point, observe(ts, site, p.point, Face::Left), site.targetHeight});
    for (std::size_t count : {2u, 3u}) {
        // Takes the first two, then the first three sightings. The site must supply at least three
        // control points, or the end iterator would pass the end of the vector.
        std::vector<ResectionSighting> used(sightings.begin(), sightings.begin() + count);
        auto r = resect(used, site.instrumentHeight, ResectionScale::Fixed);
        ASSERT_TRUE(r);
        EXPECT_LT(horizontalDistance(r->station, site.station), 1 * kMm) << count;
        EXPECT_LT(std::fabs(r->station.height - site.station.height), 1 * kMm) << count;
        EXPECT_LT(r->rmsHorizontal, 1 * kMm);
    }
}

TEST_P(RandomSites, TwoFaceMeanRemovesCollimationAndIndex) {
    ErrorsInForce errors = defaultErrors(Task::TwoFace);
    TotalStation faulty = instrumentOn(site, errors, {}, Compensator::On);
    TotalStation perfect = instrumentOn(site, {}, {}, Compensator::On);
    Observation left = observe(faulty, site, site.twoFaceTarget.point, Face::Left);
    Observation right = observe(faulty, site, site.twoFaceTarget.point, Face::Right);
    Observation truth = observe(perfect, site, site.twoFaceTarget.point, Face::Left);
    TwoFaceResult r = twoFace(left, right);
    // Readings carry the display's rounding, so agreement is asked to one second and not exactly.
    EXPECT_LE(std::fabs(signedDegrees(r.har - truth.har)) * 3600, 1.0);
    EXPECT_LE(std::fabs(r.za - truth.za) * 3600, 1.0);
    EXPECT_LE(std::fabs(r.collimation - site.errors.collimation), 1.0);
    EXPECT_LE(std::fabs(r.verticalIndex - site.errors.verticalIndex), 1.0);
    // One face alone carries the errors.
    EXPECT_GE(std::fabs(signedDegrees(left.har - truth.har)) * 3600, std::fabs(site.errors.collimation) - 1);
}

TEST_P(RandomSites, SetOutDifferencesVanishAtThePointAndChangeSignAcrossIt) {
    TotalStation ts = instrumentOn(site, {}, {}, Compensator::On);
    StationSetup setup{site.station, site.instrumentHeight, site.targetHeight, 0.0, EarthCorrection::On};
    setup.orientation = orientationCorrection(site.station, site.backsight.point,
                                              observe(ts, site, site.backsight.point, Face::Left).har);
    const Point& design = site.design.point;
    double bearing = bearingDistance(site.station, design).bearing;
    // Places the prism relative to the design point as seen from the station: along is positive
    // away from the station, across is positive to the right. The height is set to the design's so
    // that only the plan position varies.
    auto at = [&](double along, double across) {
        Point p = polar(polar(design, bearing, along), bearing + 90.0, across);
        p.height = design.height;
        return setOutDifferences(setup, design, observe(ts, site, p, Face::Left));
    };
    SetOutDifferences there = at(0, 0);
    EXPECT_LE(std::fabs(there.dHA) * 3600, 1.0);
    EXPECT_LE(std::fabs(there.dHD), 1 * kMm);
    EXPECT_LE(std::fabs(there.dZ), 1 * kMm);
    EXPECT_LT(at(0.3, 0).dHD, 0.0);   // beyond the point: come back
    EXPECT_GT(at(-0.3, 0).dHD, 0.0);  // short of it: go further
    EXPECT_LT(at(0, 0.3).dHA, 0.0);   // right of it: turn back anticlockwise
    EXPECT_GT(at(0, -0.3).dHA, 0.0);
}

std::vector<std::uint64_t> siteNumbers() {
    std::vector<std::uint64_t> out;
    // The fixed seed yields the same hundred numbers on each run. Repeats are not filtered out.
    SplitMix64 random(2024);
    for (int k = 0; k < 100; ++k) out.push_back(static_cast<std::uint64_t>(random.integer(1, kMaxSiteNumber)));
    return out;
}
INSTANTIATE_TEST_SUITE_P(Hundred, RandomSites, ::testing::ValuesIn(siteNumbers()));

}  // namespace
}  // namespace survexa::survey
