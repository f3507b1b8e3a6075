// The runs of a part of the frame: convex outlines cut into bands of rows, widened, and the
// touching runs of a band merged into one.
#include "render/damage_region.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace survexa::render {

void DamageRegion::reset(int width, int height) {
    m_width = width;
    m_height = height;
    // Rounds up, so 20 rows take three bands, of which the last is only 4 rows high.
    m_bands.resize(static_cast<size_t>((std::max(height, 0) + kBand - 1) / kBand));
    for (auto& band : m_bands) band.clear();
    m_normal = true;
}

// Every run that addRect and addHull make comes through here and is cut to the frame; empty ones
// are dropped, which lets empty() look at the bands alone. Runs are appended unsorted, so the band
// waits for normalize().
void DamageRegion::add(int band, int x0, int x1) {
    if (band < 0 || band >= static_cast<int>(m_bands.size())) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (x1 <= x0) return;
    m_bands[static_cast<size_t>(band)].push_back({x0, x1});
    m_normal = false;
}

void DamageRegion::addRect(Rect box) {
    if (box.w <= 0 || box.h <= 0) return;
    // The last row is inclusive: a box at y 5 with height 10 ends in row 14 and takes bands 0 and
    // 1.
    const int first = std::max(box.y, 0) / kBand, last = (std::min(box.y + box.h, m_height) - 1) / kBand;
    for (int band = first; band <= last; ++band) add(band, box.x, box.x + box.w);
}

void DamageRegion::subtract(Rect box) {
    if (box.w <= 0 || box.h <= 0) return;
    normalize();
    const int x0 = box.x, x1 = box.x + box.w;
    // Rounds up to the first band that starts inside the box: from y 5 that is band 1, and band 0
    // keeps its runs.
    const int first = (std::max(box.y, 0) + kBand - 1) / kBand;
    for (int band = first; band < static_cast<int>(m_bands.size()); ++band) {
        // The top band ends at the frame's edge, so a box reaching that edge holds a short last
        // band whole.
        const int y1 = std::min((band + 1) * kBand, m_height);
        if (y1 > box.y + box.h) break;
        auto& runs = m_bands[static_cast<size_t>(band)];
        // Runs stay sorted and apart: one that spans the box splits in two, in place.
        for (size_t i = 0; i < runs.size(); ++i) {
            Run& run = runs[i];
            if (run.x1 <= x0 || run.x0 >= x1) continue;
            // With the box at [20, 30) the run [10, 50) becomes [10, 20) and [30, 50). The
            // insertion may move the storage and leave `run` dangling, but no later run can reach
            // the box, so the loop ends here.
            if (run.x0 < x0 && run.x1 > x1) {
                const Run right{x1, run.x1};
                run.x1 = x0;
                runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                break;
            }
            if (run.x0 < x0) run.x1 = x0;
            else if (run.x1 > x1) run.x0 = x1;
            else run.x1 = run.x0;  // wholly inside: emptied, and dropped below
        }
        std::erase_if(runs, [](const Run& r) { return r.x1 <= r.x0; });
    }
}

void DamageRegion::intersect(const DamageRegion& other) {
    normalize();
    other.normalize();
    for (size_t b = 0; b < m_bands.size(); ++b) {
        auto& runs = m_bands[b];
        if (runs.empty()) continue;
        if (b >= other.m_bands.size()) {
            runs.clear();
            continue;
        }
        // Both bands' runs are sorted and apart: one walk along the two finds every overlap.
        const auto& others = other.m_bands[b];
        m_scratch.clear();
        for (size_t i = 0, j = 0; i < runs.size() && j < others.size();) {
            const int x0 = std::max(runs[i].x0, others[j].x0), x1 = std::min(runs[i].x1, others[j].x1);
            if (x1 > x0) m_scratch.push_back({x0, x1});
            // The run that ends first can overlap nothing further, so that side moves on. [0, 10)
            // and [20, 30) against [5, 25) give [5, 10) and [20, 25), already in order, so the
            // region stays normal.
            if (runs[i].x1 < others[j].x1) ++i;
            else ++j;
        }
        runs.assign(m_scratch.begin(), m_scratch.end());
    }
}

void DamageRegion::subtract(const DamageRegion& other) {
    normalize();
    other.normalize();
    for (size_t b = 0; b < m_bands.size() && b < other.m_bands.size(); ++b) {
        auto& runs = m_bands[b];
        const auto& others = other.m_bands[b];
        if (runs.empty() || others.empty()) continue;
        // Each run loses the parts of the other band's runs (sorted and apart) that overlap it.
        m_scratch.clear();
        // j only moves forward, past runs that end before the current one starts. The inner walk
        // uses its own index because one run of the other band may cut several runs here.
        size_t j = 0;
        for (const Run& run : runs) {
            // x is the left end of what is not yet cut. For [0, 20) less [5, 8) and [12, 30) it
            // goes 0, 8, 30, leaving [0, 5) and [8, 12) and no tail.
            int x = run.x0;
            while (j < others.size() && others[j].x1 <= x) ++j;
            for (size_t k = j; k < others.size() && others[k].x0 < run.x1; ++k) {
                if (others[k].x0 > x) m_scratch.push_back({x, others[k].x0});
                x = std::max(x, others[k].x1);
            }
            if (x < run.x1) m_scratch.push_back({x, run.x1});
        }
        runs.assign(m_scratch.begin(), m_scratch.end());
    }
}

void DamageRegion::unite(const DamageRegion& other) {
    for (size_t b = 0; b < m_bands.size() && b < other.m_bands.size(); ++b) {
        const auto& others = other.m_bands[b];
        if (others.empty()) continue;
        // The runs go in without clipping, which relies on both parts having the same frame width.
        m_bands[b].insert(m_bands[b].end(), others.begin(), others.end());
        m_normal = false;
    }
}

void DamageRegion::addHull(std::span<const Vec2> points, float margin, Rect clip) {
    if (points.empty() || clip.w <= 0 || clip.h <= 0) return;
    float low = points[0].y, high = points[0].y;
    for (Vec2 p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    const float clipLow = static_cast<float>(clip.y), clipHigh = static_cast<float>(clip.y + clip.h);
    low = std::max(low - margin, clipLow);
    high = std::min(high + margin, clipHigh);
    if (high <= low) return;
    const int first = std::max(0, static_cast<int>(std::floor(low)) / kBand);
    const int last = std::min(static_cast<int>(m_bands.size()) - 1, static_cast<int>(std::ceil(high)) / kBand);
    for (int band = first; band <= last; ++band) {
        // The rows the band's pixels span, widened by the margin: the hull's run there is the
        // widest of its points and of the segments between them (its edges among them) cut to them.
        const float y0 = static_cast<float>(band * kBand) - margin,
                    y1 = static_cast<float>((band + 1) * kBand) + margin;
        // Starts as an inverted range, so x1 < x0 afterwards means that nothing of the hull
        // reached the band.
        float x0 = INFINITY, x1 = -INFINITY;
        auto take = [&](float x) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        };
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i];
            if (a.y >= y0 && a.y <= y1) take(a.x);
            // Joining every pair avoids building the hull: segments inside it cannot widen the
            // run, and its edges are among the pairs. The work grows with the square of the number
            // of points.
            for (size_t j = i + 1; j < points.size(); ++j) {
                const Vec2 b = points[j];
                for (float y : {y0, y1}) {
                    // Only a segment with its ends on different sides of y is cut, so the division
                    // is never by zero. From (0, 0) to (10, 20) the cut at y 8 is x 4.
                    if ((a.y < y) == (b.y < y) || a.y == b.y) continue;
                    take(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
                }
            }
        }
        if (x1 < x0) continue;
        // Both ends round outwards: with margin 1, 12.3 to 20.2 becomes the run [11, 22).
        const int left = std::max(clip.x, static_cast<int>(std::floor(x0 - margin)));
        const int right = std::min(clip.x + clip.w, static_cast<int>(std::ceil(x1 + margin)));
        add(band, left, right);
    }
}

void DamageRegion::widenInto(int along, int across, DamageRegion& out) const {
    normalize();
    // `out` is emptied before this region's bands are read, so it must be another object.
    out.reset(m_width, m_height);
    for (size_t b = 0; b < m_bands.size(); ++b) {
        const int y0 = static_cast<int>(b) * kBand, y1 = y0 + kBand;
        for (const Run& run : m_bands[b]) {
            // The two boxes form the cross. For [40, 48) in band 2 with along 10 and across 1, the
            // first is [30, 58) over rows 15 to 24, the second [39, 49) over rows 6 to 33; addRect
            // then takes every band they touch.
            out.addRect({run.x0 - along, y0 - across, run.x1 - run.x0 + 2 * along, y1 - y0 + 2 * across});
            out.addRect({run.x0 - across, y0 - along, run.x1 - run.x0 + 2 * across, y1 - y0 + 2 * along});
        }
    }
}

// Runs on demand from const methods and rewrites the mutable bands, so even reading one region
// from two threads needs a lock.
void DamageRegion::normalize() const {
    if (m_normal) return;
    for (auto& band : m_bands) {
        // An empty band must be skipped, since the resize below would give it a run.
        if (band.size() < 2) continue;
        std::sort(band.begin(), band.end(), [](const Run& a, const Run& b) { return a.x0 < b.x0; });
        size_t kept = 0;
        for (size_t i = 1; i < band.size(); ++i) {
            // Runs that merely touch merge too: [0, 4) and [4, 9) become [0, 9). The maximum
            // matters when the next run lies wholly inside the kept one.
            if (band[i].x0 <= band[kept].x1) band[kept].x1 = std::max(band[kept].x1, band[i].x1);
            else band[++kept] = band[i];
        }
        band.resize(kept + 1);
    }
    m_normal = true;
}

bool DamageRegion::empty() const {
    for (const auto& band : m_bands)
        if (!band.empty()) return false;
    return true;
}

long DamageRegion::pixels() const {
    long sum = 0;
    // forEachRect normalizes first, so pixels covered by overlapping runs count once.
    forEachRect([&](Rect r) { sum += static_cast<long>(r.w) * r.h; });
    return sum;
}

DamageRegion::Rect DamageRegion::bounds() const {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    forEachRect([&](Rect r) {
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    });
    // With no rectangles the limits are still inverted, and subtracting them would overflow.
    if (x1 <= x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace survexa::render
