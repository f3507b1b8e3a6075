/*
 * Compares a pointing at the prism with the design point as seen from the same station, with both
 * faces brought to one bearing.
 */
#include "survey/setting_out.h"

#include <cmath>

#include "survey/angle.h"

namespace survexa::survey {

SetOutDifferences setOutDifferences(const StationSetup& setup, const Point& design, const Observation& toPrism) {
    BearingDistance wanted = bearingDistance(setup.station, design);
    double har = toPrism.har + (toPrism.za > 180.0 ? 180.0 : 0.0);
    SetOutDifferences out;
    // A design bearing of 10 with the sight on 350 gives -340, which folds to 20 clockwise.
    out.dHA = signedDegrees(wanted.bearing - (har + setup.orientation));
    if (toPrism.sd <= 0.0) return out;
    Reduced r = reduce(toPrism, setup.earth);
    out.dHD = wanted.distance - r.hd;
    Point staked = observePoint(setup, toPrism);
    out.dZ = design.height - staked.height;
    return out;
}

double setOutMiss(const Point& staked, const Point& design) { return horizontalDistance(staked, design); }

}  // namespace survexa::survey
