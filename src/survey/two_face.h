#pragma once
// Two-face observation: the same point read on face left and face right. The mean of the faces
// is free of the collimation error c and the vertical index error i; their difference gives both.
#include "survey/reduction.h"

namespace survexa::survey {

struct TwoFaceResult {
    double har = 0.0;              // mean horizontal reading, face-left sense, degrees
    double za = 0.0;               // mean zenith angle, face-left sense, degrees
    double horizontalSplit = 0.0;  // face left minus (face right - 180), arc seconds
    double collimation = 0.0;      // c, arc seconds: half the split times sin(za)
    double verticalIndex = 0.0;    // i, arc seconds: half of (za left + za right - 360)
};

// The readings of one target on face left and on face right, in that order.
TwoFaceResult twoFace(const Observation& faceLeft, const Observation& faceRight);

}  // namespace survexa::survey
