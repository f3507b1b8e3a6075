// The focus knob, the crosshair knob and the motion screws, each in a small scene of its own,
// driven by the touch list as the engine builds it from pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "handling/crosshair_fader.h"
#include "handling/focus_script.h"
#include "handling/rotate_something.h"
#include "platform/engine.h"

namespace survexa {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// What the finger does in Bench::act: None runs one frame without a touch, Moves a press frame and
// a moving frame, Rests a press frame and a still one.
enum class Finger { None, Moves, Rests };

// A scene with the screws, the staff, the blurring object and the crosshair material; the
// three behaviours are attached by the tests that need them.
struct Bench {
    // The scene builder registered below captures `this`, so a Bench has to stay where it was
    // constructed and must not be copied or moved.
    Engine engine;
    Object* focusScrew = nullptr;
    Object* pitchScrew = nullptr;
    Object* hScrew = nullptr;
    Object* vScrew = nullptr;
    Object* telescope = nullptr;
    Object* staff = nullptr;
    Object* cube = nullptr;
    Object* mainButton = nullptr;
    Material* crosshair = nullptr;
    Vec2 finger{300, 300};

    // `setup` runs inside loadSceneNow, once the objects and the material exist, so it can wire
    // them into behaviours and set their start values. When the constructor returns, the scene is
    // loaded but no frame has run yet.
    explicit Bench(std::function<void(Bench&, Object&)> setup) {
        engine.setFrameTime(kDt);
        engine.registerScene("Bench", [this, setup](Scene& s) {
            focusScrew = &s.create("FocusScrew");
            pitchScrew = &s.create("PitchScrew");
            hScrew = &s.create("HorizontalTS");
            vScrew = &s.create("VerticalTS");
            telescope = &s.create("telescope");
            staff = &s.create("TSstaff");
            cube = &s.create("BlurCube");
            mainButton = &s.create("MainBtn");
            // Starts hidden, so that a visible button after some frames shows that a behaviour
            // switched it on.
            mainButton->setActive(false);
            crosshair = &s.material("CrossHair");
            crosshair->color = {0.1f, 0.2f, 0.3f, 0.0f};
            setup(*this, s.create("Handling"));
        });
        engine.loadSceneNow("Bench");
    }

    // The press takes a frame of its own in which the finger has not moved. The tests count on
    // that frame changing nothing, so steps are counted from the first move.
    void press() {
        engine.input().pointerDown(finger);
        engine.frame();
    }
    // `delta` is the movement per frame, not in total. The finger keeps its position between
    // calls, so consecutive calls continue one drag.
    void move(Vec2 delta, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            finger += delta;
            engine.input().pointerMove(finger);
            engine.frame();
        }
    }
    // One frame with the finger as the case wants it, after a press if it touches at all.
    void act(Finger how, Vec2 delta) {
        if (how != Finger::None) press();
        // The else belongs to this test alone, so both None and Rests get a frame without
        // movement.
        if (how == Finger::Moves) move(delta);
        else engine.frame();
    }
};

// Signed turn of an object about one of its own axes, in degrees.
float turned(const Object& o, const Vec3& axis) {
    // The quaternion gives an unsigned angle and an axis that may point either way. The dot
    // product with `axis` supplies just the sign; it does not scale the angle.
    const Quat& q = o.transform.localRotation;
    float angle = glm::degrees(glm::angle(q));
    // Near the identity the axis has no meaningful direction, so the sign would be arbitrary. The
    // smallest turn expected here, 10 degrees a second for one frame, is about 0.167 degrees and
    // far above this limit.
    if (angle < 1e-4f) return 0.0f;
    return glm::dot(glm::axis(q), axis) >= 0 ? angle : -angle;
}

void withFocus(Bench& b, Object& h) {
    auto& f = h.add<FocusScriptTS>();
    f.FocusScrew = b.focusScrew;
    f.BlurCube = b.cube;
    f.ReadingStaff = b.staff;
}

// ---- focus ----

struct FocusCase {
    const char* name;
    float startX;
    Finger finger;
    Vec2 delta;
    float expectX;
    // One unit is the turn of a single frame: 40 / 60, about 0.667 degrees.
    float expectTurn;    // in units of 40 degrees a second
    const char* logged;  // nullptr: nothing logged
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

// The split lies at a dx of 1, not 0: -6 and 0 count as left, 6 as right, and exactly 1 as
// neither. A step is one unit of x however far the finger went. Rightward from 0 the knob turns
// but x stays, while from -3 it goes on to -4.
const FocusCase kFocusCases[] = {
    {"LeftMovesTheBlurAway", 0, Finger::Moves, {-6, 0}, 1, 1, "1"},
    {"UpwardOnlyCountsAsLeft", 5, Finger::Moves, {0, 8}, 6, 1, "6"},
    {"RightAtZeroOnlyTurnsTheKnob", 0, Finger::Moves, {6, 0}, 0, -1, nullptr},
    {"RightBehindTheStartBringsTheBlurBack", -3, Finger::Moves, {6, 0}, -4, -1, "-4"},
    {"DxOfExactlyOneDoesNothing", 4, Finger::Moves, {1, 3}, 4, 0, nullptr},
    {"InFocusNothingActs", 31, Finger::Moves, {-6, 0}, 31, 0, nullptr},
    {"ARestingFingerDoesNothing", 4, Finger::Rests, {0, 0}, 4, 0, nullptr},
    {"NoTouchDoesNothing", 4, Finger::None, {0, 0}, 4, 0, nullptr},
};

class FocusStep : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusStep, MovesTheBlurAndTurnsTheKnob) {
    const FocusCase& c = GetParam();
    Bench b(withFocus);
    b.cube->transform.localPosition.x = c.startX;
    // Drops whatever was logged while the scene loaded, so the later comparison sees the lines of
    // the acted frames alone.
    b.engine.log().takeRecent();
    b.act(c.finger, c.delta);
    EXPECT_FLOAT_EQ(b.cube->transform.localPosition.x, c.expectX);
    EXPECT_NEAR(turned(*b.focusScrew, kAxisZ), c.expectTurn * 40.0f * kDt, 1e-3f);
    std::vector<std::string> log = b.engine.log().takeRecent();
    if (c.logged) EXPECT_EQ(log, std::vector<std::string>{c.logged});
    else EXPECT_TRUE(log.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusStep, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The press frame adds nothing, so 30 moves bring x from 0 to 30, one short of the threshold, and
// the next reaches 31. The five further moves must leave it there.
TEST(FocusStep, ThirtyOneLeftwardFramesBringTheViewIntoFocusAndStop) {
    Bench b(withFocus);
    b.press();
    b.move({-4, 0}, 30);
    EXPECT_FALSE(inFocus(*b.cube));
    b.move({-4, 0});
    EXPECT_TRUE(inFocus(*b.cube));
    b.move({-4, 0}, 5);
    EXPECT_FLOAT_EQ(b.cube->transform.localPosition.x, 31.0f);
}

// ---- crosshair ----

// The cube and the material as the scene supplies them when it starts.
std::function<void(Bench&, Object&)> withFader(float cubeX, float alpha) {
    return [=](Bench& b, Object& h) {
        b.cube->transform.localPosition.x = cubeX;
        b.crosshair->color.a = alpha;
        auto& f = h.add<CrossHairFaderTS>();
        f.Material = b.crosshair;
        f.BlurCube = b.cube;
        f.Button = b.mainButton;
        f.PitchingScrew = b.pitchScrew;
    };
}

struct FaderCase {
    const char* name;
    float cubeX;
    float startAlpha;
    Finger finger;
    Vec2 delta;
    float expectAlpha;
    float expectTurn;  // in units of 40 degrees a second
};
void PrintTo(const FaderCase& c, std::ostream* os) { *os << c.name; }

// A step changes alpha by 0.02, with dx split at 1 as for the focus knob. The cube at 30 blocks
// the fader and at 31 frees it; an alpha of 1 stops it. There is no lower stop: from 0 a rightward
// move expects -0.02.
const FaderCase kFaderCases[] = {
    {"LeftFadesIn", 31, 0.5f, Finger::Moves, {-5, 0}, 0.52f, 1},
    {"DownOnlyCountsAsLeft", 40, 0.5f, Finger::Moves, {0, -5}, 0.52f, 1},
    {"RightFadesOutBelowZero", 31, 0.0f, Finger::Moves, {5, 0}, -0.02f, -1},
    {"NotInFocusNothingActs", 30, 0.5f, Finger::Moves, {-5, 0}, 0.5f, 0},
    {"SharpNothingActs", 31, 1.0f, Finger::Moves, {-5, 0}, 1.0f, 0},
    {"DxOfExactlyOneDoesNothing", 31, 0.5f, Finger::Moves, {1, 0}, 0.5f, 0},
    {"ARestingFingerDoesNothing", 31, 0.5f, Finger::Rests, {0, 0}, 0.5f, 0},
};

class FaderStep : public ::testing::TestWithParam<FaderCase> {};

TEST_P(FaderStep, FadesTheCrosshairAndTurnsTheKnob) {
    const FaderCase& c = GetParam();
    Bench b(withFader(c.cubeX, c.startAlpha));
    b.act(c.finger, c.delta);
    EXPECT_FLOAT_EQ(b.crosshair->color.a, c.expectAlpha);
    EXPECT_NEAR(turned(*b.pitchScrew, kAxisY), c.expectTurn * 40.0f * kDt, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaderStep, ::testing::ValuesIn(kFaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaderStep, FiftyOneLeftwardFramesFromZeroMakeTheCrosshairSharp) {
    // Fifty steps of 0.02 in single precision sum to just below 1.
    Bench b(withFader(31, 0.0f));
    b.press();
    b.move({-3, 0}, 50);
    EXPECT_LT(b.crosshair->color.a, 1.0f);
    EXPECT_FALSE(crosshairSharp(*b.crosshair));
    b.move({-3, 0});
    EXPECT_TRUE(crosshairSharp(*b.crosshair));
    // The 51st step overshoots to just under 1.02. From then on nothing may write alpha, so the
    // value is compared exactly and not against 1.
    const float sharp = b.crosshair->color.a;
    b.move({-3, 0}, 3);
    EXPECT_EQ(b.crosshair->color.a, sharp);
}

TEST(FaderStep, WritesTheStartColourBackWithTheNewAlpha) {
    Bench b(withFader(31, 0.0f));
    b.crosshair->color.r = 0.9f;  // changed after the scene started
    b.press();
    b.move({1, 0});  // dx exactly 1: the material is not written
    EXPECT_FLOAT_EQ(b.crosshair->color.r, 0.9f);
    b.move({-3, 0});
    // Exact equality works because the first step adds 0.02 to an alpha of exactly 0, so no
    // rounding builds up.
    EXPECT_EQ(b.crosshair->color, (Color{0.1f, 0.2f, 0.3f, 0.02f}));
}

// ---- motion screws ----

std::function<void(Bench&, Object&)> withSight(float alpha, float z, float y) {
    return [=](Bench& b, Object& h) {
        b.crosshair->color.a = alpha;
        b.staff->transform.localPosition = {20, y, z};
        auto& r = h.add<RotateSomethingTS>();
        r.screw = b.hScrew;
        r.Vscrew = b.vScrew;
        r.TSstaff = b.staff;
        r.BlurCube = b.cube;
        r.Material = b.crosshair;
        r.Telescope = b.telescope;
        r.MainButton = b.mainButton;
    };
}

struct SightCase {
    const char* name;
    float alpha, z, y;
    Finger finger;
    Vec2 delta;
    float expectZ, expectY;
    // One unit is a single frame's turn: 20 / 60, about 0.333 degrees, for the screws and 10 / 60,
    // about 0.167, for the telescope.
    float hTurn, vTurn, scopeTurn;  // in units of 20, 20 and 10 degrees a second
    bool buttonShown;
};
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }

// The staff moves 0.01 a frame on one axis at a time. While z is outside -2.41 to -2.35, dx
// decides and dy is ignored; once z is inside, dy decides for y, whose window is -52.96 to -52.91.
// Each is split at 1, so a sideways drag with dy 0 lowers y. The telescope turns against the
// vertical screw at half its rate. With both inside, a moving finger shows the button, but a
// resting one does not.
const SightCase kSightCases[] = {
    {"LeftRaisesZ", 1, -3.0f, -52.5f, Finger::Moves, {-5, 0}, -2.99f, -52.5f, -1, 0, 0, false},
    {"UpOnlyCountsAsLeft", 1, -3.0f, -52.5f, Finger::Moves, {0, 5}, -2.99f, -52.5f, -1, 0, 0, false},
    {"RightLowersZ", 1, -3.0f, -52.5f, Finger::Moves, {5, 0}, -3.01f, -52.5f, 1, 0, 0, false},
    {"DxOfExactlyOneDoesNothing", 1, -3.0f, -52.5f, Finger::Moves, {1, -5}, -3.0f, -52.5f, 0, 0, 0, false},
    {"LowerHorizontalBoundIsOutside", 1, -2.41f, -52.5f, Finger::Moves, {-5, 0}, -2.40f, -52.5f, -1, 0, 0, false},
    {"UpperHorizontalBoundIsOutside", 1, -2.35f, -52.5f, Finger::Moves, {5, 0}, -2.36f, -52.5f, 1, 0, 0, false},
    {"InsideHorizontallyDownLowersY", 1, -2.38f, -52.5f, Finger::Moves, {0, -5}, -2.38f, -52.51f, 0, -1, 1, false},
    {"SidewaysOnlyCountsAsDown", 1, -2.38f, -52.5f, Finger::Moves, {-5, 0}, -2.38f, -52.51f, 0, -1, 1, false},
    {"UpRaisesY", 1, -2.38f, -53.0f, Finger::Moves, {0, 5}, -2.38f, -52.99f, 0, 1, -1, false},
    {"DyOfExactlyOneDoesNothing", 1, -2.38f, -53.0f, Finger::Moves, {4, 1}, -2.38f, -53.0f, 0, 0, 0, false},
    {"LowerVerticalBoundIsOutside", 1, -2.38f, -52.96f, Finger::Moves, {0, 5}, -2.38f, -52.95f, 0, 1, -1, false},
    {"UpperVerticalBoundIsOutside", 1, -2.38f, -52.91f, Finger::Moves, {0, -5}, -2.38f, -52.92f, 0, -1, 1, false},
    {"CentredShowsTheMainButtonAndMovesNothing",
     1,
     -2.38f,
     -52.935f,
     Finger::Moves,
     {0, -5},
     -2.38f,
     -52.935f,
     0,
     0,
     0,
     true},
    {"CrosshairNotSharpNothingMoves", 0.98f, -3.0f, -52.5f, Finger::Moves, {-5, 0}, -3.0f, -52.5f, 0, 0, 0, false},
    {"ARestingFingerDoesNothing", 1, -2.38f, -52.935f, Finger::Rests, {0, 0}, -2.38f, -52.935f, 0, 0, 0, false},
    {"NoTouchDoesNothing", 1, -3.0f, -52.5f, Finger::None, {0, 0}, -3.0f, -52.5f, 0, 0, 0, false},
};

class SightStep : public ::testing::TestWithParam<SightCase> {};

TEST_P(SightStep, MovesTheStaffAndTurnsTheScrews) {
    const SightCase& c = GetParam();
    Bench b(withSight(c.alpha, c.z, c.y));
    b.act(c.finger, c.delta);
    const Vec3& p = b.staff->transform.localPosition;
    EXPECT_NEAR(p.z, c.expectZ, 1e-5f);
    // Looser than for z because floats near 52 are about 4e-6 apart, against 2.4e-7 near 2.4. Both
    // tolerances are far below the 0.01 step, so a missing step still fails.
    EXPECT_NEAR(p.y, c.expectY, 1e-4f);
    EXPECT_NEAR(turned(*b.hScrew, kAxisX), c.hTurn * 20.0f * kDt, 1e-3f);
    EXPECT_NEAR(turned(*b.vScrew, kAxisX), c.vTurn * 20.0f * kDt, 1e-3f);
    EXPECT_NEAR(turned(*b.telescope, kAxisZ), c.scopeTurn * 10.0f * kDt, 1e-3f);
    EXPECT_EQ(b.mainButton->activeSelf(), c.buttonShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SightStep, ::testing::ValuesIn(kSightCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same diagonal drag serves both stages. From -3.0, 59 steps bring z to the bound at -2.41,
// still outside, and the 60th to -2.40. Then y goes from -52.5 to its bound at -52.91 in 41 steps
// and inside with the 42nd.
TEST(SightStep, SettlesTheHorizontalWindowFirstThenTheVertical) {
    Bench b(withSight(1, -3.0f, -52.5f));
    b.press();
    b.move({-5, -5}, 59);
    EXPECT_FALSE(horizontallyCentred(*b.staff));
    b.move({-5, -5});
    EXPECT_TRUE(horizontallyCentred(*b.staff));
    // The frame that brought z inside must not have moved y as well: one frame serves one axis.
    EXPECT_FLOAT_EQ(b.staff->transform.localPosition.y, -52.5f);
    b.move({-5, -5}, 41);
    EXPECT_FALSE(verticallyCentred(*b.staff));
    EXPECT_FALSE(b.mainButton->activeSelf());
    b.move({-5, -5});
    EXPECT_TRUE(verticallyCentred(*b.staff));
    EXPECT_TRUE(horizontallyCentred(*b.staff));
    // The button needs one more moving frame, since the frame that brought y inside still counted
    // as a step.
    b.move({-5, -5});
    EXPECT_TRUE(b.mainButton->activeSelf());
}

// The frame time is changed after loading and must apply to the next frames: 20 degrees a second
// over 0.05 s is 1 degree, while the staff still moves its fixed 0.01.
TEST(SightStep, ScrewTurnsFollowTheFrameTime) {
    Bench b(withSight(1, -3.0f, -52.5f));
    b.engine.setFrameTime(0.05f);
    b.press();
    b.move({-5, 0});
    EXPECT_NEAR(turned(*b.hScrew, kAxisX), -20.0f * 0.05f, 1e-3f);
    EXPECT_NEAR(b.staff->transform.localPosition.z, -2.99f, 1e-5f);  // the staff's step does not
}

// ---- the conditions the walkthrough shares ----

struct WindowCase {
    float value;
    bool horizontal;  // z window, else y window
    bool inside;
};

TEST(SightingConditions, WindowsAreOpenAndTheirBoundsOutside) {
    // Each window is probed on its bounds, just within them, in the middle and well outside. The
    // bounds are float literals, so a value such as -2.41f tests the comparison itself and not a
    // rounding difference.
    const WindowCase cases[] = {
        {-2.41f, true, false},   {-2.4099f, true, true},  {-2.38f, true, true},    {-2.3501f, true, true},
        {-2.35f, true, false},   {-3.0f, true, false},    {-2.0f, true, false},    {-52.96f, false, false},
        {-52.959f, false, true}, {-52.935f, false, true}, {-52.911f, false, true}, {-52.91f, false, false},
        {-52.5f, false, false},  {-53.5f, false, false},
    };
    for (const WindowCase& c : cases) {
        // A bare object without a scene is enough, as the conditions read its transform. A new one
        // for each case leaves the other coordinate at its initial value. The conditional below
        // yields a reference to the chosen coordinate, so the assignment writes into the
        // transform.
        Object staff("TSstaff", nullptr);
        (c.horizontal ? staff.transform.localPosition.z : staff.transform.localPosition.y) = c.value;
        bool inside = c.horizontal ? horizontallyCentred(staff) : verticallyCentred(staff);
        EXPECT_EQ(inside, c.inside) << (c.horizontal ? "z " : "y ") << c.value;
    }
}

TEST(SightingConditions, FocusAndSharpnessStartAtTheirThresholds) {
    Object cube("BlurCube", nullptr);
    Material m;
    // The threshold itself counts as in focus, and there is no upper limit: 45 passes as well as
    // 31.
    const std::pair<float, bool> focus[] = {{30.999f, false}, {31.0f, true}, {45.0f, true}, {-2.0f, false}};
    for (auto [x, expected] : focus) {
        cube.transform.localPosition.x = x;
        EXPECT_EQ(inFocus(cube), expected) << x;
    }
    // Alpha can overshoot 1 in the last fading step, so values above it, such as 1.02, must count
    // as sharp too.
    const std::pair<float, bool> sharp[] = {{0.99f, false}, {1.0f, true}, {1.02f, true}, {-0.5f, false}};
    for (auto [a, expected] : sharp) {
        m.color.a = a;
        EXPECT_EQ(crosshairSharp(m), expected) << a;
    }
}

}  // namespace
}  // namespace survexa
