// Touch phases, the back key, colours, UI hit-testing and the text mesh.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {
namespace {

TEST(Input, FirstTouchPhasesAndMovement) {
    Input input;
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
    input.pointerDown({10, 20});
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    input.beginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    input.pointerMove({7, 25});
    input.beginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(-3, 5));
    input.pointerUp({7, 25});
    input.beginFrame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, PressAndReleaseInOneBatchFallInTwoFrames) {
    Input input;
    input.pointerDown({1, 1});
    input.pointerUp({1, 1});
    input.beginFrame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_FALSE(input.pointerReleasedThisFrame());
    input.beginFrame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
}

TEST(Input, BackKeyHeldAcrossASceneStartCountsAfterRelease) {
    Input input;
    input.setKeyHeld(Key::Escape, true);
    EXPECT_TRUE(input.keyHeld(Key::Escape));
    input.blockHeldKeys();
    EXPECT_FALSE(input.keyHeld(Key::Escape));
    input.setKeyHeld(Key::Escape, false);
    input.setKeyHeld(Key::Escape, true);
    EXPECT_TRUE(input.keyHeld(Key::Escape));
}

TEST(Color, HtmlColours) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    const Case cases[] = {
        {"#292424", true, {41 / 255.0f, 36 / 255.0f, 36 / 255.0f, 1}},
        {"#fff", true, {1, 1, 1, 1}},
        {"#FF000080", true, {1, 0, 0, 128 / 255.0f}},
        {"red", true, {1, 0, 0, 1}},
        {"#12345", false, {}},
        {"292424", false, {}},
        {"#gg0000", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        Color out{0, 0, 0, 0};
        EXPECT_EQ(tryParseHtmlColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(out.r, c.color.r, 1e-6) << c.text;
            EXPECT_NEAR(out.g, c.color.g, 1e-6) << c.text;
            EXPECT_NEAR(out.b, c.color.b, 1e-6) << c.text;
            EXPECT_NEAR(out.a, c.color.a, 1e-6) << c.text;
        } else {
            EXPECT_EQ(out, (Color{0, 0, 0, 0})) << c.text;
        }
    }
}

struct UiFixture {
    Engine engine;
    int clicks = 0, coverClicks = 0;
    UiFixture() {
        engine.registerScene("UI", [this](Scene& scene) {
            Object& root = scene.create("Root");
            root.add<Canvas>();
            Object& button = root.addChild("Button");
            button.add<UiRect>().at({0.5f, 0.5f}, {100, 50});
            button.add<Image>();
            button.add<Button>().addListener([this] { ++clicks; });
            Object& caption = button.addChild("Caption");
            caption.add<UiRect>().stretch({0, 0}, {1, 1});
            caption.add<Text>().setText("OK");
            Object& cover = scene.create("Cover");
            cover.add<Canvas>().sortOrder = 5;
            Object& panel = cover.addChild("Panel");
            panel.add<UiRect>().stretch({0, 0}, {1, 1});
            panel.add<Image>();
            cover.setActive(false);
        });
        engine.loadSceneNow("UI");
    }
    void tapAt(Vec2 p) {
        engine.input().pointerDown(p);
        engine.frame();
        engine.input().pointerUp(p);
        engine.frame();
    }
};

TEST(Ui, ClicksGoToTheTopmostVisibleTarget) {
    UiFixture f;
    Vec2 centre = f.engine.ui().screenRect(f.engine.scene()->require("Button")).center();
    EXPECT_EQ(centre, Vec2(270, 480));
    f.tapAt(centre);
    EXPECT_EQ(f.clicks, 1);
    f.tapAt({5, 5});  // empty screen
    EXPECT_EQ(f.clicks, 1);
    f.engine.scene()->require("Cover").setActive(true);
    f.tapAt(centre);  // the covering panel takes it
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.engine.ui().hitTest(centre).graphic->name(), "Panel");
    f.engine.scene()->require("Cover").setActive(false);
    f.engine.scene()->require<Button>("Button").interactable = false;
    f.tapAt(centre);
    EXPECT_EQ(f.clicks, 1);
}

TEST(Ui, LayoutFollowsTheOrientation) {
    UiFixture f;
    f.engine.screen().setOrientation(Orientation::LandscapeLeft);
    EXPECT_EQ(f.engine.ui().screenRect(f.engine.scene()->require("Button")).center(), Vec2(480, 270));
}

TEST(Text, OneQuadPerSixteenBitUnitInCharacterOrder) {
    Engine engine;
    Text* text = nullptr;
    engine.registerScene("T", [&](Scene& scene) { text = &scene.create("T").add<Text>(); });
    engine.loadSceneNow("T");
    text->setLayoutSize({400, 100});
    text->setRichText(true);
    // Blanks, a line break, a tag, a typographic quote and a character outside the 16-bit plane.
    text->setText("a b\n<b>c</b>\u201c\U0001F600");
    std::u16string units = text->utf16();
    EXPECT_EQ(units.size(), 15u);
    EXPECT_EQ(text->mesh().size(), units.size() * 6);
    ASSERT_EQ(text->lines().size(), 2u);
    EXPECT_EQ(text->lines()[1].startCharIdx, 4);
    // Quads advance left to right on a line.
    EXPECT_LT(text->mesh()[0].position.x, text->mesh()[12].position.x);
    int rebuilds = text->rebuildCount();
    text->setText(text->text());
    text->mesh();
    EXPECT_EQ(text->rebuildCount(), rebuilds);
}

TEST(Text, WrapsAtTheLastBlankAndInsideLongWords) {
    Engine engine;
    Text* text = nullptr;
    engine.registerScene("T", [&](Scene& scene) { text = &scene.create("T").add<Text>(); });
    engine.loadSceneNow("T");
    text->setFontSize(20);
    text->setText("aaaa bbbb");
    float wordWidth = text->mesh()[6 * 3 + 1].position.x - text->mesh()[0].position.x;
    text->setLayoutSize({wordWidth * 1.6f, 200});
    ASSERT_EQ(text->lines().size(), 2u);
    EXPECT_EQ(text->lines()[1].startCharIdx, 5);
    text->setText("abcdefghijklmnop");
    text->setLayoutSize({wordWidth, 200});
    ASSERT_GT(text->lines().size(), 1u);
    EXPECT_GT(text->lines()[1].startCharIdx, 0);
}

}  // namespace
}  // namespace survexa
