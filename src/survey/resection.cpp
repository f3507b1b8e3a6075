/*
 * Fits the points as the instrument sees them to their known grid positions in closed form,
 * without iteration. The first pass builds instrument-frame coordinates and both centroids, the
 * second solves for a and b, and the station is then the image of that frame's origin. Heights
 * come last because they use the final scale.
 */
#include "survey/resection.h"

#include <cmath>

#include "survey/angle.h"

namespace survexa::survey {

double ResectionResidual::horizontal() const { return std::hypot(east, north); }

std::optional<ResectionResult> resect(const std::vector<ResectionSighting>& sightings, double instrumentHeight,
                                      ResectionScale scaleMode, EarthCorrection earth) {
    const std::size_t n = sightings.size();
    if (n < 2) return std::nullopt;

    // The points in the instrument's frame: x along reading 90, y along reading 0.
    std::vector<double> x(n), y(n), vd(n);
    double xc = 0, yc = 0, ec = 0, nc = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Observation& o = sightings[k].observation;
        Reduced r = reduce(o, earth);
        double har = toRadians(o.har + (o.za > 180.0 ? 180.0 : 0.0));
        x[k] = r.hd * std::sin(har);
        y[k] = r.hd * std::cos(har);
        vd[k] = r.vd;
        xc += x[k];
        yc += y[k];
        ec += sightings[k].known.east;
        nc += sightings[k].known.north;
    }
    xc /= n;
    yc /= n;
    ec /= n;
    nc /= n;

    // Least squares for E = E0 + a x + b y, N = N0 - b x + a y about the centroids.
    double sxx = 0, sa = 0, sb = 0;
    for (std::size_t k = 0; k < n; ++k) {
        double dx = x[k] - xc, dy = y[k] - yc;
        double de = sightings[k].known.east - ec, dn = sightings[k].known.north - nc;
        sxx += dx * dx + dy * dy;
        sa += dx * de + dy * dn;
        sb += dy * de - dx * dn;
    }
    if (sxx < 1e-12) return std::nullopt;
    double a = sa / sxx, b = sb / sxx;
    ResectionResult out;
    out.scale = std::hypot(a, b);
    // If the known points all coincide, a and b are both zero: there is no direction to take, and
    // the fixed mode below would divide by zero.
    if (out.scale < 1e-12) return std::nullopt;
    // Fixed keeps only the rotation of the fit. With two points 100.000 m apart on the grid and
    // 100.010 m as measured, each is left with a 5 mm residual, where a free scale leaves none.
    if (scaleMode == ResectionScale::Fixed) {
        a /= out.scale;
        b /= out.scale;
        out.scale = 1.0;
    }
    // Rotation: a reading r points along bearing r + orientation, and a = s cos(orientation).
    out.orientation = normalizeDegrees(toDegrees(std::atan2(b, a)));
    // The shift makes one centroid fall on the other, so it has to wait until a and b are final.
    out.station.east = ec - a * xc - b * yc;
    out.station.north = nc + b * xc - a * yc;

    // The station's height from each point, then the mean.
    double heightSum = 0;
    std::vector<double> heights(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Known height plus target height is the prism; taking off vd gives the trunnion axis, and
        // taking off the instrument height gives the mark.
        heights[k] = sightings[k].known.height + sightings[k].targetHeight - vd[k] * out.scale - instrumentHeight;
        heightSum += heights[k];
    }
    out.station.height = heightSum / n;

    double sumH = 0, sumV = 0;
    for (std::size_t k = 0; k < n; ++k) {
        ResectionResidual res;
        res.name = sightings[k].name;
        res.east = sightings[k].known.east - (out.station.east + a * x[k] + b * y[k]);
        res.north = sightings[k].known.north - (out.station.north - b * x[k] + a * y[k]);
        res.height = heights[k] - out.station.height;
        sumH += res.east * res.east + res.north * res.north;
        sumV += res.height * res.height;
        out.residuals.push_back(res);
    }
    out.rmsHorizontal = std::sqrt(sumH / n);
    out.rmsHeight = std::sqrt(sumV / n);
    return out;
}

}  // namespace survexa::survey
