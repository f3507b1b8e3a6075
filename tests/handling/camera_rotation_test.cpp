// Camera follow and the idle rotations, on small fixture scenes.
#include <gtest/gtest.h>

#include <string>

#include "handling/camera_controller.h"
#include "handling/idle_rotation.h"
#include "platform/engine.h"

namespace survexa {
namespace {

// Moves (or turns) its object by a fixed step every frame.
class Mover : public Behaviour {
public:
    Vec3 step{0.0f};
    float turn = 0.0f;

protected:
    // The step is added in the parent's space. Under the holder turned by 30 degrees, a step along
    // local x therefore moves the target along a slanted line in the world.
    void onUpdate() override {
        object().transform.localPosition += step;
        object().transform.rotateLocal(kAxisY, turn);
    }
};

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(CameraFollow, KeepsTheStartOffsetInWorldCoordinatesAndNeverTurns) {
    struct Case {
        const char* name;
        Vec3 step;
        float turn;
    } cases[] = {
        {"moves", {0.1f, 0.02f, -0.05f}, 0}, {"turns only", {0, 0, 0}, 7}, {"moves and turns", {0, 0.1f, 0}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Mover* mover = nullptr;
        Object* camera = nullptr;
        // The builder captures by reference and fills `mover` and `camera` when the scene loads,
        // so both are null until loadSceneNow returns.
        engine.registerScene("T", [&](Scene& scene) {
            // The target sits inside a moved and turned parent: the offset is taken in world space.
            Object& holder = scene.create("Holder");
            holder.transform.localPosition = {1, 2, 3};
            holder.transform.localRotation = angleAxis(30, kAxisY);
            Object& target = holder.addChild("Target");
            mover = &target.add<Mover>();
            mover->step = c.step;
            mover->turn = c.turn;
            camera = &scene.create("Camera");
            camera->transform.localPosition = {-4, 5, 0.5f};
            camera->transform.localRotation = angleAxis(-20, kAxisX);
            camera->add<CameraCOntrollerTS>().target = &target.transform;
        });
        engine.loadSceneNow("T");
        Transform& target = mover->object().transform;
        // Taken after loading and before the first frame, so it is the start offset that both the
        // camera's position and its Gap are held to after 20 frames.
        const Vec3 gap = target.worldPosition() - camera->transform.worldPosition();
        const Quat rotation = camera->transform.localRotation;
        for (int i = 0; i < 20; ++i) engine.frame();
        expectNear(target.worldPosition() - camera->transform.worldPosition(), gap);
        expectNear(camera->get<CameraCOntrollerTS>()->Gap, gap);
        // Compared exactly, without a tolerance: the camera's rotation must not be written with
        // even a slightly different value.
        EXPECT_EQ(camera->transform.localRotation, rotation);
        // A target that turns on the spot keeps its world position, so the camera must still be
        // where the scene put it and not orbit with the target.
        if (c.step == Vec3(0.0f)) expectNear(camera->transform.worldPosition(), Vec3(-4, 5, 0.5f));
    }
}

// The angle, in degrees, by which `q` turns about the y axis (negative: clockwise seen from above).
float yawOf(const Quat& q) {
    // A turn by angle a about y takes the x axis to (cos a, 0, -sin a), so atan2(-z, x) gives a
    // back. For 90 degrees the axis lands on (0, 0, -1) and atan2(1, 0) is 90. The result lies
    // within a half turn either way, so expected turns must stay below 180 degrees.
    Vec3 x = q * kAxisX;
    return glm::degrees(std::atan2(-x.z, x.x));
}

enum class Kind { Rotate, Autolevel, Intro };

struct Rotation {
    const char* name;
    Kind kind;
    float speed;  // kDefault: the behaviour's own value
    float dt;
    int frames;
    // Has the opposite sign to the speed: 20 degrees a second over 10 frames of 0.1 s is expected
    // as -20.
    float degrees;  // expected turn of the model
};
void PrintTo(const Rotation& c, std::ostream* os) { *os << c.name; }

// A marker outside the speeds in use. It is compared with != and never computed with, so the exact
// float comparison holds.
constexpr float kDefault = -1e9f;

class IdleRotation : public ::testing::TestWithParam<Rotation> {};

TEST_P(IdleRotation, TurnsTheModelAboutItsLocalVerticalByRateTimesFrameTime) {
    const Rotation& r = GetParam();
    Engine engine;
    engine.setFrameTime(r.dt);
    Object* model = nullptr;
    Object* carrier = nullptr;
    engine.registerScene("T", [&](Scene& scene) {
        model = &scene.create("Model");
        // Tilted: the turn is about the model's own axis, not the world's.
        model->transform.localRotation = angleAxis(25, kAxisX);
        carrier = model;
        switch (r.kind) {
            case Kind::Rotate: {
                auto& b = model->add<RotateTSTS>();
                // The built-in speed is checked before a case may replace it, so each Rotate case
                // also pins the default.
                EXPECT_EQ(b.speed, 20.0f);
                if (r.speed != kDefault) b.speed = r.speed;
                break;
            }
            // The case's speed is not applied here. The expected -30 after 15 frames of 0.1 s
            // corresponds to 20 degrees a second.
            case Kind::Autolevel: model->add<AutolevelrotateTS>(); break;
            case Kind::Intro: {
                // This behaviour sits on an object of its own and turns another one through
                // TotalStation. Keeping the two apart lets the test check that the carrier itself
                // stays still.
                carrier = &scene.create("Intro");
                auto& b = carrier->add<IntroAnimationScriptTS>();
                EXPECT_EQ(b.speed, 40.0f);
                b.TotalStation = model;
                if (r.speed != kDefault) b.speed = r.speed;
                break;
            }
        }
    });
    engine.loadSceneNow("T");
    const Quat start = model->transform.localRotation;
    for (int i = 0; i < r.frames; ++i) engine.frame();
    // A turn about the model's own axis is multiplied on the right, so now = start * turn and the
    // inverse of start leaves just the turn. Had the model turned about the world's vertical, the
    // 25 degree tilt would remain mixed into the result.
    const Quat turned = glm::inverse(start) * model->transform.localRotation;
    EXPECT_NEAR(yawOf(turned), r.degrees, 1e-2f);
    if (carrier != model) {
        // The carrier was created without a rotation, so it must still hold the identity.
        EXPECT_EQ(carrier->transform.localRotation, Quat(1, 0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleRotation,
                         ::testing::Values(Rotation{"RotateDefault", Kind::Rotate, kDefault, 0.1f, 10, -20},
                                           Rotation{"RotateSceneSpeed", Kind::Rotate, 45, 0.05f, 20, -45},
                                           Rotation{"RotateStopped", Kind::Rotate, 0, 0.1f, 10, 0},
                                           Rotation{"RotateNegativeTurnsBack", Kind::Rotate, -30, 0.1f, 10, 30},
                                           Rotation{"RotateFrameRateIndependent", Kind::Rotate, kDefault, 0.025f, 40,
                                                    -20},
                                           Rotation{"Autolevel", Kind::Autolevel, kDefault, 0.1f, 15, -30},
                                           Rotation{"IntroDefault", Kind::Intro, kDefault, 0.1f, 10, -40},
                                           Rotation{"IntroStopped", Kind::Intro, 0, 0.1f, 10, 0},
                                           Rotation{"IntroNegative", Kind::Intro, -10, 0.1f, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace survexa
