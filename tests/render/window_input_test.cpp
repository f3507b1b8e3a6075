// The real program in a window on a virtual X server, worked with the real mouse and keyboard
// (xdotool, through the X server's input): a returning learner closes the welcome and reaches
// every choice of the menu; the tilt exercise is levelled by mouse drags, a rightward drag moving
// the bubble back; the window turned to landscape stays on the screen, centred where it was; a
// field practice task is done by mouse to its result page; the window shows the frame drawn.
// Where to press is asked of a headless twin of the app that is worked the same way; what the
// window shows is read from captures of the X screen (xwd).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assignments/pack.h"
#include "field_practice/assignment.h"
#include "render_support.h"
#include "support/harness.h"

namespace survexa::testing {
namespace {

bool haveTools() {
    return std::system(
               "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
               "command -v xwd >/dev/null 2>&1") == 0;
}

// ---- captures of the X screen ----

// An X window dump (xwd, ZPixmap, 24 or 32 bits a pixel), as RGB rows from the top.
struct Capture {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;
    Pixel at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

std::optional<Capture> readXwd(const std::string& path) {
    const std::string data = readFile(path);
    if (data.size() < 100) return std::nullopt;
    auto word = [&](size_t index) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + index * 4;
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    };
    const uint32_t headerSize = word(0), format = word(2), width = word(4), height = word(5), byteOrder = word(7),
                   bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return std::nullopt;
    const size_t start = headerSize + colours * 12;
    if (data.size() < start + static_cast<size_t>(bytesPerLine) * height) return std::nullopt;
    Capture c;
    c.width = static_cast<int>(width);
    c.height = static_cast<int>(height);
    const size_t step = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + x * step;
            c.pixels.push_back(byteOrder == 0 ? Pixel{p[2], p[1], p[0]} : Pixel{p[step - 3], p[step - 2], p[step - 1]});
        }
    return c;
}

// The levelling vial on a capture: the box of its glass colour, the centre of the white bubble in
// it and how many of its pixels show the levelled bubble's green.
struct Vial {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double bubbleX = -1, bubbleY = -1;
    int green = 0;
};

Vial findVial(const Capture& c) {
    Vial v;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (near(c.at(x, y), expected({0.74f, 0.90f, 0.70f, 1}), 10)) {
                v.left = std::min(v.left, x), v.right = std::max(v.right, x);
                v.top = std::min(v.top, y), v.bottom = std::max(v.bottom, y);
            }
    double sx = 0, sy = 0;
    int white = 0;
    for (int y = std::max(v.top, 0); y <= v.bottom; ++y)
        for (int x = std::max(v.left, 0); x <= v.right; ++x) {
            Pixel p = c.at(x, y);
            if (p.r > 240 && p.g > 240 && p.b > 240) sx += x, sy += y, ++white;
            if (near(p, expected({0.20f, 0.78f, 0.32f, 1}), 12)) ++v.green;
        }
    if (white > 0) v.bubbleX = sx / white, v.bubbleY = sy / white;
    return v;
}

// ---- the learner at the window ----

// Writes the learner's actions as a shell script of xdotool commands, each tap placed where the
// headless twin finds the object, and runs it with the program in a window under xvfb-run.
class Learner {
public:
    // `arguments` go to the program after --prefs (quoted for the shell by the caller).
    Learner(const TempDir& dir, const std::string& prefs, std::string arguments = {})
        : m_dir(dir), m_arguments(std::move(arguments)) {
        writeFile(dir.file("prefs.json"), prefs);
        writeFile(dir.file("twin.json"), prefs);
        m_twin = std::make_unique<App>(dir.file("twin.json"));
    }

    App& twin() { return *m_twin; }

    // Clicks the object where the twin shows it; the twin taps it too.
    void tap(const std::string& name, double settle = 1.0) {
        auto point = tapPoint(twin().engine(), name);
        ASSERT_TRUE(point.ok()) << point.error();
        const Vec2 p = point.value();
        const Vec2 screen = twin().engine().screen().size();
        m_script << "tap " << static_cast<int>(p.x) << " " << static_cast<int>(screen.y - p.y) << " " << settle << "\n";
        ASSERT_TRUE(twin().run("tap " + name + "\nwait " + std::to_string(settle)));
    }
    // The back key, tapped quickly (press and release at once).
    void back(double settle = 1.0) {
        m_script << "xdotool key Escape\nsleep " << settle << "\n";
        ASSERT_TRUE(twin().run("back\nframes 2"));
    }
    void sleep(double seconds) { m_script << "sleep " << seconds << "\n"; }
    // Waits (at most `seconds`) until the program has logged the line `count` times.
    void waitForLog(const std::string& line, int count, int seconds = 60) {
        m_script << "waitlog '" << line << "' " << count << " " << seconds * 10 << "\n";
    }
    void capture(const std::string& name) { m_script << "xwd -root -silent >\"$D/" << name << ".xwd\"\n"; }
    void shell(const std::string& line) { m_script << line << "\n"; }

    // Runs the script with the program; its exit code, what the script found missing (out) and
    // the program's log (err).
    ProcessResult run() {
        const std::string d = m_dir.path();
        std::ostringstream sh;
        sh << "D='" << d << "'\n"
           << "'" << survexaBinary() << "' --verbose --prefs \"$D/prefs.json\" " << m_arguments
           << " >\"$D/out\" 2>\"$D/err\" &\n"
           << "pid=$!\n"
           << "W=$(timeout 30 xdotool search --sync --onlyvisible --name '^Survexa$' | head -n 1)\n"
           << "[ -n \"$W\" ] || { echo 'no window' >>\"$D/fail\"; kill $pid; exit 1; }\n"
           << "waitlog() { i=0; while [ \"$(grep -c -x -F \"$1\" \"$D/err\")\" -lt \"$2\" ]; do\n"
           << "  i=$((i+1)); [ $i -gt \"$3\" ] && { echo \"no '$1' x$2\" >>\"$D/fail\"; return 1; }; sleep 0.1; done; "
              "}\n"
           << "tap() { xdotool mousemove --window \"$W\" \"$1\" \"$2\"; sleep 0.05; xdotool mousedown 1; sleep 0.05;"
              " xdotool mouseup 1; sleep \"$3\"; }\n"
           << "sleep 1.5\n"
           << m_script.str()
           // The program ends by itself; if not, it is stopped and the test fails.
           << "i=0; while kill -0 $pid 2>/dev/null; do i=$((i+1)); [ $i -gt 100 ] && { echo 'still running' "
              ">>\"$D/fail\";"
              " kill $pid; break; }; sleep 0.1; done\n"
           << "wait $pid; echo $? >\"$D/code\"\n";
        writeFile(m_dir.file("learner.sh"), sh.str());
        std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + m_dir.file("learner.sh") + "' >'" +
                              m_dir.file("script.out") + "' 2>&1";
        std::system(command.c_str());
        ProcessResult r;
        r.exitCode = std::atoi(readFile(m_dir.file("code")).c_str());
        r.out = readFile(m_dir.file("fail"));  // what the script found missing
        r.err = readFile(m_dir.file("err"));
        return r;
    }

private:
    const TempDir& m_dir;
    std::string m_arguments;
    std::unique_ptr<App> m_twin;
    std::ostringstream m_script;
};

int count(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    int n = 0;
    for (std::string l; std::getline(lines, l);) n += l == line;
    return n;
}

constexpr const char* kReturning = R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0, "SECONDTIMEOPENING": 0, "RATEUS": "DONE"})";

// A returning learner closes the welcome with its close button and reaches each exercise, the
// parts and the finishes by mouse; the back key (a quick tap) returns each time, and on the menu
// itself it ends the app.
TEST(WindowInput, AfterClosingTheWelcomeEveryMenuChoiceOpensByMouse) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed";
    TempDir dir;
    Learner learner(dir, kReturning);
    const char* buttons[] = {"StationOrientationBtn",
                             "ObservationBtn",
                             "ResectionBtn",
                             "SettingOutBtn",
                             "TiltBtn",
                             "PartsBtn",
                             "FinishesBtn"};
    int openings = 1;
    learner.waitForLog("welcome again!", openings);
    for (const char* button : buttons) {
        learner.tap("OnboardingCloseBtn", 1.2);
        if (button == std::string("StationOrientationBtn")) learner.capture("menu");
        learner.tap(button, 2.5);
        learner.back();
        learner.waitForLog("welcome again!", ++openings);
    }
    learner.tap("OnboardingCloseBtn", 1.0);
    learner.back();
    ProcessResult r = learner.run();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.err, "welcome again!"), 8) << r.err;
    // The menu after the welcome was closed shows the exercises.
    auto menu = readXwd(dir.file("menu.xwd"));
    ASSERT_TRUE(menu);
    int accent = 0;
    for (const Pixel& p : menu->pixels) accent += near(p, expected({0.98f, 0.69f, 0.10f, 1}), 6);
    EXPECT_GT(accent, 5 * 400 * 40) << "the five exercise buttons are not in view";
}

// The tilt exercise by mouse: a resting press levels, a rightward drag moves the bubble back,
// resting again finishes the levelling (the bubble turns green), and the exercise is played to
// its close. The window turned to landscape keeps its centre and stays on the 1280-wide screen.
TEST(WindowInput, LevellingByMouseDragsWithARightwardDragMovingTheBubbleBack) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed";
    TempDir dir;
    Learner learner(dir, kReturning);
    learner.waitForLog("welcome again!", 1);
    learner.tap("OnboardingCloseBtn", 1.2);
    learner.tap("TiltBtn", 1.5);
    for (int i = 0; i < 5; ++i) learner.tap("InfoBtn", 0.8);
    learner.tap("MainBtn", 1.0);
    learner.waitForLog("window: 960x540", 1);
    learner.sleep(0.5);
    for (const char* key : {"FOne", "Function", "FTwo", "TSInfoBtn"}) learner.tap(key, 1.2);

    // On the levelling view: a press that rests, then a rightward drag, then rest.
    learner.shell("xdotool mousemove --window \"$W\" 480 470 mousedown 1");
    learner.sleep(1.0);
    learner.capture("resting");
    learner.shell("for i in $(seq 30); do xdotool mousemove_relative -- 8 0; sleep 0.02; done");
    learner.sleep(0.3);
    learner.capture("rightward");
    // The press rests on through the first stage, the turn to the third screw and the second
    // stage, however slowly the frames come.
    learner.shell("xdotool mousemove_relative -- -240 0");
    learner.waitForLog("levelling: the instrument is level", 1, 240);
    learner.shell("xdotool mouseup 1");
    learner.sleep(0.5);
    learner.capture("levelled");
    // The twin levels the same way, so that it knows where the panel's buttons are next.
    ASSERT_TRUE(
        learner.twin().run("touch 480 60\ndrag 0 0 200\nrelease\nwait 3.2\ntouch 480 60\ndrag 0 0 420\nrelease"));
    learner.tap("TSInfoBtn", 1.0);
    learner.tap("TSInfoBtn", 1.5);
    learner.tap("InfoBtn", 1.5);
    learner.waitForLog("welcome again!", 2);
    learner.back();
    ProcessResult r = learner.run();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;

    auto resting = readXwd(dir.file("resting.xwd"));
    auto rightward = readXwd(dir.file("rightward.xwd"));
    auto levelled = readXwd(dir.file("levelled.xwd"));
    ASSERT_TRUE(resting && rightward && levelled);
    Vial a = findVial(*resting), b = findVial(*rightward), c = findVial(*levelled);
    ASSERT_GE(a.bubbleY, 0);
    ASSERT_GE(b.bubbleY, 0);
    // Screen y grows downwards: the bubble went down, away from level, under the rightward drag.
    EXPECT_GT(b.bubbleY - a.bubbleY, 8.0) << a.bubbleY << " then " << b.bubbleY;
    EXPECT_GT(c.green, 600) << "the levelled bubble is not green";
    // Played to its close: ticked in the stored progress.
    EXPECT_NE(readFile(dir.file("prefs.json")).find(R"("FinishedExercises": "Tilt")"), std::string::npos)
        << readFile(dir.file("prefs.json"));

    // Portrait 540x960 centred on the 1280x1024 screen; turned, the same centre, inside the screen.
    EXPECT_NE(r.err.find("window at: 370,32"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("window at: 160,242"), std::string::npos) << r.err;
}

// Under a teacher's pack with no name known, the learner types the name on the keyboard: the
// window takes the typed text, Backspace erases, Enter confirms; the name lands in the
// preferences as typed. (Letters beyond the X keymap, which xdotool types by remapping a key for a
// moment, are not relied on: a busy machine reads them after the remap is undone.)
TEST(WindowInput, TheLearnersNameIsTypedOnTheKeyboard) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed";
    TempDir dir;
    const std::string pack = dir.file("pack.json");
    writeFile(pack, R"({"version": 1, "title": "Week 5", "tasks": [{"task": "levelling", "site": "learner"}]})");
    auto parsed = assignments::readPack(pack);
    ASSERT_TRUE(parsed) << parsed.error();
    field::assignment() = {};
    field::assignment().pack = parsed.value();
    Learner learner(dir, kReturning, "--pack '" + pack + "'");
    learner.sleep(1.0);
    learner.shell("xdotool type --delay 60 'Zoex'");
    learner.shell("xdotool key BackSpace");
    learner.shell("xdotool type --delay 60 ' Ann'");
    learner.sleep(0.8);
    learner.capture("typed");
    learner.shell("xdotool key Return");
    learner.sleep(1.0);
    learner.capture("named");
    // Back to the menu, and from it out of the program.
    learner.back(1.5);
    learner.waitForLog("welcome again!", 1);
    learner.tap("OnboardingCloseBtn", 1.2);
    learner.back();
    ProcessResult r = learner.run();
    field::assignment() = {};
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json prefs = Json::parse(readFile(dir.file("prefs.json")));
    EXPECT_EQ(prefs[field::kLearnerNameKey], "Zoe Ann") << prefs.dump();
}

// ---- field practice by mouse and keys ----

// A returning learner whose last field practice site was 42.
constexpr const char* kReturningOnSite42 =
    R"({"IsFirst": 1, "FIRSTTIMEOPENING": 0, "SECONDTIMEOPENING": 0, "RATEUS": "DONE", "FieldPractice.Site": 42})";

void taps(Learner& learner, std::initializer_list<const char*> names, double settle = 0.35) {
    for (const char* name : names) learner.tap(name, settle);
}

// Opens field practice from the menu: the welcome closed, the button pressed, the scene shown.
void openFieldPractice(Learner& learner) {
    learner.waitForLog("welcome again!", 1);
    learner.tap("OnboardingCloseBtn", 1.2);
    learner.tap("FieldPracticeBtn", 2.0);
}

// A drag across the 3D view above the panel, from (x, y) of the window by (dx, 0) in steps;
// the twin drags the same way.
void dragView(Learner& learner, int x, int y, int dx, int steps) {
    const int screenHeight = static_cast<int>(learner.twin().engine().screen().size().y);
    learner.shell("xdotool mousemove --window \"$W\" " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1");
    learner.sleep(0.2);
    learner.shell("for i in $(seq " + std::to_string(steps) + "); do xdotool mousemove_relative -- " +
                  std::to_string(dx / steps) + " 0; sleep 0.05; done");
    learner.sleep(0.2);
    learner.shell("xdotool mouseup 1");
    learner.sleep(0.3);
    ASSERT_TRUE(learner.twin().run("touch " + std::to_string(x) + " " + std::to_string(screenHeight - y) +
                                   "\nframes 2\n" + "drag " + std::to_string(dx / steps) + " 0 " +
                                   std::to_string(steps) + "\nframes 2\nrelease\nframes 2"));
}

// Leaves the result for the task list, the task list for the menu, and the menu: the app ends.
void leaveFieldPractice(Learner& learner) {
    learner.back(0.8);
    learner.back(1.5);
    learner.waitForLog("welcome again!", 2);
    learner.tap("OnboardingCloseBtn", 1.0);
    learner.back();
}

// The two-face check in a window: the instrument turned off the target by a drag across the 3D
// view (its motion screw's knob spins), the target sighted on both faces, each booked, and the
// result page reached; the back key leaves field practice. The result is graded against the
// site's truth and counted in the stored progress.
TEST(WindowInput, TheTwoFaceCheckIsDoneByMouseToItsResultPage) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed";
    TempDir dir;
    Learner learner(dir, kReturningOnSite42);
    openFieldPractice(learner);
    learner.tap("TwoFaceTaskBtn", 1.0);
    double knob = learner.twin().state()["instrument"]["screws"]["horizontal"];
    dragView(learner, 120, 330, 90, 9);
    EXPECT_NE(learner.twin().state()["instrument"]["screws"]["horizontal"].get<double>(), knob);
    taps(learner, {"AimKey", "AtrKey", "MeasKey", "RecKey", "FaceKey", "AimKey", "AtrKey", "MeasKey", "RecKey"});
    learner.tap("DoneKey", 1.0);
    learner.capture("result");
    Json twin = learner.twin().state();
    EXPECT_TRUE(twin["grade"]["passed"]) << twin["grade"].dump();
    leaveFieldPractice(learner);
    ProcessResult r = learner.run();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string prefs = readFile(dir.file("prefs.json"));
    EXPECT_NE(prefs.find(R"("FieldPractice.two-face.Passed": 1)"), std::string::npos) << prefs;
    // The result page's banner is the passed green across the window.
    auto result = readXwd(dir.file("result.xwd"));
    ASSERT_TRUE(result);
    int green = 0;
    for (const Pixel& p : result->pixels) green += near(p, expected({0.16f, 0.55f, 0.30f, 1}), 6);
    EXPECT_GT(green, 400 * 70) << "no passed banner on the result page";
}

// What the window shows is the frame drawn, also where frames are shown only in the part they
// changed: after the menu's turning instrument and the window turned to landscape, and after
// turning back to portrait. Both come to rest; the program is stopped as it reports the script's
// end, and its window is compared with its own screenshot of that frame.
TEST(WindowInput, TheWindowShowsTheFrameDrawnAfterTurningInstrumentsAndTurnedWindows) {
    if (!haveTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed";
    const std::string toLandscape =
        "tap OnboardingBtn\nwait 2\ntap StationOrientationBtn\nframes 5\ntap SkipBtn\nframes 5\n"
        "call Guidance changeOrientation\nframes 8\n";
    const struct {
        const char* name;
        std::string script;
        int width, height;
    } cases[] = {{"turned", toLandscape, 960, 540}, {"turned back", toLandscape + "back\nwait 2\n", 540, 960}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.file("script.txt"), c.script + "screenshot " + dir.file("frame.png") + "\ndump\n");
        writeFile(dir.file("run.sh"),
                  "D='" + dir.path() + "'\n'" + survexaBinary() +
                      "' --prefs \"$D/prefs.json\" --script \"$D/script.txt\" --linger 20 >\"$D/out\" 2>\"$D/err\" &\n"
                      "pid=$!\n"
                      "i=0; until grep -q '\"frame\"' \"$D/out\"; do i=$((i+1)); [ $i -gt 6000 ] && break;"
                      " kill -0 $pid 2>/dev/null || break; sleep 0.01; done\n"
                      "kill -STOP $pid\n"
                      "W=$(xdotool search --onlyvisible --name '^Survexa$' | head -n 1)\n"
                      "xwd -silent -id \"$W\" >\"$D/window.xwd\"\n"
                      "kill -CONT $pid; kill $pid; wait $pid\n");
        const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + dir.file("run.sh") + "' >'" +
                                    dir.file("run.out") + "' 2>&1";
        std::system(command.c_str());
        const Frame frame = readPng(dir.file("frame.png"));
        auto window = readXwd(dir.file("window.xwd"));
        ASSERT_TRUE(window) << readFile(dir.file("err"));
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        ASSERT_EQ(window->width, c.width);
        ASSERT_EQ(window->height, c.height);
        int differing = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                differing += !near(window->at(x, y), frame.at(x, frame.height - 1 - y), 2);
        EXPECT_EQ(differing, 0) << "pixels of the window unlike the frame";
    }
}

}  // namespace
}  // namespace survexa::testing
