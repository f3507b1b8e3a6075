// The real program draws the real scenes: offscreen screenshots everywhere, and a window under
// a virtual X server when one can be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "render_support.h"
#include "support/harness.h"

namespace survexa::testing {
namespace {

const char* kToMenu = "tap OnboardingBtn\nwait 1\n";

TEST(Program, OffscreenScreenshotsOfTheScenes) {
    TempDir dir;
    std::string script = std::string(kToMenu) + "screenshot " + dir.file("menu.png") +
                         "\ntap ObservationBtn\nframes 20\nscreenshot " + dir.file("practical.png") +
                         "\ndump\nback\nframes 2\n" + kToMenu + "tap PartsBtn\nframes 20\nscreenshot " +
                         dir.file("parts.png") + "\ndump\nback\nframes 2\n" + kToMenu +
                         "tap FinishesBtn\nframes 20\nscreenshot " + dir.file("finish.png") + "\ndump\n";
    auto r = runProgram({"--offscreen", "--prefs", dir.file("prefs.json")}, script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto snapshots = r.snapshots();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0]["scene"], "PracticalSceneTS");
    EXPECT_EQ(snapshots[1]["scene"], "PartsTS");
    EXPECT_EQ(snapshots[2]["scene"], "FinishSceneTS");
    std::vector<Frame> shots;
    for (const char* name : {"menu.png", "practical.png", "parts.png", "finish.png"}) {
        SCOPED_TRACE(name);
        Frame png = readPng(dir.file(name));
        EXPECT_EQ(png.width, 540);
        EXPECT_EQ(png.height, 960);
        shots.push_back(std::move(png));
    }
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NE(shots[i].rgba, shots[i - 1].rgba) << "screenshot " << i;

    // A button of each scene shows its colour where the scene puts it: the image's colour tinted
    // by its normal state, right of the caption and inside the rounded corners.
    struct Case {
        size_t shot;
        std::string script, button;
    };
    const Case cases[] = {
        {0, kToMenu, "ObservationBtn"},
        {1, std::string(kToMenu) + "tap ObservationBtn\nframes 20\n", "InfoBtn"},
        {2, std::string(kToMenu) + "tap PartsBtn\nframes 20\n", "IntroBtn"},
        {3, std::string(kToMenu) + "tap FinishesBtn\nframes 20\n", "ShareBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        App app(dir.file("inprocess.json"));
        ASSERT_TRUE(app.run(c.script));
        Object& button = *app.engine().find(c.button);
        ASSERT_TRUE(button.visible());
        Rect rect = app.engine().ui().screenRect(button);
        Color color = button.get<Image>()->color * button.get<Button>()->colors.normalColor;
        Pixel seen = shots[c.shot].at(static_cast<int>(rect.x + rect.width - 16), static_cast<int>(rect.center().y));
        EXPECT_TRUE(near(seen, expected(color))) << seen << " for " << expected(color);
    }
}

// During a sight the swipe hint sits on the eyepiece's black below the round field: nothing of
// the world behind the telescope view (such as the prism pole's foot) shows around it.
TEST(Program, TheSwipeHintSitsOnTheEyepieceDuringASight) {
    TempDir dir;
    const std::string
        toSight = std::string(kToMenu) +
                  "tap ObservationBtn\nframes 20\ntap InfoBtn\nframes 20\ntap InfoBtn\nframes 20\n"
                  "tap InfoBtn\nframes 30\ntap MainBtn\nwait 3\ntap MainBtn\nwait 3\ntap MainBtn\nwait 1\n";
    auto r = runProgram({"--offscreen", "--prefs", dir.file("prefs.json")},
                        toSight + "screenshot " + dir.file("sight.png") + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Frame shot = readPng(dir.file("sight.png"));
    ASSERT_EQ(shot.height, 960);

    App app(dir.file("inprocess.json"));
    ASSERT_TRUE(app.run(toSight));
    Object& hint = *app.engine().find("LeftRight");
    ASSERT_TRUE(hint.visible());
    Rect rect = app.engine().ui().screenRect(hint);
    // The hint's rows above and below its caption, over its whole width.
    for (int y : {static_cast<int>(rect.y + 3), static_cast<int>(rect.y + rect.height - 3)})
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            Pixel p = shot.at(x, y);
            ASSERT_TRUE(p.r < 60 && p.g < 60 && p.b < 60) << p << " at " << x << ", " << y;
        }
}

// An offscreen run draws only the frames it writes out; one that draws every frame (to measure
// them) writes the same pictures, fading key colours included.
TEST(Program, DrawingEveryFrameChangesNoPicture) {
    TempDir dir;
    // The panel's keys change colour when F1 is pressed; the picture is taken during the fade.
    const std::string script = std::string(kToMenu) +
                               "tap StationOrientationBtn\nframes 1\ntap InfoBtn\ntap InfoBtn\ntap MainBtn\n"
                               "tap FOne\nframes 2\nscreenshot ";
    std::vector<Frame> shots;
    for (bool every : {false, true}) {
        std::vector<std::string> args{"--offscreen", "--prefs", dir.file(every ? "every.json" : "some.json")};
        if (every) args.push_back("--draw-every-frame");
        const std::string file = dir.file(every ? "every.png" : "some.png");
        auto r = runProgram(args, script + file + "\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        shots.push_back(readPng(file));
        ASSERT_EQ(shots.back().width, 960);  // the panel is shown in landscape
    }
    EXPECT_TRUE(shots[0].rgba == shots[1].rgba);
}

TEST(Program, ScreenshotOfAFolderThatDoesNotExistIsAScriptError) {
    auto r = runProgram({"--offscreen", "--prefs", "/nonexistent/prefs.json"}, "screenshot /nonexistent/dir/x.png\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

// The first scene starts while the window opens; a window without a display ends the run with
// one line and leaves the preferences as they were, whether the video driver asked for is missing
// or SDL falls back to one that shows nothing.
TEST(Program, NoDisplayEndsWithOneLineAndLeavesThePreferences) {
    TempDir dir;
    const std::string prefs = dir.file("prefs.json");
    const std::string before = "{\n  \"FIRSTTIMEOPENING\": 0,\n  \"IsFirst\": 1,\n  \"RATEUS\": \"LATER\"\n}\n";
    writeFile(prefs, before);
    std::filesystem::create_directory(dir.file("runtime"));  // no display server's socket in it
    std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
    const std::string runtime = "XDG_RUNTIME_DIR='" + dir.file("runtime") + "' ";
    struct Case {
        const char* driver;  // SDL_VIDEODRIVER, or empty for SDL's own choice
        const char* says;
    };
    const Case cases[] = {{"x11", "cannot start the video: x11 not available"},
                          {"", "cannot start the video: SDL has only its offscreen driver here"}};
    for (const Case& c : cases) {
        for (const std::string& file : {prefs, dir.file("missing.json")}) {
            SCOPED_TRACE(std::string(c.driver) + " " + file);
            std::string env = *c.driver ? "env -u DISPLAY -u WAYLAND_DISPLAY " + runtime + "SDL_VIDEODRIVER=" + c.driver
                                        : "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + runtime;
            std::string command = env + " '" + survexaBinary() + "' --prefs '" + file + "' >'" + dir.file("out") +
                                  "' 2>'" + dir.file("err") + "' </dev/null";
            int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 2);
            std::string err = readFile(dir.file("err"));
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
    EXPECT_EQ(readFile(prefs), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.json")));
}

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the program in a window on a virtual X server, its preferences in `dir`.
ProcessResult runWindowed(const TempDir& dir, const std::string& script) {
    return runProgram({"--dt", "0.05", "--prefs", dir.file("prefs.json")}, script, "xvfb-run -a");
}

bool logged(const Json& snapshot, const std::string& line) {
    for (const auto& l : snapshot["log"])
        if (l == line) return true;
    return false;
}

TEST(Program, WindowFollowsTheOrientationAndTapsReachTheScenes) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    auto r = runWindowed(dir, "dump\n" + std::string(kToMenu) + "tap ObservationBtn\nframes 5\ndump\nback\nframes 2\n" +
                                  kToMenu +
                                  "tap StationOrientationBtn\nframes 5\ntap SkipBtn\nframes 5\n"
                                  "call Guidance changeOrientation\nframes 3\nscreenshot " +
                                  dir.file("landscape.png") + "\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = r.snapshots();
    ASSERT_EQ(s.size(), 3u) << r.out;
    EXPECT_TRUE(logged(s[0], "window: 540x960")) << s[0]["log"];
    EXPECT_EQ(s[1]["scene"], "PracticalSceneTS");
    EXPECT_EQ(s[2]["orientation"], "landscape-left");
    EXPECT_TRUE(logged(s[2], "window: 960x540")) << s[2]["log"];
    Frame landscape = readPng(dir.file("landscape.png"));
    EXPECT_EQ(landscape.width, 960);
    EXPECT_EQ(landscape.height, 540);
}

}  // namespace
}  // namespace survexa::testing
