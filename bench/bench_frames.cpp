// Headless frame cost of each scene state, beside the floor: the frame of an empty scene on the
// same engine. Each state is reached by a script of bench/scripts; the frame is then run with no
// input (the learner at rest). The counter allocs_per_frame is the number of heap allocations of
// one frame in that steady state.
//
// Also here: loading the practical scene from the menu, beside loading an empty scene.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "alloc_counter.h"
#include "bench_support.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/text.h"
#include "scenes/scenes.h"

namespace survexa::bench {
namespace {

constexpr const char* kEmptyScene = "BenchEmptyScene";
constexpr int kWarmUpFrames = 120;

std::string readScript(const std::string& name) {
    std::ifstream in(std::string(SURVEXA_BENCH_DIR) + "/scripts/" + name + ".txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void reportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                            static_cast<double>(state.iterations()));
}

// The floor: an engine with one empty scene loaded.
void emptySceneFrame(benchmark::State& state) {
    Engine engine;
    engine.registerScene(kEmptyScene, [](Scene&) {});
    engine.loadSceneNow(kEmptyScene);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame();
    std::uint64_t before = allocationCount();
    for (auto _ : state) engine.frame();
    reportAllocations(state, allocationCount() - before);
}

// Asks every visible text for its mesh, as a renderer does each frame, and returns how many
// texts rebuilt their mesh in total since the start.
long touchTexts(Engine& engine) {
    long rebuilds = 0;
    auto touch = [&](const Scene* scene) {
        if (!scene) return;
        scene->visit([&](Object& o) {
            if (!o.visible()) return;
            if (Text* text = o.get<Text>()) {
                text->mesh();
                rebuilds += text->rebuildCount();
            }
        });
    };
    touch(&engine.persistentScene());
    touch(engine.scene());
    return rebuilds;
}

// Text rebuilds per frame in the steady state, with the texts drawn every frame.
double textRebuildsPerFrame(Session& session) {
    constexpr int kFrames = 60;
    session.frame();
    long before = touchTexts(session.engine());
    for (int i = 0; i < kFrames; ++i) {
        session.frame();
        touchTexts(session.engine());
    }
    return static_cast<double>(touchTexts(session.engine()) - before) / kFrames;
}

void sceneFrame(benchmark::State& state, const std::string& scriptName) {
    std::string script = readScript(scriptName);
    if (script.empty()) {
        state.SkipWithError(("missing script " + scriptName).c_str());
        return;
    }
    HeadlessApp app;
    if (auto done = app.run(script); !done) {
        state.SkipWithError(("not reachable: " + done.error()).c_str());
        return;
    }
    Session& session = app.session();
    for (int i = 0; i < kWarmUpFrames; ++i) session.frame();
    std::uint64_t before = allocationCount();
    for (auto _ : state) session.frame();
    reportAllocations(state, allocationCount() - before);
    state.counters["text_rebuilds_per_frame"] = textRebuildsPerFrame(session);
    if (session.quit()) state.SkipWithError("the app quit during the run");
}

// A frame while the learner swipes: the state's script, then a finger that rests on the screen
// centre and moves a few pixels every frame, back and forth so that it never leaves the screen.
void sceneFrameSwiping(benchmark::State& state, const std::string& scriptName) {
    HeadlessApp app;
    if (auto done = app.run(readScript(scriptName)); !done) {
        state.SkipWithError(("not reachable: " + done.error()).c_str());
        return;
    }
    Session& session = app.session();
    Input& input = session.engine().input();
    Vec2 position(270.0f, 480.0f);
    input.pointerDown(position);
    session.frame();
    long frame = 0;
    auto swipe = [&] {
        position.x += (frame++ / 30) % 2 == 0 ? 4.0f : -4.0f;
        input.pointerMove(position);
        session.frame();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) swipe();
    std::uint64_t before = allocationCount();
    for (auto _ : state) swipe();
    reportAllocations(state, allocationCount() - before);
    if (session.quit()) state.SkipWithError("the app quit during the run");
}

// From the menu to `scene`: the load itself and the first frame of the new scene. The script
// `scriptName` (if any) first chooses what the scene is loaded for (an exercise).
void sceneLoad(benchmark::State& state, const std::string& scene, const char* scriptName) {
    HeadlessApp app;
    if (scriptName)
        if (auto done = app.run(readScript(scriptName)); !done) {
            state.SkipWithError(("not reachable: " + done.error()).c_str());
            return;
        }
    Engine& engine = app.engine();
    engine.registerScene(kEmptyScene, [](Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        engine.loadSceneNow(kStartScene);
        engine.frame();
        state.ResumeTiming();
        engine.loadSceneNow(scene);
        engine.frame();
    }
}

const char* const kStates[] = {
    "menu",
    "practical_station_orientation",
    "practical_observation",
    "practical_resection",
    "practical_setting_out",
    "practical_tilt",
    "overlay_observation",
    "sight_observation",
    "sight_resection",
    "sight_setting_out",
    "levelling_tilt",
    "parts",
    "finish",
};

// The states in which a swipe turns something: the screws of a sight, the foot screws, the
// instrument of the menu and of the parts explorer.
const char* const kSwipeStates[] = {
    "menu", "sight_observation", "sight_resection", "levelling_tilt", "parts",
};

int registerAll() {
    benchmark::RegisterBenchmark("frame/empty", emptySceneFrame);
    for (const char* name : kStates)
        benchmark::RegisterBenchmark((std::string("frame/") + name).c_str(),
                                     [name](benchmark::State& state) { sceneFrame(state, name); });
    for (const char* name : kSwipeStates)
        benchmark::RegisterBenchmark((std::string("swipe/") + name).c_str(),
                                     [name](benchmark::State& state) { sceneFrameSwiping(state, name); });
    benchmark::RegisterBenchmark("load/empty", sceneLoad, kEmptyScene, nullptr)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("load/practical", sceneLoad, kPracticalScene, "practical_observation")
        ->Unit(benchmark::kMicrosecond);
    return 0;
}

[[maybe_unused]] const int kRegistered = registerAll();

}  // namespace
}  // namespace survexa::bench

BENCHMARK_MAIN();
