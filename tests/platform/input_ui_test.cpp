// Touch phases, the back key, colours, UI hit-testing and the text mesh.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa {
namespace {

// Pointer events only take effect at the next beginFrame(), which turns them into one phase. The
// movement is the difference between positions, (7 - 10, 25 - 20) = (-3, 5). A released touch is
// still listed for one frame as Ended, so readers can react to it, and is gone in the frame after.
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

// Six typing calls, less the empty text and counting the submit, make four edits: "Zo", erase, the
// accented letter, submit. All of them arrive in a single frame, although the press and release
// queued between them need two.
TEST(Input, TypedEditsComeInTheOrderTypedOnceEachAndAFloodIsBounded) {
    Input input;
    input.typeText("Zo");
    input.eraseText();
    input.typeText("");  // nothing typed: no edit
    input.typeText("\u00eb");
    input.pointerDown({1, 1});
    input.pointerUp({1, 1});  // a press and its release take two frames; the typing does not wait
    input.submitText();
    input.beginFrame();
    // This refers to the input's own list, which the next beginFrame() replaces, so the entries
    // are checked before that call.
    const std::vector<TextEdit>& edits = input.textEdits();
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0].kind, TextEditKind::Text);
    EXPECT_EQ(edits[0].text, "Zo");
    EXPECT_EQ(edits[1].kind, TextEditKind::Erase);
    EXPECT_EQ(edits[2].text, "\u00eb");
    EXPECT_EQ(edits[3].kind, TextEditKind::Submit);
    input.beginFrame();
    EXPECT_TRUE(input.textEdits().empty());
    // A thousand edits without a frame between them stand for a flood; the pending list must stop
    // at its limit instead of growing. The test fixes only the number kept, not which ones.
    for (int i = 0; i < 1000; ++i) input.typeText("x");
    input.beginFrame();
    EXPECT_EQ(input.textEdits().size(), Input::kMaxPendingEdits);
}

// The release is held back for one frame. Delivered together, a quick tap would give no frame in
// which the pointer is down, and code that watches for the press would miss it.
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

// After blockHeldKeys() a key that is down reads as up until it has been released and pressed
// again. This keeps one long press of the back key from acting in the next scene too. No
// beginFrame() is needed between these steps.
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
    // Two hex digits give one channel over 255: 29 is 41 and 24 is 36. A short form doubles each
    // digit, a missing alpha means 1, and 80 as the fourth pair gives 128 / 255. The refused texts
    // have a wrong number of digits, no hash sign, letters beyond f, or nothing at all.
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
        // Starting from a known value lets the refused cases show that a failed parse leaves the
        // caller's colour untouched.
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
            // The caption fills the whole button, so a tap at the centre also shows that a child
            // lying over the button does not keep the click from it.
            Object& caption = button.addChild("Caption");
            caption.add<UiRect>().stretch({0, 0}, {1, 1});
            caption.add<Text>().setText("OK");
            Object& cover = scene.create("Cover");
            // The higher sort order puts this canvas above Root. Its panel fills the screen and
            // has an image but no button, so when shown it takes taps without counting a click.
            cover.add<Canvas>().sortOrder = 5;
            Object& panel = cover.addChild("Panel");
            panel.add<UiRect>().stretch({0, 0}, {1, 1});
            panel.add<Image>();
            cover.setActive(false);
        });
        engine.loadSceneNow("UI");
    }
    // A frame runs after the press and another after the release, so that the UI sees both halves
    // of the tap before the caller looks at the counters.
    void tapAt(Vec2 p) {
        engine.input().pointerDown(p);
        engine.frame();
        engine.input().pointerUp(p);
        engine.frame();
    }
};

// The button is anchored in the middle, so its centre (270, 480) is half of a 540 by 960 portrait
// screen.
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
    // The cover has to go first; otherwise the next tap would miss the button because of the panel
    // and say nothing about `interactable`.
    f.engine.scene()->require("Cover").setActive(false);
    f.engine.scene()->require<Button>("Button").interactable = false;
    f.tapAt(centre);
    EXPECT_EQ(f.clicks, 1);
}

// No frame is run after the turn: the rectangle must already follow the new orientation, with the
// two halves of the screen size swapped.
TEST(Ui, LayoutFollowsTheOrientation) {
    UiFixture f;
    f.engine.screen().setOrientation(Orientation::LandscapeLeft);
    EXPECT_EQ(f.engine.ui().screenRect(f.engine.scene()->require("Button")).center(), Vec2(480, 270));
}

// A button's tint as the state it is put in fades it in, frame by frame, in an engine-only run.
struct TintCase {
    const char* name;
    std::function<void(Engine&, Button&, Vec2 centre)> enter;
    float targetRed;  // the red of the state's colour
};

void PrintTo(const TintCase& c, std::ostream* out) { *out << c.name; }

class Tint : public ::testing::TestWithParam<TintCase> {};

TEST_P(Tint, FadesToTheStateOverTheFadeDuration) {
    Engine engine;
    engine.registerScene("UI", [](Scene& scene) {
        Object& root = scene.create("Root");
        root.add<Canvas>();
        Object& key = root.addChild("Key");
        key.add<UiRect>().at({0.5f, 0.5f}, {100, 50});
        key.add<Image>();
        ColorBlock& block = key.add<Button>().colors;
        // With a normal red of 0, the red of the tint is simply the target times the part of the
        // fade that has passed.
        block.normalColor = {0.0f, 0, 0, 1};
        block.highlightedColor = {0.6f, 0, 0, 1};
        block.pressedColor = {0.3f, 0, 0, 1};
        block.disabledColor = {0.9f, 0, 0, 1};
        block.colorMultiplier = 1.5f;  // the pressed and highlighted reds stay below 1, the disabled one stops at 1
        block.fadeDuration = 0.1f;     // six frames of 1/60 s
    });
    engine.loadSceneNow("UI");
    Button& button = engine.scene()->require<Button>("Key");
    EXPECT_EQ(button.tint(), (Color{0, 0, 0, 1})) << "at rest before the first frame";
    engine.frame();
    const Vec2 centre = engine.ui().screenRect(button.object()).center();

    GetParam().enter(engine, button, centre);
    const float target = std::min(GetParam().targetRed * 1.5f, 1.0f);
    std::vector<float> reds, expected;
    for (int frame = 1; frame <= 8; ++frame) {
        engine.frame();
        reds.push_back(button.tint().r);
        expected.push_back(target * std::min(frame / 6.0f, 1.0f));
    }
    for (size_t i = 0; i < reds.size(); ++i) EXPECT_NEAR(reds[i], expected[i], 1e-4f) << "frame " << i + 1;

    // Back to normal: hidden after one frame of the fade, the tint is left as it was; shown two
    // frames later it is as far along as the frame clock.
    engine.input().pointerUp(centre);
    button.interactable = true;
    engine.input().hover({0, 0});
    engine.frame();
    const float leaving = button.tint().r;
    // One of six frames has led back towards 0, so five sixths of the target are left: 0.375 for
    // the pressed case.
    EXPECT_NEAR(leaving, target * 5 / 6.0f, 1e-4f);
    // The parent is hidden rather than the button, so the pause must also work for an object that
    // is inactive only through its ancestor.
    button.object().parent()->setActive(false);
    engine.frame();
    engine.frame();
    EXPECT_EQ(button.tint().r, leaving);
    button.object().parent()->setActive(true);
    engine.frame();
    // The two hidden frames count towards the fade although the tint stood still. Four of six
    // frames have passed by now, which leaves two sixths, or 0.15 when pressed.
    EXPECT_NEAR(button.tint().r, target * 2 / 6.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Button, Tint,
    ::testing::Values(TintCase{"pressed", [](Engine& e, Button&, Vec2 at) { e.input().pointerDown(at); }, 0.3f},
                      TintCase{"hovered", [](Engine& e, Button&, Vec2 at) { e.input().hover(at); }, 0.6f},
                      TintCase{"disabled", [](Engine&, Button& b, Vec2) { b.interactable = false; }, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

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
    // Four units up to and including the line break, eight for the tagged letter, one for the
    // quote and two for the character outside the 16-bit plane make 15. Tags and blanks get their
    // six vertices too, so an index into the text always leads to its quad.
    EXPECT_EQ(units.size(), 15u);
    EXPECT_EQ(text->mesh().size(), units.size() * 6);
    ASSERT_EQ(text->lines().size(), 2u);
    // The line break at index 3 belongs to the first line, so the second begins at 4.
    EXPECT_EQ(text->lines()[1].startCharIdx, 4);
    // Quads advance left to right on a line.
    EXPECT_LT(text->mesh()[0].position.x, text->mesh()[12].position.x);
    // Setting an equal text must not mark the mesh as stale. mesh() is called before the count is
    // read, so a rebuild put off until then would be noticed.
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
    // With six vertices per character, 6 * 3 is where the quad of the fourth letter starts; its
    // second vertex less the very first vertex of the text gives the width of "aaaa".
    float wordWidth = text->mesh()[6 * 3 + 1].position.x - text->mesh()[0].position.x;
    // Room for 1.6 words holds the first word but not both, so the line breaks at the blank. The
    // blank stays on the first line, and the second starts at index 5.
    text->setLayoutSize({wordWidth * 1.6f, 200});
    ASSERT_EQ(text->lines().size(), 2u);
    EXPECT_EQ(text->lines()[1].startCharIdx, 5);
    // Sixteen letters without a blank leave no place to break but inside the word. The second line
    // has to start beyond index 0, so each break must make progress.
    text->setText("abcdefghijklmnop");
    text->setLayoutSize({wordWidth, 200});
    ASSERT_GT(text->lines().size(), 1u);
    EXPECT_GT(text->lines()[1].startCharIdx, 0);
}

}  // namespace
}  // namespace survexa
