// Linked programs kept on disk: a later program of the same sources is linked from the kept
// binary and draws the same; a damaged or foreign binary is compiled again and replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "render/gl_program.h"
#include "render/program_cache.h"
#include "render/renderer_programs.h"
#include "render/shaders.h"
#include "render_support.h"
#include "scenes/build.h"
#include "scenes/meshes.h"
#include "support/harness.h"

namespace survexa::testing {
namespace {

namespace fs = std::filesystem;

// Follows a program from its sources to a file in the cache folder and back. Building a GlProgram
// with a cache looks for the file that pathFor derives from both sources; when it is missing or
// cannot be used, the sources are compiled and the file is written anew. The tests therefore build
// the same program repeatedly and read fromCache to learn which way it came, first for single
// programs, then for the renderer's whole set, and last by comparing drawn frames.
TEST_F(RenderTest, AProgramIsLinkedFromItsKeptBinaryUntilTheBinaryIsDamaged) {
    TempDir dir;
    const std::string folder = dir.file("programs");
    render::ProgramCache cache(folder);
    const char* vs = render::shaders::kUiVertex;
    // This variable hides the namespace alias of the same name, but a name before :: is looked up
    // among namespaces and types only, so fs::exists below still means the filesystem.
    const char* fs = render::shaders::kUiFragment;
    const std::string path = cache.pathFor(vs, fs);

    // The temporary is gone at the end of the statement, so the next build can only come from the
    // file it left.
    EXPECT_FALSE(render::GlProgram(vs, fs, "UI", &cache).fromCache()) << "nothing kept yet";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(render::GlProgram(vs, fs, "UI", &cache).fromCache());
    // Other sources are kept apart.
    render::GlProgram smoothing(render::shaders::kRegionVertex, render::shaders::kSmoothFragment, "smoothing", &cache);
    EXPECT_FALSE(smoothing.fromCache());
    EXPECT_NE(cache.pathFor(render::shaders::kRegionVertex, render::shaders::kSmoothFragment), path);

    // Measured while the file is whole: the damages below change its length, yet work from this
    // number.
    const auto size = fs::file_size(path);
    struct Damage {
        const char* what;
        std::function<void()> make;
    };
    const Damage damages[] = {
        {"cut short", [&] { fs::resize_file(path, size / 2); }},
        {"emptied", [&] { fs::resize_file(path, 0); }},
        {"the driver's bytes overwritten",
         [&] {
             // Opening for both reading and writing keeps the contents; out alone would empty the
             // file first.
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites 32 bytes starting 64 before the end. The last 32 stay and the length is
             // unchanged, so the file's size alone cannot reveal the damage.
             file.seekp(static_cast<std::streamoff>(size - 64));
             file.write(std::string(32, 'x').data(), 32);
         }},
        {"a length past the end",
         [&] {
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(20);  // the length field of the header
             // So close to the 32-bit limit that adding just 16 in 32 bits wraps to 0; a length
             // check done that way would let it through.
             const uint32_t huge = 0xfffffff0u;
             file.write(reinterpret_cast<const char*>(&huge), sizeof huge);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.make();
        // A damaged file must cost only a compile: the program is valid all the same, and building
        // it rewrites the file for the check below and for the next damage.
        render::GlProgram again(vs, fs, "UI", &cache);
        EXPECT_TRUE(again.valid());
        EXPECT_FALSE(again.fromCache());
        EXPECT_TRUE(render::GlProgram(vs, fs, "UI", &cache).fromCache()) << "the good binary was kept again";
    }
}

// Each kind of the renderer's programs, its sources cut down by their defines, has the interface
// the cache reads from those sources: a second start links every one from its kept binary.
TEST_F(RenderTest, EveryKindOfTheRenderersProgramsIsLinkedFromItsKeptBinary) {
    TempDir dir;
    render::ProgramCache cache(dir.file("programs"));
    // The first pass fills the empty folder and the second reads it. The first also shows that the
    // kinds do not share files: if two had the same path, the later one would already come from
    // the cache.
    for (int start = 0; start < 2; ++start) {
        const bool kept = start == 1;
        for (int shape = 0; shape < 4; ++shape)
            for (bool textured : {false, true}) {
                render::UiProgram ui(&cache, false, shape, textured);
                EXPECT_EQ(ui.program.fromCache(), kept) << "UI shape " << shape << (textured ? ", textured" : "");
            }
        EXPECT_EQ(render::UiProgram(&cache, true, 0, false).program.fromCache(), kept) << "glyphs";
        for (bool lit : {false, true})
            for (bool textured : {false, true})
                for (bool highlights : {false, true}) {
                    // Highlights are asked for only with lighting, which leaves six mesh kinds:
                    // two unlit and four lit.
                    if (highlights && !lit) continue;
                    render::MeshProgram mesh(&cache, lit, textured, highlights);
                    EXPECT_EQ(mesh.program.fromCache(), kept)
                        << "mesh" << (lit ? ", lit" : "") << (textured ? ", textured" : "")
                        << (highlights ? ", highlights" : "");
                }
        render::SmoothProgram smooth(&cache);
        EXPECT_EQ(smooth.edges.fromCache(), kept) << "edge finding";
        EXPECT_EQ(smooth.program.fromCache(), kept) << "edge smoothing";
        EXPECT_EQ(render::LineMarkProgram(&cache).program.fromCache(), kept) << "edge finding along lines";
    }
}

// The frame drawn with programs linked from kept binaries is the frame drawn with compiled ones.
TEST_F(RenderTest, ProgramsFromKeptBinariesDrawTheSameFrame) {
    TempDir dir;
    useSamples(0);
    // The scene is small but mixed, so that one frame needs several programs: the cube a mesh
    // program, the label glyphs, and the badge a circle's.
    load([](Scene& scene) {
        Object& camera = scene.create("Camera");
        camera.add<Camera>().clearColor = {0.2f, 0.3f, 0.4f, 1};
        camera.transform.localPosition = {0, 0, 5};
        Material& red = build::material(scene, "Red", {1, 0, 0, 1});
        build::part(scene.create("Root"), "Cube", meshes::box({1, 1, 1}), &red, {}, angleAxis(30.0f, kAxisY));
        Object& ui = build::canvas(scene, "Ui", 0, {200, 300}, 0.0f);
        Object& label = ui.addChild("Label");
        label.add<UiRect>().at({0, 0}, {190, 40}, {100, 30});
        build::label(label, "Level", 30, TextAnchor::MiddleCenter, kWhite);
        Object& badge = ui.addChild("Badge");
        badge.add<UiRect>().at({0, 0}, {60, 60}, {40, 250});
        build::fill(badge, {0, 1, 0, 1}).shape = ImageShape::Circle;
    });
    // Drawn before any renderer uses the folder, as the reference for both starts.
    Frame compiled = draw();
    // Start 0 finds the folder empty, compiles and keeps its programs; start 1 links from what
    // start 0 left.
    for (int start = 0; start < 2; ++start) {
        renderer = std::make_unique<render::Renderer>(render::builtPictureFolder(), 0, nullptr, dir.path());
        EXPECT_TRUE(draw().rgba == compiled.rgba) << "start " << start;
    }
    // Counts every entry in the folder, so a second start that kept further files under new names
    // would fail here too. A change to the scene or to the choice of programs changes this number.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 6)
        << "glyphs, a circle's edge and its plain inside, lit mesh, edge finding, edge smoothing";
}

}  // namespace
}  // namespace survexa::testing
