#pragma once
// Grid coordinates and the two main tasks on them: bearing and distance between two points, and
// a point from a station by bearing and distance (polar to coordinates).
#include <string>

namespace survexa::survey {

// Easting, northing and height in metres.
struct Point {
    double east = 0.0;
    double north = 0.0;
    double height = 0.0;
};

struct BearingDistance {
    double bearing = 0.0;   // degrees clockwise from grid north, [0, 360)
    double distance = 0.0;  // horizontal, metres
};

// Bearing and horizontal distance from one point to another; bearing 0 for coincident points.
BearingDistance bearingDistance(const Point& from, const Point& to);
double horizontalDistance(const Point& from, const Point& to);
// The point at a bearing and horizontal distance from a station, with a height difference.
Point polar(const Point& station, double bearing, double distance, double heightDifference = 0.0);

// The circle orientation that makes a reading to a backsight show its bearing: add it to every
// horizontal reading to obtain bearings.
double orientationCorrection(const Point& station, const Point& backsight, double readingToBacksight);

}  // namespace survexa::survey
