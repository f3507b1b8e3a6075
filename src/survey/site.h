#pragma once
// A practice site drawn from a site number: the station mark, the known and unknown points of
// each task, the heights, and the instrument's errors. One number gives one site on every
// platform: the generator is our own and every drawn figure is rounded to the least count
// (a millimetre, a second) before it is used.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "survey/geometry.h"
#include "survey/instrument.h"

namespace survexa::survey {

enum class Task { Levelling, Observation, SettingOut, Resection, TwoFace };
inline constexpr std::array<Task, 5> kTasks{Task::Levelling, Task::Observation, Task::SettingOut, Task::Resection,
                                            Task::TwoFace};
// "levelling", "observation", "setting-out", "resection", "two-face".
std::string_view taskName(Task task);
std::optional<Task> taskFromName(std::string_view name);

inline constexpr std::uint64_t kMaxSiteNumber = 99999999;

struct SitePoint {
    std::string name;
    Point point;
};

// Which of the site's errors are in force for a task.
struct ErrorsInForce {
    bool collimation = false;
    bool verticalIndex = false;
    bool centring = false;
    bool prismConstant = false;  // the instrument's prism constant set wrong
    bool targetHeight = false;   // the pole's height marked wrong
};
// Off on the first tasks, collimation and index on in the two-face check.
ErrorsInForce defaultErrors(Task task);

struct Site {
    std::uint64_t number = 0;
    Point station;                  // the mark the instrument stands over
    double instrumentHeight = 0.0;  // mark to trunnion axis, metres
    double targetHeight = 0.0;      // pole foot to prism centre, metres
    double prismConstant = 0.0;     // the prism's own constant, metres (added to raw distances)
    double harStart = 0.0;          // the horizontal reading of the instrument's frame north at switch-on
    Tilt startTilt;                 // the unlevelled instrument
    InstrumentErrors errors;        // c and i of this instrument
    double centringEast = 0.0;      // the axis stands off the mark by these, metres
    double centringNorth = 0.0;
    double prismConstantMistyped = 0.0;  // what the instrument is set to when that error is on
    double targetHeightMistyped = 0.0;   // what the pole's mark says when that error is on

    SitePoint backsight;             // known, for orientation
    SitePoint unknown;               // to observe
    SitePoint design;                // to set out
    SitePoint twoFaceTarget;         // to read on both faces
    std::vector<SitePoint> control;  // three known points for resection

    // Where the instrument's axis actually stands with the errors in force.
    Point instrumentAxis(const ErrorsInForce& errorsInForce) const;
    InstrumentErrors instrumentErrors(const ErrorsInForce& errorsInForce) const;
};

// std::nullopt for 0 or a number above kMaxSiteNumber.
std::optional<Site> makeSite(std::uint64_t number);
// The site number that follows a site for "NEW SITE": drawn from the current one, never itself.
std::uint64_t nextSiteNumber(std::uint64_t number);

}  // namespace survexa::survey
