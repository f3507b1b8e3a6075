#pragma once
// A part of the frame as runs of pixels: the rows are grouped in bands of kBand, and each band
// holds disjoint runs [x0, x1) that cover its rows wherever the part reaches into the band. It
// is conservative by construction (a band's run covers the part over all of the band's rows), so
// it serves to redraw a frame only where it can have changed: a few hundred rectangles for a
// turning instrument instead of one box around everything that moved.
#include <algorithm>
#include <span>
#include <vector>

#include "platform/math.h"

namespace survexa::render {

class DamageRegion {
public:
    static constexpr int kBand = 8;
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Empty, for a frame of `width` x `height` pixels (storage is kept from frame to frame).
    void reset(int width, int height);
    // Adds the pixels the convex hull of `points` (screen pixels, origin bottom-left) may touch,
    // widened by `margin` pixels on every side, within `clip`.
    void addHull(std::span<const Vec2> points, float margin, Rect clip);
    // Adds the pixels of `box`.
    void addRect(Rect box);
    // Takes out the pixels of `box` from the bands whose rows it holds whole (the part stays
    // conservative: of a band it holds in part, nothing is taken out).
    void subtract(Rect box);
    // Keeps only the pixels `other` (of the same frame) holds too.
    void intersect(const DamageRegion& other);
    // Takes out the pixels `other` (of the same frame) holds.
    void subtract(const DamageRegion& other);
    // Adds the pixels of `other` (of the same frame).
    void unite(const DamageRegion& other);
    // Sets `out` to every pixel within `along` pixels of this part along a row or a column and
    // `across` pixels aside: the part widened by a cross, as far as a pass reading a pixel's
    // neighbours along a row or a column reaches.
    void widenInto(int along, int across, DamageRegion& out) const;

    bool empty() const;
    long pixels() const;
    // The smallest box around the part (zero size when empty).
    Rect bounds() const;
    // The part's rectangles, bottom band first, each band's runs left to right.
    template <class Visit>
    void forEachRect(Visit&& visit) const {
        normalize();
        for (size_t b = 0; b < m_bands.size(); ++b) {
            const int y = static_cast<int>(b) * kBand, h = std::min(kBand, m_height - y);
            for (const Run& run : m_bands[b]) visit(Rect{run.x0, y, run.x1 - run.x0, h});
        }
    }

private:
    struct Run {
        int x0, x1;
    };
    void add(int band, int x0, int x1);
    // Sorts each band's runs and merges those that touch.
    void normalize() const;

    int m_width = 0, m_height = 0;
    mutable std::vector<std::vector<Run>> m_bands;
    std::vector<Run> m_scratch;  // a band being made, kept so that making one allocates nothing
    mutable bool m_normal = true;
};

}  // namespace survexa::render
