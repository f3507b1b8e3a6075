// Animators: clips tween their targets and give a property back once its track has ended.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/engine.h"

namespace survexa {
namespace {

struct Clip : ::testing::Test {
    Engine engine;
    Object* walker = nullptr;
    Object* marker = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        engine.registerScene("A", [this](Scene& scene) {
            walker = &scene.create("Walker");
            marker = &scene.create("Marker");
            animator = &walker->add<Animator>();
            AnimationTrack walk{.target = walker, .to = {10, 0, 0}, .duration = 1.0f};
            AnimationTrack jump{.target = marker, .to = {0, 5, 0}, .duration = 0.0f};
            animator->onTrigger("Go", AnimationClip{"Go", {walk, jump}});
        });
        engine.loadSceneNow("A");
        engine.setFrameTime(0.1f);
    }
};

TEST_F(Clip, AnEndedTrackLeavesItsPropertyWhileTheClipPlaysOn) {
    animator->setTrigger("Go");
    EXPECT_EQ(marker->transform.localPosition, Vec3(0, 5, 0));  // a track without duration: at once
    engine.frame();
    // Something else moves the marker now: the clip, still walking, must not put it back.
    marker->transform.localPosition = {1, 2, 3};
    for (int i = 0; i < 3; ++i) engine.frame();
    EXPECT_TRUE(animator->playing());
    EXPECT_EQ(marker->transform.localPosition, Vec3(1, 2, 3));
    const float halfway = walker->transform.localPosition.x;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 10.0f);
    for (int i = 0; i < 10; ++i) engine.frame();
    EXPECT_FALSE(animator->playing());
    EXPECT_FLOAT_EQ(walker->transform.localPosition.x, 10.0f);
    // After the clip the walker is free as well.
    walker->transform.localPosition = {4, 4, 4};
    engine.frame();
    EXPECT_EQ(walker->transform.localPosition, Vec3(4, 4, 4));
}

TEST_F(Clip, FinishJumpsOnlyTheTracksStillPlaying) {
    animator->setTrigger("Go");
    engine.frame();
    marker->transform.localPosition = {1, 2, 3};
    animator->finish();
    EXPECT_EQ(walker->transform.localPosition, Vec3(10, 0, 0));
    EXPECT_EQ(marker->transform.localPosition, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace survexa
