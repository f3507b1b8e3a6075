// The foot screws and the levelling routine on a small scene of their own: a bubble, three
// screws, a telescope and the two hints, driven by a scripted finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "handling/levelling.h"
#include "platform/engine.h"

namespace survexa {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class LevellingFixture : public ::testing::Test {
protected:
    // Builds the scene with the bubble at `bubbleStart` and lets `attach` add behaviours.
    void build(Vec3 bubbleStart, const std::function<void(Object& host)>& attach) {
        engine.registerScene("Levelling", [=, this](Scene& scene) {
            bubble = &scene.create("Bubble");
            bubble->transform.localPosition = bubbleStart;
            screwA = &scene.create("ScrewA");
            screwB = &scene.create("ScrewB");
            screwT = &scene.create("ScrewT");
            telescope = &scene.create("Telescope");
            bottom = &scene.create("leftRightBottom");
            bottom->setActive(false);
            top = &scene.create("leftRightTop");
            top->setActive(false);
            host = &scene.create("Host");
            attach(*host);
        });
        engine.setFrameTime(kDt);
        engine.loadSceneNow("Levelling");
    }

    template <class T>
    T& withScrews(Object& o) {
        auto& b = o.add<T>();
        if constexpr (requires { b.ScrewA; }) {
            b.ScrewA = screwA;
            b.ScrewB = screwB;
        }
        if constexpr (requires { b.ScrewT; }) b.ScrewT = screwT;
        b.Bubble = bubble;
        return b;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // A finger down in one frame, then resting (or moving by `delta` a frame) for `n` frames.
    void fingerDown() {
        engine.input().pointerDown(finger);
        engine.frame();
    }
    void move(Vec2 delta, int n) {
        for (int i = 0; i < n; ++i) {
            finger += delta;
            engine.input().pointerMove(finger);
            engine.frame();
        }
    }
    void fingerUp() {
        engine.input().pointerUp(finger);
        engine.frame();
    }

    // The signed angle of a turn about the local z axis.
    static float zAngle(const Object* o) {
        const Quat& q = o->transform.localRotation;
        return glm::degrees(2.0f * std::atan2(q.z, q.w));
    }
    float y() const { return bubble->transform.localPosition.y; }

    Engine engine;
    Vec2 finger{400, 300};
    Object* bubble = nullptr;
    Object* screwA = nullptr;
    Object* screwB = nullptr;
    Object* screwT = nullptr;
    Object* telescope = nullptr;
    Object* bottom = nullptr;
    Object* top = nullptr;
    Object* host = nullptr;
};

// ---- the two foot screws ----

struct TwoScrewCase {
    const char* name;
    float startY;
    float dx;           // finger movement a frame after it went down; 0 rests
    int frames;         // frames of that movement
    float lowY, highY;  // where the bubble ends, both included
    int steps;          // bubble steps towards level, less the steps away from it
};
void PrintTo(const TwoScrewCase& c, std::ostream* os) { *os << c.name; }

class TwoScrews : public LevellingFixture, public ::testing::WithParamInterface<TwoScrewCase> {};

TEST_P(TwoScrews, MoveTheBubbleInTheFirstStageOnly) {
    const TwoScrewCase& c = GetParam();
    build({10, c.startY, 0}, [&](Object& o) { withScrews<yTiltTS>(o); });
    EXPECT_EQ(engine.screen().orientation(), Orientation::LandscapeLeft);
    fingerDown();  // the press frame counts as a resting finger
    move({c.dx, 0}, c.frames);
    EXPECT_GE(y(), c.lowY);
    EXPECT_LE(y(), c.highY);
    EXPECT_NEAR(bubble->transform.localPosition.x, 10 - 0.35f * c.steps, 1e-3);
    // The screws turned in opposite senses at 40 degrees a second, one frame per step.
    const float turned = 40 * kDt * c.steps;
    EXPECT_NEAR(zAngle(screwA), turned, 1e-2);
    EXPECT_NEAR(zAngle(screwB), -turned, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Levelling, TwoScrews,
                         ::testing::Values(
                             // Resting from -20: 23 steps of 0.625 end at -5.625, and the stage is over.
                             TwoScrewCase{"RestingFingerLevels", -20, 0, 60, -5.625f, -5.625f, 23},
                             // Moving left levels too.
                             TwoScrewCase{"LeftwardLevels", -20, -4, 60, -5.625f, -5.625f, 23},
                             // Exactly one pixel to the right does nothing; the press frame still steps once.
                             TwoScrewCase{"OnePixelDoesNothing", -20, 1, 30, -19.375f, -19.375f, 1},
                             // Rightward from -90: the limit is tested before the step, so the bubble ends below -96
                             // but never below -96.625. (The press frame first moves it to -89.375.)
                             TwoScrewCase{"RightwardStopsAtTheLimit", -90, 5, 60, -96.625f, -96.0001f, -10},
                             // Between the stages nothing moves.
                             TwoScrewCase{"LevelZoneIsLeftAlone", -6, 0, 30, -6, -6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevellingFixture, NothingMovesWithoutAFinger) {
    build({0, -50, 0}, [&](Object& o) { withScrews<yTiltTS>(o); });
    frames(30);
    EXPECT_EQ(y(), -50);
    EXPECT_EQ(zAngle(screwA), 0);
}

// ---- the third foot screw ----

TEST_F(LevellingFixture, ThirdScrewLevelsAndIsBoundedAwayFromLevel) {
    build({6, 126, 0}, [&](Object& o) { withScrews<xTiltTS>(o); });
    fingerDown();
    move({0, 0}, 500);
    // The last step starts above -5, so the bubble ends just above -5.35, below the level -4.
    EXPECT_LE(y(), -5.0f);
    EXPECT_GT(y(), -5.35f);
    EXPECT_EQ(bubble->transform.localPosition.x, 6);
    const float atRest = y();
    move({0, 0}, 10);
    EXPECT_EQ(y(), atRest);
    fingerUp();

    // Rightward from 120: rises until above 128, then nothing moves, the screw neither.
    bubble->transform.localPosition.y = 120;
    fingerDown();  // one resting step down first
    move({6, 0}, 60);
    EXPECT_GT(y(), 128.0f);
    EXPECT_LE(y(), 128.35f);
    const float screw = zAngle(screwT);
    move({6, 0}, 10);
    EXPECT_GT(y(), 128.0f);
    EXPECT_LE(y(), 128.35f);
    EXPECT_EQ(zAngle(screwT), screw);
}

TEST_F(LevellingFixture, SingleStageScrewsHaveNoBounds) {
    build({0, -95, 0}, [&](Object& o) { withScrews<TiltScriptTS>(o); });
    fingerDown();
    move({5, 0}, 40);
    EXPECT_NEAR(y(), -95 + 0.625f - 40 * 0.625f, 1e-3);
    move({0, 0}, 200);
    EXPECT_NEAR(y(), -95 + 0.625f - 40 * 0.625f + 200 * 0.625f, 1e-2);
    EXPECT_GT(y(), 0.0f);
}

// ---- the levelling routine ----

// Records the bubble's height after the screws' step of every frame, before the routine runs.
class UpdateProbe : public Behaviour {
public:
    std::function<void()> onFrame;

protected:
    void onUpdate() override { onFrame(); }
};

class LevellingRoutine : public LevellingFixture {
protected:
    void buildLevelling(Vec3 bubbleStart) {
        build(bubbleStart, [&](Object& o) {
            withScrews<yTiltTS>(o);
            withScrews<xTiltTS>(o);
            o.add<UpdateProbe>().onFrame = [this] { heights.push_back(y()); };
            controller = &o.add<TiltControllerTS>();
            controller->leftRightBottom = bottom;
            controller->leftRightTop = top;
            controller->bubble = bubble;
            controller->telescope = telescope;
        });
    }
    TiltControllerTS* controller = nullptr;
    std::vector<float> heights;
};

TEST_F(LevellingRoutine, TwoStagesAndTheTurnBetween) {
    buildLevelling({20, -30, 0});
    // The routine started with the scene: the telescope lies across, the first hint is shown.
    EXPECT_NEAR(zAngle(telescope), 90, 1e-3);
    frames(1);
    EXPECT_TRUE(bottom->activeSelf());
    EXPECT_FALSE(top->activeSelf());

    // A resting finger until the first stage is over; the turn starts in that same frame.
    fingerDown();
    while (heights.back() < -6 && heights.size() < 200) move({0, 0}, 1);
    fingerUp();
    auto levelled = std::find_if(heights.begin(), heights.end(), [](float h) { return h >= -6; });
    ASSERT_NE(levelled, heights.end());
    EXPECT_LT(*levelled, -5.375f);

    // The turn: 3 seconds of frame time bring the bubble close to (6, 126, 0) and the telescope
    // back, the first hint still shown until the turn is over.
    frames(175);
    EXPECT_TRUE(bottom->activeSelf());
    EXPECT_FALSE(top->activeSelf());
    frames(5);
    const Vec3 p = bubble->transform.localPosition;
    EXPECT_NEAR(p.x, 6, 0.5);
    EXPECT_NEAR(p.y, 126, 1.5);
    EXPECT_EQ(p.z, 0);
    EXPECT_NEAR(zAngle(telescope), 0, 1.0);
    EXPECT_FALSE(bottom->activeSelf());
    EXPECT_TRUE(top->activeSelf());
    EXPECT_EQ(controller->runningRoutines(), 1);

    // The third screw: levelled at -4 or less, the routine ends with the hint hidden.
    fingerDown();
    move({0, 0}, 400);
    fingerUp();
    EXPECT_LE(y(), -4.0f);
    EXPECT_FALSE(top->activeSelf());
    EXPECT_EQ(controller->runningRoutines(), 0);
}

TEST_F(LevellingRoutine, TouchesDoNotDisturbTheTurn) {
    buildLevelling({0, -6, 0});
    // Already levelled in the first stage: the turn starts at once, the first hint never shows.
    frames(1);
    EXPECT_FALSE(bottom->activeSelf());
    // The turn began with the scene; after frame k it stands at k/180 of its way (62 frames here),
    // whatever the third screw did in the frame's updates.
    fingerDown();
    move({0, 0}, 60);
    const float fraction = 62.0f / 180;
    EXPECT_NEAR(bubble->transform.localPosition.x, 6 * fraction, 1e-3);
    EXPECT_NEAR(y(), -6 + 132 * fraction, 1e-3);
}

}  // namespace
}  // namespace survexa
