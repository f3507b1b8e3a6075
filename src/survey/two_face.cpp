/*
 * Reduces a face-left and a face-right reading to their mean and the errors their difference
 * shows.
 */
#include "survey/two_face.h"

#include <cmath>

#include "survey/angle.h"

namespace survexa::survey {

TwoFaceResult twoFace(const Observation& faceLeft, const Observation& faceRight) {
    TwoFaceResult out;
    double split = signedDegrees(faceLeft.har - (faceRight.har - 180.0));
    out.horizontalSplit = split * kArcsecPerDegree;
    out.har = normalizeDegrees(faceLeft.har - split / 2.0);
    // Left 90.002 and right 270.002 leave 0.004: an index of 7.2 seconds, a mean of 90.000.
    double indexTwice = faceLeft.za + faceRight.za - 360.0;
    out.verticalIndex = indexTwice / 2.0 * kArcsecPerDegree;
    out.za = faceLeft.za - indexTwice / 2.0;
    out.collimation = out.horizontalSplit / 2.0 * std::sin(toRadians(out.za));
    return out;
}

}  // namespace survexa::survey
