// The part of a frame drawn anew, as runs of pixels: it holds every pixel a convex outline can
// touch and, for a thin sloping outline, far fewer than the box around it; widened, it holds
// every pixel within reach along a row or a column; it keeps to the clip and to the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/damage_region.h"

namespace survexa::render {
namespace {

constexpr int kWidth = 96, kHeight = 80;

// Which pixels the region holds, row-major from the bottom row; every rectangle within the frame.
std::vector<bool> covered(const DamageRegion& region) {
    std::vector<bool> in(kWidth * kHeight, false);
    region.forEachRect([&](DamageRegion::Rect r) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight)
            << r.x << "," << r.y << " " << r.w << "x" << r.h;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                EXPECT_FALSE(in[y * kWidth + x]) << "rectangles overlap at " << x << "," << y;
                in[y * kWidth + x] = true;
            }
    });
    return in;
}

// Whether the polygon `points` (convex, in order) covers a point inside the square of pixel
// (x, y), where a rasterizer may take its samples.
bool touches(const std::vector<Vec2>& points, int x, int y) {
    // Sampled finely over the square: enough for outlines of a few pixels' thickness.
    for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
            Vec2 p(x + (sx + 0.5f) / 8.0f, y + (sy + 0.5f) / 8.0f);
            bool inside = true, positive = false, negative = false;
            for (size_t i = 0; i < points.size(); ++i) {
                Vec2 a = points[i], b = points[(i + 1) % points.size()];
                float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                positive |= cross > 0;
                negative |= cross < 0;
            }
            inside = !(positive && negative);
            if (inside) return true;
        }
    return false;
}

TEST(DamageRegion, HoldsEveryPixelAnOutlineTouchesAndLittleMoreWhenItIsThinAndSloping) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;  // convex, in order
        DamageRegion::Rect clip;
        double atMostOfTheBox;  // the share of the outline's box the region may hold
    };
    const Case cases[] = {
        {"a thin slanted pole", {{5, 3}, {8, 2}, {90, 75}, {87, 76.5f}}, {0, 0, kWidth, kHeight}, 0.4},
        {"a triangle", {{10, 10}, {70, 20.5f}, {30.2f, 60}}, {0, 0, kWidth, kHeight}, 0.9},
        {"a square", {{20, 20}, {40, 20}, {40, 40}, {20, 40}}, {0, 0, kWidth, kHeight}, 1.6},
        {"reaching out of the frame", {{-30, -10}, {50, -5}, {120, 100}}, {0, 0, kWidth, kHeight}, 1.0},
        {"clipped to a camera's corner", {{5, 3}, {8, 2}, {90, 75}, {87, 76.5f}}, {48, 40, 48, 40}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageRegion region;
        region.reset(kWidth, kHeight);
        region.addHull(c.points, 0.0f, c.clip);
        std::vector<bool> in = covered(region);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vec2 p : c.points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        long missed = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inClip = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y &&
                                    y < c.clip.y + c.clip.h;
                if (inClip && touches(c.points, x, y) && !in[y * kWidth + x]) ++missed;
                if (!inClip && in[y * kWidth + x]) ++outside;
            }
        EXPECT_EQ(missed, 0) << "pixels the outline touches left out";
        EXPECT_EQ(outside, 0) << "pixels held outside the clip";
        EXPECT_LE(region.pixels(), c.atMostOfTheBox * (x1 - x0) * (y1 - y0));
    }
}

TEST(DamageRegion, WidenedItHoldsEveryPixelWithinReachAlongARowOrAColumn) {
    DamageRegion region, wide;
    region.reset(kWidth, kHeight);
    region.addHull(std::vector<Vec2>{{30, 20}, {34, 20}, {60, 50}, {56, 50}}, 1.0f, {0, 0, kWidth, kHeight});
    region.addRect({2, 70, 3, 3});  // near the frame's corner: the widening stops at its edges
    const int along = 11, across = 2;
    region.widenInto(along, across, wide);
    std::vector<bool> in = covered(region), out = covered(wide);
    long missed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!in[y * kWidth + x]) continue;
            for (int d = -along; d <= along; ++d)
                for (int side = -across; side <= across; ++side)
                    for (auto [px, py] : {std::pair{x + d, y + side}, std::pair{x + side, y + d}})
                        if (px >= 0 && py >= 0 && px < kWidth && py < kHeight && !out[py * kWidth + px]) ++missed;
        }
    EXPECT_EQ(missed, 0);
    EXPECT_LT(wide.pixels(), kWidth * kHeight / 2);
    EXPECT_EQ(wide.bounds().x, 0);
    EXPECT_EQ(wide.bounds().y + wide.bounds().h, kHeight);

    region.reset(kWidth, kHeight);
    EXPECT_TRUE(region.empty());
    region.widenInto(along, across, wide);
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(wide.bounds().w, 0);
}

// A box taken out leaves every pixel outside it, and takes out its pixels wherever it holds a
// band's rows whole: a run it spans splits in two, runs it holds go, runs it reaches are cut.
TEST(DamageRegion, ABoxTakenOutLeavesEverythingOutsideItAndTheBandsItHoldsWholeEmptyWithin) {
    struct Case {
        const char* what;
        DamageRegion::Rect box;
    };
    const Case cases[] = {
        {"within the runs, on band rows", {20, 16, 30, 24}},
        {"across a band's rows in part", {20, 13, 30, 30}},
        {"over a whole run and past the frame", {-10, 8, 60, 200}},
        {"reaching into a run from the left", {0, 0, 24, 80}},
        {"empty", {30, 30, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageRegion region;
        region.reset(kWidth, kHeight);
        region.addRect({10, 4, 50, 60});  // rows 4..63: bands 0 to 7
        region.addRect({70, 20, 20, 20});
        const std::vector<bool> before = covered(region);
        region.subtract(c.box);
        const std::vector<bool> after = covered(region);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inBox = x >= c.box.x && x < c.box.x + c.box.w && y >= c.box.y && y < c.box.y + c.box.h;
                const int band = y / DamageRegion::kBand;
                const bool bandWhole = c.box.w > 0 && band * DamageRegion::kBand >= c.box.y &&
                                       (band + 1) * DamageRegion::kBand <= c.box.y + c.box.h;
                const bool expect = before[y * kWidth + x] && !(inBox && bandWhole);
                ASSERT_EQ(after[y * kWidth + x], expect) << x << "," << y;
            }
    }
}

// Two regions combined pixel by pixel: what both hold, what the first holds and the second does
// not, and what either holds; runs that overlap, touch, hold one another or miss in each band.
TEST(DamageRegion, TwoRegionsIntersectedSubtractedOrUnitedHoldThosePixels) {
    auto make = [](std::initializer_list<DamageRegion::Rect> rects) {
        DamageRegion region;
        region.reset(kWidth, kHeight);
        for (DamageRegion::Rect r : rects) region.addRect(r);
        return region;
    };
    const DamageRegion a = make({{10, 0, 30, 24}, {50, 8, 10, 40}, {70, 16, 20, 8}, {0, 64, 96, 16}});
    const DamageRegion b = make({{20, 8, 40, 16},
                                 {40, 0, 5, 8},
                                 {52, 32, 2, 8},
                                 {75, 16, 10, 8},
                                 {90, 16, 6, 8},
                                 {30, 40, 10, 8},
                                 {0, 72, 96, 8}});
    struct Case {
        const char* what;
        void (*combine)(DamageRegion&, const DamageRegion&);
        bool (*expect)(bool, bool);
    };
    const Case cases[] = {
        {"intersected", [](DamageRegion& r, const DamageRegion& o) { r.intersect(o); },
         [](bool x, bool y) { return x && y; }},
        {"subtracted", [](DamageRegion& r, const DamageRegion& o) { r.subtract(o); },
         [](bool x, bool y) { return x && !y; }},
        {"united", [](DamageRegion& r, const DamageRegion& o) { r.unite(o); }, [](bool x, bool y) { return x || y; }},
    };
    const std::vector<bool> inA = covered(a), inB = covered(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageRegion result = a;
        c.combine(result, b);
        const std::vector<bool> got = covered(result);
        for (int i = 0; i < kWidth * kHeight; ++i)
            ASSERT_EQ(got[i], c.expect(inA[i], inB[i])) << i % kWidth << "," << i / kWidth;
    }
}

}  // namespace
}  // namespace survexa::render
