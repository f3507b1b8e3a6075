// The renderer draws a fixture scene offscreen; the tests read pixels of known objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/rendering.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "render/gl_program.h"
#include "render/shaders.h"
#include "render_support.h"
#include "scenes/build.h"
#include "scenes/meshes.h"
#include "text_effects/letter_spacing.h"

namespace survexa::testing {
namespace {

constexpr Color kSky{0.20f, 0.30f, 0.40f, 1};

Object& backdropCamera(Scene& scene, const std::string& name, Color clear) {
    Object& o = scene.create(name);
    auto& camera = o.add<Camera>();
    camera.clearColor = clear;
    camera.cullingMask = 1u << 0;
    o.transform.localPosition = {0, 0, 5};  // looking down -z at the origin
    return o;
}

// A canvas whose units are the screen's pixels (200x300).
Object& pixelCanvas(Scene& scene) { return build::canvas(scene, "Ui", 0, {200, 300}, 0.0f); }

Image& shape(Object& parent, const std::string& name, Vec2 centre, Vec2 size, Color color, ImageShape kind) {
    Object& o = parent.addChild(name);
    o.add<UiRect>().at({0, 0}, size, centre);
    Image& image = build::fill(o, color);
    image.shape = kind;
    return image;
}

TEST_F(RenderTest, ShapesAreFilledInsideAndAntiAliasedAtTheirEdges) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& ui = pixelCanvas(scene);
        shape(ui, "Plain", {50, 250}, {60, 60}, {1, 0, 0, 1}, ImageShape::Rectangle);
        shape(ui, "Disc", {150, 250}, {60, 60}, {0, 1, 0, 1}, ImageShape::Circle);
        shape(ui, "Ring", {50, 150}, {80, 80}, {1, 1, 0, 1}, ImageShape::Ring).ringWidth = 0.25f;
        Image& card = shape(ui, "Card", {150, 150}, {80, 60}, {0, 0, 1, 1}, ImageShape::Rounded);
        card.cornerRadius = 20;
        shape(ui, "Glass", {100, 50}, {60, 40}, {1, 1, 1, 0.5f}, ImageShape::Rectangle);
    });
    Frame f = draw();
    ASSERT_EQ(f.width, 200);
    ASSERT_EQ(f.height, 300);
    EXPECT_TRUE(near(f.at(50, 250), {255, 0, 0})) << f.at(50, 250);
    EXPECT_TRUE(near(f.at(150, 250), {0, 255, 0})) << f.at(150, 250);
    // The disc's square corner and the ring's hole show the camera's sky.
    EXPECT_TRUE(near(f.at(122, 222), expected(kSky))) << f.at(122, 222);
    EXPECT_TRUE(near(f.at(50, 150), expected(kSky))) << f.at(50, 150);
    EXPECT_TRUE(near(f.at(50 + 35, 150), {255, 255, 0})) << f.at(85, 150);
    // Rounded corners are cut, the middle is filled.
    EXPECT_TRUE(near(f.at(150, 150), {0, 0, 255})) << f.at(150, 150);
    EXPECT_TRUE(near(f.at(111, 121), expected(kSky))) << f.at(111, 121);
    // Half-transparent white over the sky.
    Pixel glass = f.at(100, 50);
    EXPECT_TRUE(near(glass, {(51 + 255) / 2, (77 + 255) / 2, (102 + 255) / 2}, 4)) << glass;
    // Along a circle's edge the coverage is partial: some pixel lies strictly between.
    bool between = false;
    for (int x = 160; x <= 185; ++x) {
        Pixel p = f.at(x, 270);
        between |= p.g > 20 && p.g < 235;
    }
    EXPECT_TRUE(between);
}

// A renderer's first frame draws its plain colours as pictures are drawn (times the white
// picture, blended); later frames draw them plainly. The bytes are the same: opaque and
// translucent rectangles, and a large rounded shape whose plain inside is drawn apart from its edge.
TEST_F(RenderTest, AFirstFrameDrawsPlainColoursAsLaterFramesDo) {
    useSamples(0);
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& ui = pixelCanvas(scene);
        shape(ui, "Plain", {60, 240}, {90, 70}, {0.8f, 0.3f, 0.1f, 1}, ImageShape::Rectangle);
        shape(ui, "Glass", {130, 200}, {90, 90}, {0.2f, 0.6f, 1, 0.45f}, ImageShape::Rectangle);
        shape(ui, "Card", {100, 90}, {160, 110}, {0.1f, 0.5f, 0.2f, 1}, ImageShape::Rounded).cornerRadius = 18;
    });
    Frame first = draw();
    renderer->setRedrawUnchanged(true);
    Frame later = draw();
    EXPECT_EQ(renderer->framesDrawn(), 2);
    EXPECT_TRUE(first.rgba == later.rgba);
}

// A large upright shape is drawn as the box inside it of one coverage (full, or none in a ring's
// hole) and the strips around that box: every pixel is covered once, as the shape's distance
// says, whatever the radius and however the shape lies across the pixels.
TEST_F(RenderTest, ALargeShapeCoversEachPixelOnceAsItsDistanceSays) {
    struct Case {
        ImageShape shape;
        Vec2 centre, size;
        float radius;  // of the corners, or the ring's width
    };
    // No pixel's centre lies on a side of the quad, which is the shape's box.
    const Case cases[] = {{ImageShape::Rounded, {100.3f, 150.6f}, {150.6f, 90.6f}, 20},
                          {ImageShape::Rounded, {99.7f, 120.25f}, {160, 40}, 20},
                          {ImageShape::Rounded, {100, 150}, {120.7f, 200.3f}, 3},
                          {ImageShape::Circle, {100.3f, 150.6f}, {150.6f, 120.4f}, 0},
                          {ImageShape::Ring, {99.6f, 149.8f}, {180.4f, 180.4f}, 0.1f}};
    const Color glass{1, 1, 1, 0.6f};
    for (const Case& c : cases) {
        const Vec2 half = c.size * 0.5f;
        const float round = std::min(half.x, half.y), hole = round * (1 - c.radius);
        load([&](Scene& scene) {
            backdropCamera(scene, "Camera", kSky);
            Image& image = shape(pixelCanvas(scene), "Shape", c.centre, c.size, glass, c.shape);
            image.cornerRadius = c.radius;
            image.ringWidth = c.radius;
        });
        Frame f = draw();
        const Pixel sky = expected(kSky);
        int wrong = 0;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                Vec2 local = Vec2(x + 0.5f, y + 0.5f) - c.centre;
                float coverage = 0;
                if (c.shape == ImageShape::Rounded) {
                    Vec2 q = glm::abs(local) - half + c.radius;
                    float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - c.radius;
                    coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                } else {
                    float dist = glm::length(local);
                    coverage = std::clamp(0.5f - (dist - round), 0.0f, 1.0f);
                    if (c.shape == ImageShape::Ring) coverage *= std::clamp(0.5f + dist - hole, 0.0f, 1.0f);
                }
                bool inside = std::abs(local.x) < half.x && std::abs(local.y) < half.y;
                float cover = inside ? glass.a * coverage : 0.0f;
                auto mix = [&](int below) { return static_cast<int>(std::lround(below * (1 - cover) + 255 * cover)); };
                Pixel p = f.at(x, y);
                if (!near(p, {mix(sky.r), mix(sky.g), mix(sky.b)}, 3) && wrong++ < 5)
                    ADD_FAILURE() << "case " << (&c - cases) << " at " << x << "," << y << ": " << p;
            }
        }
        EXPECT_EQ(wrong, 0) << "case " << (&c - cases);
    }
}

TEST_F(RenderTest, ButtonStateColoursTintTheirImage) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& ui = pixelCanvas(scene);
        Image& image = shape(ui, "Btn", {100, 150}, {120, 60}, {1, 1, 1, 1}, ImageShape::Rectangle);
        auto& button = image.object().add<Button>();
        button.colors.normalColor = {0.2f, 0.6f, 1.0f, 1};
        button.colors.pressedColor = {1.0f, 0.5f, 0.0f, 1};
        button.colors.disabledColor = {0.5f, 0.5f, 0.5f, 1};
        button.colors.fadeDuration = 0;
        Image& tinted = shape(ui, "Tinted", {100, 60}, {120, 40}, {0.5f, 1, 1, 1}, ImageShape::Rectangle);
        tinted.object().add<Button>().colors.fadeDuration = 0;
    });
    Vec2 centre = rectOf("Btn").center();
    EXPECT_TRUE(near(draw().at(centre), expected({0.2f, 0.6f, 1.0f, 1})));
    // The image's own colour multiplies the state colour.
    EXPECT_TRUE(near(draw().at(100, 60), expected({0.5f, 1, 1, 1})));

    // Held down: the pressed colour, back to normal after the release.
    engine.input().pointerDown(centre);
    engine.frame();
    EXPECT_TRUE(near(draw().at(centre), expected({1.0f, 0.5f, 0.0f, 1}))) << draw().at(centre);
    engine.input().pointerUp(centre);
    engine.frame();
    EXPECT_TRUE(near(draw().at(centre), expected({0.2f, 0.6f, 1.0f, 1})));

    // The tint follows the state at the end of the next frame.
    engine.find("Btn")->get<Button>()->interactable = false;
    engine.frame();
    EXPECT_TRUE(near(draw().at(centre), expected({0.5f, 0.5f, 0.5f, 1})));
}

TEST_F(RenderTest, ButtonColoursFadeOverTheirDuration) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Image& image = shape(pixelCanvas(scene), "Btn", {100, 150}, {120, 60}, {1, 1, 1, 1}, ImageShape::Rectangle);
        auto& button = image.object().add<Button>();
        button.colors.normalColor = {0, 0, 0, 1};
        button.colors.disabledColor = {1, 1, 1, 1};
        button.colors.fadeDuration = 0.1f;  // six frames of 1/60 s
    });
    draw();
    engine.find("Btn")->get<Button>()->interactable = false;
    // The fade follows the frame clock, not the frames drawn.
    auto next = [&] {
        engine.frame();
        return draw().at(100, 150).r;
    };
    int first = next();
    draw();  // the same frame drawn again
    int second = next();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 255);
    EXPECT_GT(second, first);
    EXPECT_EQ(draw().at(100, 150).r, second);
    for (int i = 0; i < 8; ++i) engine.frame();
    EXPECT_EQ(draw().at(100, 150).r, 255);
}

// Moves the letters of its text apart by a fixed amount per letter, like a tracking effect.
class Spread : public MeshEffect {
public:
    float step = 0;
    void modifyMesh(MeshData& mesh) override {
        auto& v = mesh.vertices();
        for (size_t i = 0; i < v.size(); ++i) v[i].position.x += step * static_cast<float>(i / 6);
    }
};

// Centres of the dark runs along a row of the frame.
std::vector<float> darkRuns(const Frame& f, int y, int threshold = 128) {
    std::vector<float> centres;
    int start = -1;
    for (int x = 0; x <= f.width; ++x) {
        bool dark = x < f.width && f.at(x, y).r < threshold;
        if (dark && start < 0) start = x;
        if (!dark && start >= 0) {
            centres.push_back((start + x - 1) * 0.5f);
            start = -1;
        }
    }
    return centres;
}

TEST_F(RenderTest, TextDrawsItsMeshAsTheEffectsMovedIt) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kWhite);
        Object& ui = pixelCanvas(scene);
        for (const char* name : {"Plain", "Spread"}) {
            Object& o = ui.addChild(name);
            o.add<UiRect>().at({0, 0}, {190, 60}, {100, std::string(name) == "Plain" ? 230.0f : 100.0f});
            build::label(o, "IIII", 40, TextAnchor::MiddleLeft, kBlack);
        }
        scene.require("Spread").add<Spread>().step = 12;
    });
    Frame f = draw();
    int plainY = static_cast<int>(rectOf("Plain").center().y), spreadY = static_cast<int>(rectOf("Spread").center().y);
    std::vector<float> plain = darkRuns(f, plainY), spread = darkRuns(f, spreadY);
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(spread.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        float plainGap = plain[i] - plain[i - 1], spreadGap = spread[i] - spread[i - 1];
        EXPECT_NEAR(spreadGap - plainGap, 12.0f, 1.5f) << "letter " << i;
    }
    EXPECT_NEAR(spread[0], plain[0], 1.0f);

    // A new colour shows at once, though the text itself did not change.
    engine.find("Plain")->get<Text>()->color = {1, 0, 0, 1};
    Frame red = draw();
    Pixel letter = red.at(static_cast<int>(plain[0]), plainY);
    EXPECT_GT(letter.r, 200) << letter;
    EXPECT_LT(letter.g, 90) << letter;
}

// The scenes' letter spacing on a centred text: its letters spread to both sides by the tracking
// step (hundredths of the font size) on the screen.
TEST_F(RenderTest, LetterSpacingSpreadsACentredTextOnTheScreen) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kWhite);
        Object& ui = pixelCanvas(scene);
        for (const char* name : {"Plain", "Tracked"}) {
            Object& o = ui.addChild(name);
            o.add<UiRect>().at({0, 0}, {190, 60}, {100, std::string(name) == "Plain" ? 230.0f : 100.0f});
            build::label(o, "IIII", 40, TextAnchor::MiddleCenter, kBlack);
        }
        scene.require("Tracked").add<LetterSpacingTS>().spacing(25);  // 10 pixels at size 40
    });
    Frame f = draw();
    std::vector<float> plain = darkRuns(f, static_cast<int>(rectOf("Plain").center().y));
    std::vector<float> tracked = darkRuns(f, static_cast<int>(rectOf("Tracked").center().y));
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(tracked.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(tracked[i] - plain[i], 10.0f * i - 15.0f, 1.5f) << "letter " << i;
}

TEST_F(RenderTest, CamerasDrawInDepthOrderWithTheirLayers) {
    load([](Scene& scene) {
        backdropCamera(scene, "Main", kSky);
        Object& view = scene.create("View");
        auto& camera = view.add<Camera>();
        camera.depth = 2;
        camera.viewport = {0, 0, 0.5f, 0.5f};
        camera.clearColor = {1, 1, 0, 1};
        camera.cullingMask = 1u << 3;
        view.transform.localPosition = {0, 0, 5};
        Material& red = build::material(scene, "Red", {1, 0, 0, 1}, 0, 1, Shading::Unlit);
        Material& green = build::material(scene, "Green", {0, 1, 0, 1}, 0, 1, Shading::Unlit);
        // One cube for each camera, at the same place.
        build::part(scene.create("ForMain"), "", meshes::box({1, 1, 1}), &red);
        Object& forView = scene.create("ForView");
        forView.layer = 3;
        build::part(forView, "", meshes::box({1, 1, 1}), &green);
    });
    Frame f = draw();
    // The main camera sees only its own cube, in the middle of the screen.
    EXPECT_TRUE(near(f.at(100, 150), {255, 0, 0})) << f.at(100, 150);
    EXPECT_TRUE(near(f.at(190, 290), expected(kSky)));
    // The view in front: its clear colour and its own cube in the lower-left quarter.
    EXPECT_TRUE(near(f.at(5, 5), {255, 255, 0})) << f.at(5, 5);
    EXPECT_TRUE(near(f.at(50, 75), {0, 255, 0})) << f.at(50, 75);

    // Behind the main camera, the view is covered by it.
    engine.find("View")->get<Camera>()->depth = -1;
    f = draw();
    EXPECT_TRUE(near(f.at(5, 5), expected(kSky))) << f.at(5, 5);
}

TEST_F(RenderTest, ACameraUnderABandOfALaterOneStillShowsBelowIt) {
    load([](Scene& scene) {
        backdropCamera(scene, "Main", kSky);
        Object& band = scene.create("Band");
        auto& camera = band.add<Camera>();
        camera.depth = 2;
        camera.viewport = {0, 0.5f, 1, 0.5f};  // the upper half, the whole width
        camera.clearColor = {1, 1, 0, 1};
        camera.cullingMask = 1u << 3;
        Material& red = build::material(scene, "Red", {1, 0, 0, 1}, 0, 1, Shading::Unlit);
        build::part(scene.create("Cube"), "", meshes::box({1, 1, 1}), &red);
    });
    Frame f = draw();
    EXPECT_TRUE(near(f.at(100, 140), {255, 0, 0})) << f.at(100, 140);  // the cube, below the band
    EXPECT_TRUE(near(f.at(100, 160), {255, 255, 0})) << f.at(100, 160);
    EXPECT_TRUE(near(f.at(5, 5), expected(kSky))) << f.at(5, 5);
}

// A frame drawn in full opens with one camera's clear where no camera before it draws, and only
// where the cameras clearing in colour leave no pixel of the frame uncleared: every part shows its
// own camera's colour, and a part no camera holds stays black.
TEST_F(RenderTest, EveryCamerasPartShowsItsClearAndAPartOfNoCameraStaysBlack) {
    struct Case {
        const char* what;
        bool whole;  // a camera under the band, over all of the frame
        Vec4 band;   // the later camera's rectangle
        Vec2 inBand, outside;
    };
    const Case cases[] = {
        {"a band over most of the frame", true, {0, 0.3f, 1, 0.7f}, {100, 250}, {100, 40}},
        {"a band over a little of it", true, {0, 0.8f, 1, 0.2f}, {100, 280}, {100, 100}},
        {"a corner", true, {0, 0, 0.5f, 0.5f}, {20, 20}, {150, 250}},
        {"a band alone", false, {0, 0.3f, 1, 0.7f}, {100, 250}, {100, 40}},
    };
    const Color yellow{1, 1, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load([&](Scene& scene) {
            if (c.whole) backdropCamera(scene, "Main", kSky);
            Object& band = scene.create("Band");
            auto& camera = band.add<Camera>();
            camera.depth = 2;
            camera.viewport = c.band;
            camera.clearColor = yellow;
            camera.cullingMask = 1u << 3;
        });
        Frame f = draw();
        const Pixel beside = c.whole ? expected(kSky) : Pixel{0, 0, 0};
        EXPECT_TRUE(near(f.at(c.inBand), expected(yellow))) << f.at(c.inBand);
        EXPECT_TRUE(near(f.at(c.outside), beside)) << f.at(c.outside);
    }
}

// A page over the whole screen spares drawing what it covers; anything it lets through shows.
TEST_F(RenderTest, OnlyAnOpaquePageOverTheWholeScreenHidesTheViewBehindIt) {
    struct Case {
        const char* name;
        Vec2 centre, size;
        float alpha;
        float turn;  // degrees
        bool viewShows;
    };
    const Case cases[] = {
        {"opaque, whole screen", {100, 150}, {200, 300}, 1.0f, 0, false},
        {"opaque, larger than the screen", {100, 150}, {260, 400}, 1.0f, 0, false},
        {"nearly opaque", {100, 150}, {200, 300}, 0.9f, 0, true},
        {"a pixel short of the bottom", {100, 150.5f}, {200, 299}, 1.0f, 0, true},
        {"turned", {100, 150}, {200, 300}, 1.0f, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](Scene& scene) {
            backdropCamera(scene, "Main", kBlack);
            Material& red = build::material(scene, "Red", {1, 0, 0, 1}, 0, 1, Shading::Unlit);
            build::part(scene.create("Cube"), "", meshes::box({20, 20, 1}), &red);  // fills the view
            Image& page = shape(pixelCanvas(scene), "Page", c.centre, c.size, {1, 1, 1, c.alpha},
                                ImageShape::Rectangle);
            page.object().transform.localRotation = glm::angleAxis(glm::radians(c.turn), Vec3(0, 0, 1));
        });
        Frame f = draw();
        bool red = false;
        for (Vec2 at : {Vec2(100, 150), Vec2(0, 0), Vec2(199, 0), Vec2(0, 299)})
            red = red || f.at(static_cast<int>(at.x), static_cast<int>(at.y)).r >
                             f.at(static_cast<int>(at.x), static_cast<int>(at.y)).g + 8;
        EXPECT_EQ(red, c.viewShows) << f.at(100, 150) << " " << f.at(0, 0);
    }
}

TEST_F(RenderTest, TransparentObjectsBlendOverOpaqueOnesBehindThem) {
    load([](Scene& scene) {
        backdropCamera(scene, "Main", kBlack);
        Material& red = build::material(scene, "Red", {1, 0, 0, 1}, 0, 1, Shading::Unlit);
        Material& glass = build::material(scene, "Glass", {0, 0, 1, 0.5f}, 0, 1, Shading::Unlit);
        // Built in front-to-back order: the renderer must still blend the glass over the cube.
        build::part(scene.create("Front"), "", meshes::box({1, 1, 0.1f}), &glass, {0, 0, 1});
        build::part(scene.create("Back"), "", meshes::box({1, 1, 0.1f}), &red, {0, 0, 0});
    });
    Pixel p = draw().at(100, 150);
    EXPECT_TRUE(near(p, {128, 0, 128}, 4)) << p;
}

// Two panes of glass, one behind the other: the far one must be drawn first, whichever the
// scene holds first. Over black, red behind blue gives (64, 0, 128); blue behind red (128, 0, 64).
TEST_F(RenderTest, TransparentObjectsAreDrawnFarthestFirst) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "the near pane built first" : "the far pane built first");
        load([nearFirst](Scene& scene) {
            backdropCamera(scene, "Main", kBlack);
            Material& blue = build::material(scene, "Blue", {0, 0, 1, 0.5f}, 0, 1, Shading::Unlit);
            Material& red = build::material(scene, "Red", {1, 0, 0, 0.5f}, 0, 1, Shading::Unlit);
            auto pane = [&](const char* name, Material& material, float z) {
                build::part(scene.create(name), "", meshes::box({1, 1, 0.1f}), &material, {0, 0, z});
            };
            if (nearFirst) pane("Near", blue, 1);
            pane("Far", red, 0);
            if (!nearFirst) pane("Near", blue, 1);
        });
        Pixel p = draw().at(100, 150);
        EXPECT_TRUE(near(p, {64, 0, 128}, 4)) << p;
    }
}

// Pictures are let go when the scene changes and loaded again when drawn again.
// The introductions page through several large pictures: about two stay loaded, the one drawn
// longest ago is let go for a third, and it shows the same when its page comes back.
TEST_F(RenderTest, PicturesDrawnLongestAgoAreLetGoAndComeBackTheSame) {
    const char* pictures[] = {"intro_observation", "intro_great_job", "intro_resection"};
    load([&](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& ui = pixelCanvas(scene);
        for (const char* picture : pictures) {
            Object& o = ui.addChild(picture);
            o.add<UiRect>().stretch({0, 0}, {1, 1});
            build::fill(o, kWhite, picture);
            o.setActive(false);
        }
    });
    auto show = [&](int index) {
        for (int i = 0; i < 3; ++i) engine.find(pictures[i])->setActive(i == index);
        engine.frame();
        return draw();
    };
    Frame first = show(0);
    show(1);
    EXPECT_EQ(renderer->picturesLoaded(), 2u) << "paging back one page finds its picture loaded";
    show(2);
    EXPECT_EQ(renderer->picturesLoaded(), 2u) << "the first page's picture was let go";
    EXPECT_TRUE(show(0).rgba == first.rgba);
    EXPECT_EQ(renderer->picturesLoaded(), 2u);
}

TEST_F(RenderTest, APictureShowsTheSameAfterTheSceneWasLeftAndLoadedAgain) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& o = pixelCanvas(scene).addChild("Picture");
        o.add<UiRect>().stretch({0, 0}, {1, 1});
        build::fill(o, kWhite, "intro_observation");
    });
    Frame first = draw();
    EXPECT_FALSE(near(first.at(100, 150), expected(kSky), 20));
    engine.registerScene("Empty", [](Scene& scene) { backdropCamera(scene, "Camera", kSky); });
    engine.loadSceneNow("Empty");
    engine.frame();
    EXPECT_TRUE(near(draw().at(100, 150), expected(kSky)));
    engine.loadSceneNow("Fixture");
    engine.frame();
    EXPECT_TRUE(draw().rgba == first.rgba);
}

TEST_F(RenderTest, FramesFollowTheScreenOrientationAndMissingPicturesShowAPlaceholder) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& o = pixelCanvas(scene).addChild("Missing");
        o.add<UiRect>().stretch({0, 0}, {1, 1});
        build::fill(o, kWhite, "no_such_picture");
    });
    Frame portrait = draw();
    EXPECT_EQ(portrait.width, 200);
    EXPECT_EQ(portrait.height, 300);
    Pixel p = portrait.at(100, 150);
    EXPECT_FALSE(near(p, expected(kSky), 20)) << p;
    EXPECT_NEAR(p.r, p.g, 12);  // a neutral grey

    engine.screen().setOrientation(Orientation::LandscapeLeft);
    engine.frame();
    Frame landscape = draw();
    EXPECT_EQ(landscape.width, 300);
    EXPECT_EQ(landscape.height, 200);
}

// A frame that would draw what the output holds already is not drawn again; any change to what
// the GPU would be given is drawn, including a mesh made anew where a freed one lay.
TEST_F(RenderTest, AFrameLikeTheLastIsNotDrawnAgainAndEveryKindOfChangeIs) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        useSamples(samples);
        load([](Scene& scene) {
            backdropCamera(scene, "Camera", kSky);
            Material& red = build::material(scene, "Red", {1, 0, 0, 1}, 0, 1, Shading::Unlit);
            build::part(scene.create("Root"), "Cube", meshes::box({1, 1, 1}), &red);
            Object& ui = pixelCanvas(scene);
            shape(ui, "Badge", {30, 270}, {40, 40}, {0, 0, 1, 1}, ImageShape::Rectangle);
            Object& label = ui.addChild("Label");
            label.add<UiRect>().at({0, 0}, {190, 40}, {100, 30});
            build::label(label, "I", 30, TextAnchor::MiddleLeft, kBlack);
        });
        auto cube = [&] { return engine.find("Cube")->get<MeshRenderer>(); };
        struct Change {
            const char* what;
            std::function<void()> make;
        };
        const Change changes[] = {
            {"the cube moved", [&] { engine.find("Cube")->transform.localPosition.x = 0.6f; }},
            {"its colour",
             [&] {
                 cube()->material->color = {0, 1, 0, 1};
             }},
            {"its mesh made anew, larger",
             [&] {
                 cube()->mesh.reset();
                 cube()->mesh = meshes::box({2, 2, 2});
             }},
            {"its mesh's vertices",
             [&] {
                 for (Vec3& p : cube()->mesh->positions) p *= 0.5f;
                 ++cube()->mesh->version;
             }},
            {"the camera's clear colour",
             [&] {
                 engine.find("Camera")->get<Camera>()->clearColor = {1, 1, 0, 1};
             }},
            {"the camera turned", [&] { engine.find("Camera")->transform.localPosition.y = 0.4f; }},
            {"a UI colour",
             [&] {
                 engine.find("Badge")->get<Image>()->color = {1, 0, 1, 1};
             }},
            {"a UI picture", [&] { engine.find("Badge")->get<Image>()->picture = "intro_observation"; }},
            {"a text", [&] { engine.find("Label")->get<Text>()->setText("IIII"); }},
            {"the caption", [&] { renderer->setCaption("Step 1"); }},
            {"the screen turned", [&] { engine.screen().setOrientation(Orientation::LandscapeLeft); }},
        };
        Frame before = draw();
        long drawn = renderer->framesDrawn();
        EXPECT_TRUE(draw().rgba == before.rgba);
        EXPECT_EQ(renderer->framesDrawn(), drawn);
        EXPECT_EQ(renderer->framesReused(), 1);
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            change.make();
            engine.frame();
            Frame after = draw();
            EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
            EXPECT_FALSE(after.rgba == before.rgba);
            drawn = renderer->framesDrawn();
            // And once drawn, the same frame again is not.
            engine.frame();
            EXPECT_TRUE(draw().rgba == after.rgba);
            EXPECT_EQ(renderer->framesDrawn(), drawn);
            before = after;
        }
        engine.screen().setOrientation(Orientation::Portrait);
        renderer->setCaption("");
    }
}

// A frame where only some meshes moved is drawn anew only around them, and gives the picture a
// full draw gives, byte for byte: lit sloping edges (smoothed without multisampling), a
// half-transparent panel and a text over the turning mesh, a second camera in a corner with a
// mesh of its own, a static ground reaching under the turning mesh, two small turning meshes
// far apart in opposite corners and a long thin one swinging across the screen (a box around
// all that moved would hold nearly the whole screen; only the outlines of what moved are drawn).
TEST_F(RenderTest, AFrameWhereOnlyMeshesMovedIsDrawnOnlyWhereTheyWereAndAreAndMatchesAFullDraw) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        useSamples(samples);
        auto full = std::make_unique<render::Renderer>(render::builtPictureFolder(), samples);
        full->setDrawChangesOnly(false);
        load([](Scene& scene) {
            backdropCamera(scene, "Main", kSky);
            Object& corner = scene.create("Corner");
            auto& camera = corner.add<Camera>();
            camera.depth = 2;
            camera.viewport = {0.6f, 0.7f, 0.4f, 0.3f};
            camera.cullingMask = 1u << 3;
            corner.transform.localPosition = {0, 0, 5};
            Material& grey = build::material(scene, "Grey", {0.7f, 0.7f, 0.72f, 1}, 0.5f, 24);
            Material& ground = build::material(scene, "Ground", {0.4f, 0.6f, 0.3f, 1}, 0.05f, 4);
            build::part(scene.create("Ground"), "", meshes::cylinder(3.0f, 0.1f, 48), &ground, {0, -1.2f, 0});
            build::part(scene.create("Turning"), "", meshes::box({0.9f, 1.4f, 0.6f}), &grey, {0.3f, 0, 0});
            build::part(scene.create("Still"), "", meshes::box({0.4f, 0.4f, 0.4f}), &grey, {-1.3f, 1.4f, 0});
            build::part(scene.create("HighLeft"), "", meshes::box({0.3f, 0.3f, 0.3f}), &grey, {-1.5f, 2.4f, 0});
            build::part(scene.create("LowRight"), "", meshes::box({0.3f, 0.3f, 0.3f}), &grey, {1.3f, -0.75f, 0.8f});
            build::part(scene.create("Pole"), "", meshes::box({0.06f, 4.5f, 0.06f}), &grey, {-0.4f, 0.3f, 0.5f});
            Object& spinner = scene.create("Spinner");
            spinner.layer = 3;
            build::part(spinner, "", meshes::box({1.2f, 1.2f, 1.2f}), &grey);
            Object& ui = pixelCanvas(scene);
            shape(ui, "Panel", {100, 90}, {180, 100}, {1, 1, 1, 0.85f}, ImageShape::Rounded).cornerRadius = 12;
            Object& label = ui.addChild("Label");
            label.add<UiRect>().at({0, 0}, {190, 40}, {110, 150});
            build::label(label, "Turning", 24, TextAnchor::MiddleCenter, kBlack);
        });
        const int area = 200 * 300;
        Frame first = draw();
        full->draw(engine);
        long partial = 0, drawnAnew = 0;
        for (int step = 1; step <= 12; ++step) {
            SCOPED_TRACE(step);
            float angle = glm::radians(7.0f * static_cast<float>(step));
            engine.find("Turning")->transform.localRotation = glm::angleAxis(angle, Vec3(0.3f, 1, 0.1f));
            for (const char* name : {"HighLeft", "LowRight"})
                engine.find(name)->transform.localRotation = glm::angleAxis(angle, Vec3(1, 0.5f, 0.2f));
            engine.find("Pole")->transform.localRotation = glm::angleAxis(glm::radians(35.0f) - angle,
                                                                          Vec3(0.1f, 0.2f, 1));
            if (step % 4 == 0) engine.find("Spinner")->transform.localRotation = glm::angleAxis(angle, Vec3(1, 1, 0));
            Frame changed = draw();
            if (renderer->pixelsDrawnLast() < area) ++partial;
            drawnAnew += renderer->pixelsDrawnLast();
            full->draw(engine);
            Frame whole;
            ASSERT_TRUE(full->readPixels(whole.rgba, whole.width, whole.height));
            EXPECT_EQ(full->pixelsDrawnLast(), area);
            ASSERT_TRUE(changed.rgba == whole.rgba) << "the frame drawn in part differs from the one drawn in full";
            EXPECT_FALSE(changed.rgba == first.rgba);
        }
        EXPECT_EQ(partial, 12) << "frames drawn in part";
        EXPECT_LT(drawnAnew, 12L * area * 2 / 3) << "pixels drawn anew over the 12 frames";
        // A change of more than meshes (the UI) is drawn in full.
        engine.find("Panel")->get<Image>()->color = {1, 1, 1, 0.5f};
        engine.frame();
        draw();
        EXPECT_EQ(renderer->pixelsDrawnLast(), area);
        full.reset();
    }
}

// In a frame drawn in part, each UI draw touches only its own pixels drawn anew: shapes and a
// text that the turning mesh's part crosses, a turned panel whose box is wider than itself, and
// a panel away from the mesh, come out as in the frame drawn in full.
TEST_F(RenderTest, TheUiOverAndBesideTurningMeshesIsDrawnInPartAsInFull) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        useSamples(samples);
        auto full = std::make_unique<render::Renderer>(render::builtPictureFolder(), samples);
        full->setDrawChangesOnly(false);
        load([](Scene& scene) {
            backdropCamera(scene, "Main", kSky);
            Material& grey = build::material(scene, "Grey", {0.7f, 0.7f, 0.72f, 1}, 0.5f, 24);
            build::part(scene.create("Turning"), "", meshes::box({0.9f, 1.4f, 0.6f}), &grey, {0.2f, 0, 0});
            Object& ui = pixelCanvas(scene);
            shape(ui, "Away", {45, 30}, {70, 40}, {1, 1, 1, 0.85f}, ImageShape::Rounded).cornerRadius = 10;
            Image& tilted = shape(ui, "Tilted", {100, 160}, {150, 56}, {0.9f, 0.4f, 0.2f, 0.7f}, ImageShape::Rounded);
            tilted.cornerRadius = 14;
            tilted.object().transform.localRotation = glm::angleAxis(glm::radians(25.0f), Vec3(0, 0, 1));
            // An opaque panel over the mesh's lower half: the view behind it is drawn only along
            // its border, which the pixels beside it read.
            shape(ui, "Panel", {105, 105}, {150, 100}, {0.1f, 0.16f, 0.3f, 1}, ImageShape::Rounded).cornerRadius = 12;
            shape(ui, "Dot", {135, 115}, {48, 48}, {0.2f, 0.8f, 0.3f, 1}, ImageShape::Circle);
            shape(ui, "Hoop", {65, 200}, {56, 56}, {1, 1, 0.2f, 1}, ImageShape::Ring).ringWidth = 0.3f;
            shape(ui, "Bar", {100, 250}, {190, 12}, {0.1f, 0.1f, 0.1f, 1}, ImageShape::Rectangle);
            Object& label = ui.addChild("Label");
            label.add<UiRect>().at({0, 0}, {190, 40}, {100, 140});
            build::label(label, "Across", 26, TextAnchor::MiddleCenter, kBlack);
        });
        const int area = 200 * 300;
        draw();
        full->draw(engine);
        for (int step = 1; step <= 8; ++step) {
            SCOPED_TRACE(step);
            engine.find("Turning")->transform.localRotation = glm::angleAxis(
                glm::radians(9.0f * static_cast<float>(step)), Vec3(0.2f, 1, 0.3f));
            Frame changed = draw();
            EXPECT_LT(renderer->pixelsDrawnLast(), area) << "a frame drawn in part";
            full->draw(engine);
            Frame whole;
            ASSERT_TRUE(full->readPixels(whole.rgba, whole.width, whole.height));
            ASSERT_TRUE(changed.rgba == whole.rgba) << "the frame drawn in part differs from the one drawn in full";
        }
        full.reset();
    }
}

// Without multisampling the 3D view's edges are smoothed by a pass over it: a gently sloping
// edge gets in-between shades along its stairs as with multisampling, while a line two pixels
// wide keeps its full colour where it crosses a bar and leaves no halo beside the crossing.
TEST_F(RenderTest, SlopingEdgesAreSmoothedAndThinLinesKeptWithOrWithoutMultisampling) {
    for (int samples : {0, 4}) {
        SCOPED_TRACE("samples " + std::to_string(samples));
        useSamples(samples);
        load([](Scene& scene) {
            backdropCamera(scene, "Main", kBlack);
            Material& white = build::material(scene, "White", {1, 1, 1, 1}, 0, 1, Shading::Unlit);
            Material& red = build::material(scene, "Red", {1, 0, 0, 1}, 0, 1, Shading::Unlit);
            // 52 pixels to a unit at the camera's distance. The slab's top edge rises 5 degrees
            // across the screen, about 85 pixels above the bottom.
            Object& slab = build::part(scene.create("Slab"), "", meshes::box({10, 2, 0.1f}), &white, {0, -2.4f, 0});
            slab.transform.localRotation = glm::angleAxis(glm::radians(5.0f), Vec3(0, 0, 1));
            // A vertical line two pixels wide in front of a red bar, in the upper half.
            build::part(scene.create("Bar"), "", meshes::box({10, 0.2f, 0.1f}), &red, {0, 1.5f, 0});
            build::part(scene.create("Line"), "", meshes::box({2.0f / 52, 3, 0.1f}), &white, {0, 1.5f, 0.5f});
        });
        Frame f = draw();
        int shaded = 0;
        for (int x = 40; x < 160; ++x) {
            bool between = false;
            for (int y = 60; y < 110; ++y) between = between || (f.at(x, y).r > 40 && f.at(x, y).r < 215);
            shaded += between ? 1 : 0;
        }
        EXPECT_GT(shaded, 60) << "columns with in-between shades on the sloping edge, of 120";

        // The line, where it crosses the bar and above it; beside it, the bar and the black.
        int barY = 150 + static_cast<int>(1.5f * 52);
        for (int y : {barY, barY + 20}) {
            EXPECT_TRUE(near(f.at(99, y), {255, 255, 255}, 8)) << y << " " << f.at(99, y);
            EXPECT_TRUE(near(f.at(100, y), {255, 255, 255}, 8)) << y << " " << f.at(100, y);
        }
        for (int x : {95, 97, 102, 104}) {
            EXPECT_TRUE(near(f.at(x, barY), {255, 0, 0}, 8)) << x << " " << f.at(x, barY);
            EXPECT_TRUE(near(f.at(x, barY + 8), {0, 0, 0}, 8)) << x << " " << f.at(x, barY + 8);
        }
    }
}

// The edge marks are a cheaper first look than the smoothing's own test: every pixel that test
// takes for an edge must be marked, whichever place it holds in the rasterizer's 2x2 quads, at
// the view's borders too (odd sizes), and few others. The view is a pattern of steps, single
// pixels and a ramp; the marking draws black over a white target where it marks.
TEST_F(RenderTest, TheEdgeMarksHoldEveryPixelTheSmoothingTakesForAnEdge) {
    using namespace render;
    for (auto [width, height] : {std::pair{37, 29}, std::pair{40, 32}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::vector<unsigned char> view(static_cast<size_t>(width) * height * 4, 0);
        std::vector<float> luma(static_cast<size_t>(width) * height);
        unsigned seed = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                const unsigned r = (seed >> 16) & 0xff;
                // Flat patches of a few levels, lone pixels, and a ramp whose steps lie just about
                // the threshold.
                int level = ((x / 5 + y / 3) % 3) * 90;
                if (r < 12) level = 255 - level;
                if (y > height - 8) level = 100 + x * 4 + (r & 3);
                unsigned char* p = &view[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = static_cast<unsigned char>(level);
                p[1] = static_cast<unsigned char>(std::clamp(level + static_cast<int>(r % 7) - 3, 0, 255));
                p[2] = static_cast<unsigned char>(255 - level);
                p[3] = 255;
                luma[static_cast<size_t>(y) * width + x] = 0.299f * p[0] / 255.0f + 0.587f * p[1] / 255.0f +
                                                           0.114f * p[2] / 255.0f;
            }
        GLuint textures[2], fbo;
        glGenTextures(2, textures);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, view.data());
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);

        GlProgram marks(shaders::kRegionVertex, shaders::kEdgeFragment, "edge finding");
        marks.use();
        glUniform4f(marks.uniformLocation("uViewport"), 0, 0, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(marks.uniformLocation("uEdgeView"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float corners[] = {0, 0, w, 0, w, h, 0, 0, w, h, 0, h};
        GLuint vao, vbo;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        std::vector<unsigned char> marked(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, marked.data());
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(2, textures);

        // The smoothing's test: the four neighbours, clamped to the view.
        auto lumaAt = [&](int x, int y) {
            return luma[static_cast<size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
        };
        int edges = 0, missed = 0, extra = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float values[] = {lumaAt(x, y), lumaAt(x + 1, y), lumaAt(x - 1, y), lumaAt(x, y + 1),
                                        lumaAt(x, y - 1)};
                const float high = *std::max_element(std::begin(values), std::end(values));
                const float low = *std::min_element(std::begin(values), std::end(values));
                const float threshold = std::max(0.0312f, high * 0.125f);
                const bool isMarked = marked[(static_cast<size_t>(y) * width + x) * 4] == 0;
                if (high - low >= threshold) {
                    ++edges;
                    if (!isMarked) {
                        ++missed;
                        ADD_FAILURE() << "edge pixel (" << x << ", " << y << ") is not marked";
                    }
                } else if (isMarked && high - low < threshold - 0.001f) {
                    ++extra;
                }
            }
        EXPECT_GT(edges, width * height / 4) << "the pattern has edges";
        EXPECT_EQ(missed, 0);
        EXPECT_EQ(extra, 0) << "pixels marked well inside the threshold";
    }
}

// What the window's surface (the bound default framebuffer) holds, as a frame.
Frame shown(int width, int height) {
    Frame f;
    f.width = width;
    f.height = height;
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    using namespace render;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // Read bottom row first; the frame keeps its top row first.
    f.rgba.resize(rows.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * row], row, &f.rgba[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < f.rgba.size(); i += 4) f.rgba[i] = 255;
    return f;
}

// A frame drawn in full marks the edges of meshes of flat colours along the sides of their
// triangles (and at their ends) instead of over all they cover: the picture is the one marked
// over all they cover, where such meshes pass through each other along a sloping line, where the
// near plane cuts one in view, where one reaches from behind the eye into view, where one passes
// through another of its own colour, and seen through a translucent one.
TEST_F(RenderTest, EdgesMarkedAlongTheLinesOfFlatMeshesGiveThePictureMarkedOverAllTheyCover) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> build;
        int alongLines;  // meshes marked so, at least
    };
    auto flat = [](Scene& scene, const char* name, Color color) -> Material& {
        return build::material(scene, name, color, 0, 1, Shading::Unlit);
    };
    const Case cases[] = {
        {"through each other",
         [&](Scene& scene) {
             backdropCamera(scene, "Main", kSky);
             Material& grass = build::material(scene, "Grass", {0.4f, 0.6f, 0.3f, 1}, 0.05f, 4);
             Object& ground = build::part(scene.create("Ground"), "", meshes::box({8, 0.1f, 8}), &grass, {0, -1.5f, 0});
             ground.transform.localRotation = glm::angleAxis(glm::radians(12.0f), Vec3(1, 0, 0.2f));
             Object& cube = build::part(scene.create("Cube"), "", meshes::box({1.4f, 1.4f, 1.4f}),
                                        &flat(scene, "Red", {0.9f, 0.1f, 0.1f, 1}), {-0.3f, -1.3f, 0.5f});
             cube.transform.localRotation = glm::angleAxis(glm::radians(35.0f), glm::normalize(Vec3(1, 1, 0.3f)));
             build::part(scene.create("Apart"), "", meshes::cylinder(0.5f, 1.0f, 24),
                         &flat(scene, "Blue", {0.1f, 0.2f, 0.9f, 1}), {1.2f, 1.3f, 0});
         },
         2},
        {"cut by the near plane",
         [&](Scene& scene) {
             backdropCamera(scene, "Main", kSky);
             // A wall leaning over the eye, turned aside: the near plane cuts its top off along a
             // sloping line.
             Object& wall = build::part(scene.create("Wall"), "", meshes::box({6, 6, 0.02f}),
                                        &flat(scene, "Wall", {0.8f, 0.7f, 0.3f, 1}), {0, 0, 4.7f});
             wall.transform.localRotation = glm::angleAxis(glm::radians(25.0f), Vec3(0, 1, 0)) *
                                            glm::angleAxis(glm::radians(-70.0f), Vec3(1, 0, 0));
             build::part(scene.create("Far"), "", meshes::box({1, 1, 1}), &flat(scene, "Green", {0.2f, 0.8f, 0.3f, 1}),
                         {1.5f, -2.0f, -2});
         },
         1},
        {"from behind the eye, beside it",
         [&](Scene& scene) {
             backdropCamera(scene, "Main", kSky);
             // A long bar from behind the eye to far in front of it, passing below and beside the
             // near plane: its sides cross that plane out of view and come into view lower right.
             Object& bar = build::part(scene.create("Bar"), "", meshes::box({0.6f, 0.6f, 40}),
                                       &flat(scene, "Bar", {0.9f, 0.8f, 0.1f, 1}), {1.6f, -1.2f, 0});
             bar.transform.localRotation = glm::angleAxis(glm::radians(8.0f), Vec3(0, 1, 0));
         },
         1},
        {"one colour through itself, behind a translucent one",
         [&](Scene& scene) {
             backdropCamera(scene, "Main", kBlack);
             Material& white = flat(scene, "White", {0.95f, 0.95f, 0.9f, 1});
             Object& a = build::part(scene.create("A"), "", meshes::box({2.4f, 0.5f, 0.5f}), &white, {0, 0.6f, 0});
             a.transform.localRotation = glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1));
             Object& b = build::part(scene.create("B"), "", meshes::box({0.5f, 2.4f, 0.5f}), &white, {0.2f, 0.6f, 0});
             b.transform.localRotation = glm::angleAxis(glm::radians(-15.0f), Vec3(0.3f, 0, 1));
             Object& ring = build::part(scene.create("Ring"), "", meshes::torus(0.8f, 0.2f, 40, 12),
                                        &flat(scene, "Orange", {1, 0.5f, 0.1f, 1}), {0, -1.6f, 0});
             ring.transform.localRotation = glm::angleAxis(glm::radians(60.0f), Vec3(1, 0.2f, 0));
             build::part(scene.create("Haze"), "", meshes::box({5, 5, 0.2f}),
                         &flat(scene, "Haze", {0.8f, 0.85f, 0.9f, 0.5f}), {0, 0, 2.5f});
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSamples(0);
        auto outlined = std::make_unique<render::Renderer>(render::builtPictureFolder(), 0);
        outlined->setMarkAlongLines(false);
        load(c.build);
        Frame along = draw();
        EXPECT_GE(renderer->meshesMarkedAlongLines(), c.alongLines);
        outlined->draw(engine);
        EXPECT_EQ(outlined->meshesMarkedAlongLines(), 0);
        Frame whole;
        ASSERT_TRUE(outlined->readPixels(whole.rgba, whole.width, whole.height));
        EXPECT_TRUE(along.rgba == whole.rgba) << "the edges marked along lines smooth another picture";
        outlined.reset();
    }
}

// What the window's surface shows after a present: the output upright, pixel for pixel where the
// sizes agree and scaled where they do not (a corner of each colour tells a flip or a shift).
TEST_F(RenderTest, ThePresentedSurfaceShowsTheFrameUprightWhetherScaledOrNot) {
    load([](Scene& scene) {
        backdropCamera(scene, "Camera", kSky);
        Object& ui = pixelCanvas(scene);
        shape(ui, "TopLeft", {50, 225}, {100, 150}, {1, 0, 0, 1}, ImageShape::Rectangle);
        shape(ui, "TopRight", {150, 225}, {100, 150}, {0, 1, 0, 1}, ImageShape::Rectangle);
        shape(ui, "BottomLeft", {50, 75}, {100, 150}, {0, 0, 1, 1}, ImageShape::Rectangle);
        shape(ui, "Disc", {150, 75}, {40, 40}, {1, 1, 1, 1}, ImageShape::Circle);
    });
    draw();
    int width = 0, height = 0;
    window.drawableSize(width, height);
    ASSERT_EQ(width, 64);
    renderer->present(64, 64);
    const Frame scaled = shown(64, 64);
    const struct {
        int x, y;
        Pixel colour;
    } corners[] = {{10, 54, {255, 0, 0}}, {54, 54, {0, 255, 0}}, {10, 10, {0, 0, 255}}, {54, 10, expected(kSky)}};
    for (const auto& c : corners) EXPECT_TRUE(near(scaled.at(c.x, c.y), c.colour)) << c.x << "," << c.y;

    // A frame of the surface's own size: every pixel as drawn.
    engine.screen().setBaseSize(64, 64);
    engine.frame();
    const Frame square = draw();
    ASSERT_EQ(square.width, 64);
    renderer->present(64, 64);
    const Frame same = shown(64, 64);
    EXPECT_TRUE(same.rgba == square.rgba);
}

// A renderer's first frame goes to the surface with the UI's picture program, later frames with
// a program of their own: the surface shows the same, pixel for pixel where the sizes agree (a
// translucent colour, a picture, glyphs and a shape's edge in the frame) and scaled where not.
TEST_F(RenderTest, AFirstFrameIsPresentedAsLaterFramesAre) {
    for (const auto& [width, height] : {std::pair(64, 64), std::pair(200, 300)}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        useSamples(0);
        engine.screen().setBaseSize(width, height);
        load([](Scene& scene) {
            backdropCamera(scene, "Camera", kSky);
            Object& ui = build::canvas(scene, "Ui", 0, {64, 64}, 0.0f);
            shape(ui, "Glass", {20, 40}, {30, 30}, {0.2f, 0.6f, 1, 0.45f}, ImageShape::Rectangle);
            shape(ui, "Disc", {44, 20}, {24, 24}, {0.9f, 0.8f, 0.1f, 1}, ImageShape::Circle);
            Object& photo = ui.addChild("Photo");
            photo.add<UiRect>().at({0, 0}, {24, 24}, {44, 48});
            photo.add<Image>().picture = "onboarding_welcome";
            Object& label = ui.addChild("Label");
            label.add<UiRect>().at({0, 0}, {60, 16}, {32, 8});
            build::label(label, "Level", 12, TextAnchor::MiddleCenter, {1, 1, 1, 1});
        });
        draw();
        renderer->present(64, 64);
        const Frame first = shown(64, 64);
        renderer->setRedrawUnchanged(true);
        const Frame drawn = draw();
        renderer->present(64, 64);
        const Frame later = shown(64, 64);
        EXPECT_EQ(renderer->framesDrawn(), 2);
        EXPECT_TRUE(first.rgba == later.rgba);
        if (width == 64) {
            EXPECT_TRUE(later.rgba == drawn.rgba);
        }
    }
}

// Offered the surface, a first frame that is a page over the whole screen of the surface's size is
// drawn straight into it: the surface shows what the same frame drawn into the output and
// presented shows, the output holds no frame until the next is drawn (in full, though unchanged),
// and the present between draws nothing. A first frame with the view in it, or of another size,
// goes to the output as ever.
TEST_F(RenderTest, AFirstFrameOfAPageOfTheSurfacesSizeIsDrawnStraightIntoTheSurface) {
    const struct Case {
        const char* name;
        int width, height;
        Vec2 pageSize;
        bool intoSurface;
    } cases[] = {
        {"a page of the surface's size", 64, 64, {64, 64}, true},
        {"a page short of the screen: the view shows", 64, 64, {64, 40}, false},
        {"a screen of another size", 200, 300, {200, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer = std::make_unique<render::Renderer>(render::builtPictureFolder(), 0);
        engine.screen().setBaseSize(c.width, c.height);
        load([&](Scene& scene) {
            backdropCamera(scene, "Camera", kSky);
            Object& ui = build::canvas(scene, "Ui", 0, {static_cast<float>(c.width), static_cast<float>(c.height)},
                                       0.0f);
            const Vec2 centre{c.width / 2.0f, c.height - c.pageSize.y / 2};
            shape(ui, "Page", centre, c.pageSize, {0.1f, 0.16f, 0.28f, 1}, ImageShape::Rectangle);
            shape(ui, "Glass", {20, 40}, {30, 30}, {0.2f, 0.6f, 1, 0.45f}, ImageShape::Rectangle);
            shape(ui, "Disc", {44, 20}, {24, 24}, {0.9f, 0.8f, 0.1f, 1}, ImageShape::Circle);
            Object& label = ui.addChild("Label");
            label.add<UiRect>().at({0, 0}, {60, 16}, {32, 8});
            build::label(label, "Level", 12, TextAnchor::MiddleCenter, {1, 1, 1, 1});
        });
        {
            using namespace render;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClearColor(1, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        renderer->offerSurface(64, 64);
        renderer->draw(engine);
        EXPECT_EQ(renderer->outputHoldsFrame(), !c.intoSurface);
        const Frame before = shown(64, 64);
        const render::Renderer::PixelBox box = renderer->present(64, 64);
        EXPECT_EQ(box.w, 64);
        const Frame first = shown(64, 64);
        if (c.intoSurface) {
            EXPECT_TRUE(first.rgba == before.rgba);  // the present drew nothing
            std::vector<unsigned char> rgba;
            int w = 0, h = 0;
            EXPECT_FALSE(renderer->readPixels(rgba, w, h));
            EXPECT_EQ(renderer->writePng("/tmp/unused.png").error(),
                      "Renderer::writePng(): the last frame went straight to the window");
        }
        // The next frame, like the first, is drawn all the same when the output lacks the first.
        const Frame second = draw();
        EXPECT_EQ(renderer->framesDrawn(), c.intoSurface ? 2 : 1);
        EXPECT_TRUE(renderer->outputHoldsFrame());
        renderer->present(64, 64);
        EXPECT_TRUE(shown(64, 64).rgba == first.rgba);
        if (c.width == 64) {
            EXPECT_TRUE(second.rgba == first.rgba);
        }
    }
}

// Presented with the last present kept on the surface, a frame is drawn there only inside the box
// around what changed since, also over several frames drawn in between and when scaled to the
// surface; the surface then holds what a present in full would show.
TEST_F(RenderTest, APresentKeepingTheLastRedrawsOnlyTheBoxThatChangedSinceAndShowsTheWholeFrame) {
    load([](Scene& scene) {
        backdropCamera(scene, "Main", kSky);
        Material& grey = build::material(scene, "Grey", {0.7f, 0.7f, 0.72f, 1}, 0.5f, 24);
        build::part(scene.create("Turning"), "", meshes::box({0.5f, 0.8f, 0.4f}), &grey, {0.4f, 0, 0});
        build::part(scene.create("HighLeft"), "", meshes::box({0.3f, 0.3f, 0.3f}), &grey, {-1.2f, 2.2f, 0});
        build::part(scene.create("LowRight"), "", meshes::box({0.3f, 0.3f, 0.3f}), &grey, {1.1f, -2.2f, 0});
        // A sloping edge behind the turning box: where the box hides it, its stairs end, and the
        // smoothing changes pixels of it beyond the box's outlines, within the smoothing's reach.
        Material& white = build::material(scene, "White", {1, 1, 1, 1}, 0, 1, Shading::Unlit);
        Object& slab = build::part(scene.create("Slab"), "", meshes::box({10, 0.6f, 0.1f}), &white, {0, 0.1f, -0.6f});
        slab.transform.localRotation = glm::angleAxis(glm::radians(4.0f), Vec3(0, 0, 1));
        shape(pixelCanvas(scene), "Panel", {100, 40}, {180, 60}, {1, 1, 1, 0.85f}, ImageShape::Rounded);
    });
    auto turn = [&](const char* name, int step) {
        const float angle = glm::radians(9.0f * static_cast<float>(step));
        engine.find(name)->transform.localRotation = glm::angleAxis(angle, Vec3(0.3f, 1, 0.1f));
    };
    const int surfaceArea = 64 * 64;
    // The frame at the surface's size, and larger than the surface (scaled down to it). The small
    // frame is multisampled, and smoothed: the smoothing's reach widens each change across most
    // of it, and only the pixels within that reach are copied into the box shown.
    const struct { int width, height, samples; } cases[] = {{64, 64, 4}, {64, 64, 0}, {200, 300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " samples " + std::to_string(c.samples));
        useSamples(c.samples);
        engine.screen().setBaseSize(c.width, c.height);
        engine.frame();
        draw();
        // A new size of the frame is presented in full; then a present with nothing drawn since
        // draws nothing.
        render::Renderer::PixelBox box = renderer->present(64, 64, true);
        EXPECT_EQ(box.w * box.h, surfaceArea);
        box = renderer->present(64, 64, true);
        EXPECT_EQ(box.w * box.h, 0);
        for (int step = 1; step <= 8; ++step) {
            SCOPED_TRACE(step);
            turn("Turning", step);
            draw();
            // Now and then two frames are drawn before one is presented: the first one's change
            // far from the second's.
            if (step % 3 == 0) {
                turn(step % 2 ? "HighLeft" : "LowRight", step);
                draw();
                turn("Turning", -step);
                draw();
            }
            box = renderer->present(64, 64, true);
            EXPECT_GT(box.w * box.h, 0);
            if (c.width != 64 || c.samples > 0) {
                EXPECT_LT(box.w * box.h, surfaceArea / 2);
            }
            const Frame kept = shown(64, 64);
            const render::Renderer::PixelBox whole = renderer->present(64, 64);
            EXPECT_EQ(whole.w * whole.h, surfaceArea);
            ASSERT_TRUE(kept.rgba == shown(64, 64).rgba) << "the surface shows a part of an earlier frame";
        }
        // A frame drawn in full (the UI changed) is presented in full.
        engine.find("Panel")->get<Image>()->color = {1, 1, 1, 0.5f + 0.1f * static_cast<float>(&c - cases)};
        engine.frame();
        draw();
        box = renderer->present(64, 64, true);
        EXPECT_EQ(box.w * box.h, surfaceArea);
    }
    // Without the last present kept, a present is in full whatever changed.
    turn("Turning", 20);
    draw();
    const render::Renderer::PixelBox box = renderer->present(64, 64);
    EXPECT_EQ(box.w * box.h, surfaceArea);
}

// Misuse of the renderer and shaders that do not build fail with one message naming the function
// that was called (and, for a shader, which one and the driver's reason).
TEST_F(RenderTest, MisuseAndBrokenShadersNameTheFunctionCalled) {
    constexpr const char*
        kVertex = "#version 300 es\nout vec4 vTint;\nvoid main() { vTint = vec4(1.0); gl_Position = vec4(0.0); }\n";
    constexpr const char* kFragment =
        "#version 300 es\nprecision mediump float;\nin vec4 vTint;\nout vec4 colour;\nvoid main() { colour = vTint; "
        "}\n";
    constexpr const char* kOtherFragment =
        "#version 300 es\nprecision mediump float;\nin vec3 vTint;\nout vec4 colour;\nvoid main() { colour = "
        "vec4(vTint, 1.0); }\n";
    constexpr const char* kBroken = "#version 300 es\nvoid main() { undeclared = 1; }\n";
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;  // how the message starts
    };
    const Case cases[] = {
        {"a vertex shader that does not compile", [&] { render::GlProgram(kBroken, kFragment, "test"); },
         "GlProgram::GlProgram(): the test vertex shader does not compile: "},
        {"a fragment shader that does not compile", [&] { render::GlProgram(kVertex, kBroken, "test"); },
         "GlProgram::GlProgram(): the test fragment shader does not compile: "},
        {"shaders that do not link", [&] { render::GlProgram(kVertex, kOtherFragment, "test"); },
         "GlProgram::GlProgram(): the test program does not link: "},
        {"presenting before a frame is drawn", [&] { renderer->present(64, 64); },
         "Renderer::present(): no frame has been drawn yet"},
        {"drawing on a screen without pixels",
         [&] {
             engine.screen().setBaseSize(0, 300);
             renderer->draw(engine);
         },
         "Renderer::draw(): the screen has no pixels (0x300)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        try {
            c.call();
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    }
    auto written = renderer->writePng("/tmp/unused.png");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "Renderer::writePng(): no frame has been drawn yet");
    render::GlProgram working(kVertex, kFragment, "test");
    EXPECT_TRUE(working.valid());
}

TEST(SoftwareRasterizer, IsToldFromTheRendererName) {
    EXPECT_TRUE(render::isSoftwareRasterizer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(render::isSoftwareRasterizer("Google SwiftShader"));
    EXPECT_TRUE(render::isSoftwareRasterizer("softpipe"));
    EXPECT_FALSE(render::isSoftwareRasterizer("Mali-G78"));
    EXPECT_FALSE(render::isSoftwareRasterizer("Adreno (TM) 730"));
    EXPECT_FALSE(render::isSoftwareRasterizer(""));
}

}  // namespace
}  // namespace survexa::testing
