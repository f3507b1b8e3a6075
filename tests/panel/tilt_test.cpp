// The tilt exercise's levelling in the practical scene, by touch: the foot screws, the turn
// between the stages and the praise once the instrument is levelled; and the tilt page's repeat.
#include <gtest/gtest.h>

#include <functional>

#include "panel_support.h"
#include "platform/behaviour.h"

namespace survexa::testing {
namespace {

// Records the bubble's height after the screws' step of each frame, before the levelling routine.
class HeightProbe : public Behaviour {
public:
    Object* bubble = nullptr;
    std::vector<float> heights;

protected:
    void onUpdate() override { heights.push_back(bubble->transform.localPosition.y); }
};

class TiltByTouch : public ::testing::Test {
protected:
    TiltByTouch() : run(exercises()[4]) {
        run.openPanel();
        run.run("tap FOne\ntap Function\ntap FTwo");
        bubble = run.engine().find("bubble");
        probe = &run.engine().find("TiltCanvas")->add<HeightProbe>();
        probe->bubble = bubble;
    }
    float y() const { return bubble->transform.localPosition.y; }

    ExerciseApp run;
    Object* bubble = nullptr;
    HeightProbe* probe = nullptr;
};

TEST_F(TiltByTouch, TwoStagesThenThePraise) {
    EXPECT_LT(y(), -6.0f);
    run.run("tap TSInfoBtn");  // a tap is a touch too: its frames step the bubble towards level
    EXPECT_TRUE(run.active("TiltCanvas"));
    EXPECT_TRUE(run.active("leftRightBottom"));
    EXPECT_FALSE(run.active("leftRightTop"));
    EXPECT_FALSE(run.active("TSInfoCanvas"));

    // First stage, rightward: away from level, never below -96.625.
    run.run("touch 480 60\ndrag 10 0 30");
    EXPECT_LT(y(), -96.0f);
    EXPECT_GE(y(), -96.625f);
    const float lowest = y();
    run.run("drag 10 0 10");
    EXPECT_EQ(y(), lowest);

    // A resting finger levels the first stage; the turn begins in the same frame.
    for (int i = 0; i < 300 && probe->heights.back() < -6; ++i) run.run("drag 0 0 1");
    run.run("release");
    auto levelled = std::find_if(probe->heights.begin(), probe->heights.end(), [](float h) { return h >= -6; });
    ASSERT_NE(levelled, probe->heights.end());
    EXPECT_LT(*levelled, -5.375f);
    EXPECT_FALSE(run.active("TSInfoCanvas"));

    // The turn: 3 seconds, then the bubble is near (6, 126, 0) and the second hint is shown.
    run.run("wait 3.05");
    const Vec3 p = bubble->transform.localPosition;
    EXPECT_NEAR(p.x, 6, 0.5);
    EXPECT_NEAR(p.y, 126, 1.5);
    EXPECT_EQ(p.z, 0);
    EXPECT_FALSE(run.active("leftRightBottom"));
    EXPECT_TRUE(run.active("leftRightTop"));
    EXPECT_FALSE(run.active("TSInfoCanvas"));

    // Second stage, rightward: away from level, never above 128.35.
    run.run("touch 480 60\ndrag 10 0 30");
    EXPECT_GT(y(), 128.0f);
    EXPECT_LE(y(), 128.35f);
    const float highest = y();
    run.run("drag 10 0 10");
    EXPECT_EQ(y(), highest);

    // The third screw: the praise comes only once y is -4 or less, and the bubble turns green
    // then, not before.
    const Color white = run.engine().find("bubble")->get<Image>()->color;
    int frames = 0;
    while (y() > -4 && frames++ < 600) {
        EXPECT_FALSE(run.active("TSInfoCanvas"));
        EXPECT_EQ(run.engine().find("bubble")->get<Image>()->color, white);
        run.run("drag 0 0 1");
    }
    run.run("release\nframes 1");
    EXPECT_LE(y(), -4.0f);
    const Color green = run.engine().find("bubble")->get<Image>()->color;
    EXPECT_TRUE(green.g > 0.6f && green.r < 0.4f && green.b < 0.4f) << green.r << " " << green.g;
    EXPECT_FALSE(run.active("leftRightTop"));
    EXPECT_TRUE(run.active("TSInfoCanvas"));
    EXPECT_EQ(run.text("TSInfoText"), "Good Job now our total station is perfectly levelled.");
}

TEST_F(TiltByTouch, TheTiltPageRepeatsAndLaterPressesDoNothing) {
    // After F2 the exercise is back at page 2 with no key cued: FUNC shows the second soft-key set
    // over the picture, F2 the empty tilt page again.
    EXPECT_EQ(run.controller().page, 2);
    // The TS info button is counted whatever happens in between: the second press closes the
    // levelling view even before the bubble is level. The keys here lie under the TS info panel,
    // so they are clicked directly.
    run.run("call TiltController TSInfoCLickListner\ncall TiltController TSInfoCLickListner");
    EXPECT_FALSE(run.active("TiltCanvas"));
    EXPECT_TRUE(run.active("TSInfoCanvas"));
    EXPECT_EQ(run.engine().find("DisplayPanelImage")->get<Image>()->picture, "tilt_levelled");
    run.key("Function").click();
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("measurement P2"));
    EXPECT_EQ(run.cues(), "FOne:UU FTwo:PU Function:UU");
    EXPECT_EQ(run.engine().find("DisplayPanelImage")->get<Image>()->picture, "tilt_levelled");
    run.key("FTwo").click();
    EXPECT_EQ(displayTexts(run.engine()), pageTexts("empty"));
    EXPECT_EQ(run.engine().find("DisplayPanelImage")->get<Image>()->picture, "tilt_display");
    EXPECT_EQ(run.text("TSInfoText"), "Now you will use the levelling screw to get the bubble in the middle.");

    // The third press ends the exercise; a fourth does nothing.
    run.run("tap TSInfoBtn");
    EXPECT_FALSE(run.active("TSCanvas"));
    EXPECT_TRUE(run.active("InfoEnd"));
    const PanelState before = run.state();
    run.run("call TiltController TSInfoCLickListner\nframes 2");
    EXPECT_EQ(run.state(), before);
}

}  // namespace
}  // namespace survexa::testing
