#pragma once
// Support for the renderer's tests: an offscreen GL context with a renderer, a small fixture
// scene of the test's own making, and reading pixels of the drawn frame or of a screenshot
// (origin bottom-left).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "render/gl_window.h"
#include "render/renderer.h"

namespace survexa::testing {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// A colour as the frame stores it.
inline Pixel expected(const Color& c) {
    auto v = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return {v(c.r), v(c.g), v(c.b)};
}

inline bool near(Pixel a, Pixel b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Pixel p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A frame read back: rows top first, as in a PNG.
struct Frame {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    // The pixel at (x, y), origin bottom-left as the engine counts.
    Pixel at(int x, int y) const {
        const unsigned char* p = &rgba[static_cast<size_t>(((height - 1 - y) * width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    Pixel at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

// A PNG file as a frame (empty when it cannot be read).
inline Frame readPng(const std::string& path) {
    Frame frame;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &frame.width, &frame.height, &channels, 4);
    if (data) {
        frame.rgba.assign(data, data + static_cast<size_t>(frame.width) * frame.height * 4);
        stbi_image_free(data);
    }
    return frame;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = window.open(render::Surface::Offscreen, 64, 64);
        ASSERT_TRUE(opened) << opened.error();
        renderer = std::make_unique<render::Renderer>(render::builtPictureFolder());
        engine.screen().setBaseSize(200, 300);
    }
    void TearDown() override { renderer.reset(); }
    // Draws from now on with this multisampling (0: none, edges smoothed by a pass instead).
    void useSamples(int samples) {
        renderer = std::make_unique<render::Renderer>(render::builtPictureFolder(), samples);
    }

    // Loads a scene built by `build` and runs its first frame.
    void load(std::function<void(Scene&)> build) {
        engine.registerScene("Fixture", std::move(build));
        engine.loadSceneNow("Fixture");
        engine.frame();
    }
    Frame draw() {
        renderer->draw(engine);
        Frame f;
        EXPECT_TRUE(renderer->readPixels(f.rgba, f.width, f.height));
        return f;
    }
    Rect rectOf(const std::string& name) { return engine.ui().screenRect(*engine.find(name)); }

    render::GlWindow window;
    std::unique_ptr<render::Renderer> renderer;
    Engine engine;
};

}  // namespace survexa::testing
