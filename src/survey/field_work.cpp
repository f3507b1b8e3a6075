/*
 * Sets up an instrument from a site's figures and takes readings with it. The errors in force
 * decide what instrumentOn puts into the instrument; observe then raises the ground point to the
 * prism, aims on the chosen face, reads and rounds.
 */
#include "survey/field_work.h"

namespace survexa::survey {

TotalStation instrumentOn(const Site& site, const ErrorsInForce& errorsInForce, const Tilt& tilt,
                          Compensator compensator) {
    TotalStation ts;
    ts.axis = site.instrumentAxis(errorsInForce);
    ts.instrumentHeight = site.instrumentHeight;
    ts.errors = site.instrumentErrors(errorsInForce);
    ts.tilt = tilt;
    ts.compensator = compensator;
    ts.harOffset = site.harStart;
    ts.prismConstantSet = errorsInForce.prismConstant ? site.prismConstantMistyped : site.prismConstant;
    return ts;
}

Point prismOn(const Point& ground, double targetHeight) {
    return {ground.east, ground.north, ground.height + targetHeight};
}

double poleMark(const Site& site, const ErrorsInForce& errorsInForce) {
    return errorsInForce.targetHeight ? site.targetHeightMistyped : site.targetHeight;
}

Observation observe(const TotalStation& instrument, const Site& site, const Point& ground, Face face) {
    // The true target height is used even when that error is on, because a misread mark does not
    // move the prism; the mistyped height comes only from poleMark.
    Point prism = prismOn(ground, site.targetHeight);
    Circles circles = aimAt(instrument, prism, face);
    // The true prism constant is passed separately from prismConstantSet, which may hold the
    // mistyped one.
    return toLeastCount(readInstrument(instrument, circles, prism, site.prismConstant).observation);
}

}  // namespace survexa::survey
