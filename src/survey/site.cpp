/*
 * Draws a whole practice site from one generator seeded with the site number. The draws share its
 * state, so adding, removing or moving one changes the figures drawn after it for existing site
 * numbers. The errors are drawn for each site whatever the task; ErrorsInForce only selects which
 * of them the accessors let through.
 */
#include "survey/site.h"

#include <cmath>

#include "survey/angle.h"
#include "survey/random.h"

namespace survexa::survey {

namespace {

// Indexed by the value of Task, so the order here must follow the enumerators.
constexpr std::array<std::string_view, 5> kTaskNames{"levelling", "observation", "setting-out", "resection",
                                                     "two-face"};

double metres(SplitMix64& random, double low, double high) { return roundToMillimetre(random.uniform(low, high)); }

// Magnitude and sign are drawn apart: limits of 10 and 40 give -40 to -10 or 10 to 40, never a
// value near zero.
double arcsec(SplitMix64& random, double low, double high) {
    return std::round(random.uniform(low, high)) * random.sign();
}

// A point at a bearing and distance from the mark, on ground that rises or falls gently.
SitePoint pointAt(SplitMix64& random, const Point& from, std::string name, double bearing, double distance) {
    // normal() makes its values in pairs, so every second point takes its height difference from
    // the spare and uses up no fresh numbers. Rounding the coordinates afterwards moves the point
    // slightly off the drawn bearing and distance; the stored coordinates are what counts.
    Point p = polar(from, bearing, distance, random.normal(0.0, 0.8));
    p.east = roundToMillimetre(p.east);
    p.north = roundToMillimetre(p.north);
    p.height = roundToMillimetre(p.height);
    return {std::move(name), p};
}

}  // namespace

std::string_view taskName(Task task) { return kTaskNames[static_cast<std::size_t>(task)]; }

std::optional<Task> taskFromName(std::string_view name) {
    for (Task task : kTasks)
        if (taskName(task) == name) return task;
    return std::nullopt;
}

ErrorsInForce defaultErrors(Task task) {
    ErrorsInForce out;
    if (task == Task::TwoFace) {
        out.collimation = true;
        out.verticalIndex = true;
    }
    return out;
}

Point Site::instrumentAxis(const ErrorsInForce& errorsInForce) const {
    Point axis = station;
    if (errorsInForce.centring) {
        axis.east += centringEast;
        axis.north += centringNorth;
    }
    return axis;
}

// An error that is not in force is left at zero.
InstrumentErrors Site::instrumentErrors(const ErrorsInForce& errorsInForce) const {
    InstrumentErrors out;
    if (errorsInForce.collimation) out.collimation = errors.collimation;
    if (errorsInForce.verticalIndex) out.verticalIndex = errors.verticalIndex;
    return out;
}

std::optional<Site> makeSite(std::uint64_t number) {
    if (number == 0 || number > kMaxSiteNumber) return std::nullopt;
    // The number is mixed once so that neighbouring numbers start far apart in the sequence.
    SplitMix64 random(number * 0x2545f4914f6cdd1dULL);
    Site site;
    site.number = number;
    site.station = {roundToMillimetre(random.uniform(1000.0, 9000.0)),
                    roundToMillimetre(random.uniform(1000.0, 9000.0)), roundToMillimetre(random.uniform(20.0, 400.0))};
    site.instrumentHeight = metres(random, 1.450, 1.650);
    site.targetHeight = std::round(random.uniform(1.300, 2.000) * 100.0) / 100.0;
    site.prismConstant = random.uniform() < 0.5 ? -0.030 : 0.0;
    site.harStart = std::round(random.uniform(0.0, 360.0 * 3600.0)) / 3600.0;
    // The bubble starts a few minutes off: well outside the levelling tolerance.
    double lean = random.uniform(120.0, 360.0);
    double leanBearing = toRadians(random.uniform(0.0, 360.0));
    // The lean is split into whole seconds: 200 at a bearing of 30 degrees becomes 100 east and
    // 173 north.
    site.startTilt = {std::round(lean * std::sin(leanBearing)), std::round(lean * std::cos(leanBearing))};
    site.errors.collimation = arcsec(random, 10.0, 40.0);
    site.errors.verticalIndex = arcsec(random, 10.0, 40.0);
    site.centringEast = metres(random, -0.004, 0.004);
    site.centringNorth = metres(random, -0.004, 0.004);
    // The wrong setting is the other of the two constants, so it differs from the true one by 30
    // mm.
    site.prismConstantMistyped = site.prismConstant == 0.0 ? -0.030 : 0.0;
    site.targetHeightMistyped = site.targetHeight + (random.uniform() < 0.5 ? -0.10 : 0.10);

    // The points spread round the station so that no two sight lines lie close together.
    double start = random.uniform(0.0, 360.0);
    // The shares used below lie at least 0.24 of a circle, or 86.4 degrees, apart. The random part
    // can take 24 degrees off that, so neighbouring sights keep more than 62 degrees between them.
    auto around = [&](double share) { return normalizeDegrees(start + share * 360.0 + random.uniform(-12.0, 12.0)); };
    site.backsight = pointAt(random, site.station, "BS", around(0.0), random.uniform(60.0, 120.0));
    site.unknown = pointAt(random, site.station, "P1", around(0.27), random.uniform(30.0, 90.0));
    site.design = pointAt(random, site.station, "SO1", around(0.52), random.uniform(20.0, 50.0));
    site.twoFaceTarget = pointAt(random, site.station, "T1", around(0.76), random.uniform(40.0, 100.0));
    double controlStart = random.uniform(0.0, 360.0);
    for (int k = 0; k < 3; ++k) {
        // Seen from the station, the control points stay about 80 degrees or more apart: 120 less
        // 20 at each end.
        double bearing = normalizeDegrees(controlStart + k * 120.0 + random.uniform(-20.0, 20.0));
        site.control.push_back(
            pointAt(random, site.station, "C" + std::to_string(k + 1), bearing, random.uniform(40.0, 110.0)));
    }
    return site;
}

std::uint64_t nextSiteNumber(std::uint64_t number) {
    // The seed is the current number alone, so a given site is followed by the same next one each
    // time.
    SplitMix64 random(number ^ 0x5851f42d4c957f2dULL);
    std::uint64_t next;
    // Starting the range at 1 keeps out 0, which makeSite() refuses.
    do next = static_cast<std::uint64_t>(random.integer(1, static_cast<std::int64_t>(kMaxSiteNumber)));
    while (next == number);
    return next;
}

}  // namespace survexa::survey
