// The frame loop, behaviour moments, timed routines and scenes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/frame_sink.h"

namespace survexa {
namespace {

using Events = std::vector<std::string>;

// Records its moments and runs one routine of each kind of wait.
class Recorder : public Behaviour {
public:
    explicit Recorder(Events& events) : m_events(events) {}
    // The fixture sets this after add() has returned, which is early enough because only onStart()
    // reads it, and that moment comes later than the scene builder.
    bool withRoutines = false;

protected:
    void onCreated() override { m_events.push_back("created"); }
    void onStart() override {
        m_events.push_back("start");
        if (!withRoutines) return;
        // Both bodies loop for ever, so they end only when the scheduler drops them. The first
        // records "routine begins" before it waits, which shows that a body runs up to its first
        // wait without a frame passing; the second records nothing until a frame ends.
        startRoutine(frameRoutine(), "frame");
        startRoutine(endRoutine(), "end");
    }
    void onUpdate() override { m_events.push_back("update"); }
    void onLateUpdate() override { m_events.push_back("late"); }

private:
    Routine frameRoutine() {
        m_events.push_back("routine begins");
        for (;;) {
            co_await nextFrame();
            m_events.push_back("routine");
        }
    }
    Routine endRoutine() {
        for (;;) {
            co_await endOfFrame();
            m_events.push_back("end of frame");
        }
    }
    // The list belongs to the fixture, not to the scene, so a test can still read it after the
    // recorder's scene has been replaced.
    Events& m_events;
};

struct Fixture {
    Engine engine;
    Events events;
    Recorder* recorder = nullptr;

    // Loading scene A here runs the builder at once, so a test starts with `recorder` set and, for
    // a visible object, with the moments before the first frame already in `events`.
    explicit Fixture(bool withRoutines = true, bool visible = true) {
        engine.registerScene("A", [this, withRoutines, visible](Scene& scene) {
            Object& o = scene.create("Thing");
            // Hiding comes before add(), so a recorder built with visible = false gets not even
            // its created moment until a test shows the object.
            o.setActive(visible);
            recorder = &o.add<Recorder>(events);
            recorder->withRoutines = withRoutines;
        });
        engine.registerScene("B", [](Scene& scene) { scene.create("Other"); });
        engine.loadSceneNow("A");
    }
};

// Eleven entries are expected: three from loading the scene, then four for each of the two frames.
// Within a frame the resumed routine falls between update and late, so moving that step in the
// engine breaks this list even if nothing is lost.
TEST(FrameLoop, RunsStepsThenDueRoutinesThenAfterFrameThenEndOfFrame) {
    Fixture f;
    f.engine.frame();
    f.engine.frame();
    // The per-frame routine started in the scene start waits for the next frame: it first runs
    // in frame 1, after the per-frame step.
    Events expected{"created",      "start",  "routine begins", "update", "routine",     "late",
                    "end of frame", "update", "routine",        "late",   "end of frame"};
    EXPECT_EQ(f.events, expected);
}

// Asks for scene B in its per-frame step.
class Loader : public Behaviour {
protected:
    // The request does not cut the frame short: the recorder's routine, late and end-of-frame
    // entries still follow in scene A.
    void onUpdate() override { engine().loadScene("B"); }
};

// Records, after each frame, the scene the next frame starts from.
class SceneRecorder : public FrameSink {
public:
    explicit SceneRecorder(Events& events) : m_events(events) {}
    void frameDone(Engine& engine) override { m_events.push_back("sink " + engine.scene()->name()); }

private:
    Events& m_events;
};

// Frame 1 ends with "sink A". The loader added after it makes frame 2 ask for B, yet that frame
// finishes in A before the sink reports B. The third frame must add nothing, because the recorder
// went with scene A and the sink has been taken off.
TEST(FrameLoop, TheFrameSinkFollowsEachFrameAndSeesALoadAskedForInIt) {
    Fixture f;
    SceneRecorder sink(f.events);
    f.engine.setFrameSink(&sink);
    f.engine.frame();
    f.engine.scene()->require("Thing").add<Loader>();
    f.engine.frame();
    f.engine.setFrameSink(nullptr);
    f.engine.frame();
    Events expected{"created", "start",  "routine begins", "update", "routine",      "late",  "end of frame",
                    "sink A",  "update", "routine",        "late",   "end of frame", "sink B"};
    EXPECT_EQ(f.events, expected);
}

// Nothing is recorded while the object is hidden, not even its creation. Once shown, it gets
// created and start a single time, followed by one update and late pair for each of the two
// frames.
TEST(FrameLoop, ObjectShownLaterStartsBeforeItsFirstFrame) {
    Fixture f(false, false);
    f.engine.frame();
    EXPECT_TRUE(f.events.empty());
    f.engine.scene()->require("Thing").setActive(true);
    f.engine.frame();
    f.engine.frame();
    EXPECT_EQ(f.events, (Events{"created", "start", "update", "late", "update", "late"}));
}

TEST(Routines, EndWithTheirSceneAndWhenTheirObjectIsHidden) {
    Fixture f;
    f.engine.frame();
    // The two are the per-frame and the end-of-frame routine of the recorder.
    EXPECT_EQ(f.engine.scheduler().count(), 2);
    f.engine.scene()->require("Thing").setActive(false);
    // The count is read after one more frame, so the test does not demand that hiding removes the
    // routines on the spot.
    f.engine.frame();
    EXPECT_EQ(f.engine.scheduler().count(), 0);

    Fixture g;
    g.engine.frame();
    g.engine.loadScene("B");
    // The load is still pending here, so clearing now leaves room only for what the next two
    // frames record. A step or routine of scene A that outlived the switch would show up in the
    // list.
    g.events.clear();
    g.engine.frame();
    g.engine.frame();
    EXPECT_EQ(g.engine.scheduler().count(), 0);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(g.events.empty()) << g.events.front();
}

class Waiter : public Behaviour {
public:
    std::vector<long> resumedAt;
    RoutineHandle handle;
    // Each wait is measured from the moment it begins, so the second one counts from the frame in
    // which the first ended.
    Routine waitTwice(double seconds) {
        co_await waitSeconds(seconds);
        resumedAt.push_back(engine().time().frameCount);
        co_await waitSeconds(seconds);
        resumedAt.push_back(engine().time().frameCount);
    }
};

// With frames of 0.1 s the routine starts at time 0.1. Its first wait ends at 0.6, which is frame
// 6, and the second at 1.1, which is frame 11. Twelve further frames reach frame 13, so the handle
// no longer runs when it is checked.
TEST(Routines, WaitSecondsOfFrameTimeAndStopByHandle) {
    Engine engine;
    Waiter* waiter = nullptr;
    engine.registerScene("A", [&](Scene& scene) { waiter = &scene.create("W").add<Waiter>(); });
    engine.loadSceneNow("A");
    engine.setFrameTime(0.1f);
    engine.frame();  // frame 1, time 0.1
    waiter->handle = waiter->startRoutine(waiter->waitTwice(0.5));
    for (int i = 0; i < 12; ++i) engine.frame();
    EXPECT_EQ(waiter->resumedAt, (std::vector<long>{6, 11}));
    EXPECT_FALSE(engine.scheduler().running(waiter->handle));
    waiter->stopRoutine(waiter->handle);  // ended: a no-op

    // Second run: started in frame 13, stopped after frame 14. Undisturbed it would have resumed
    // in frames 18 and 23, and the loop goes on to frame 26, so an empty list proves that the stop
    // held for both waits.
    waiter->resumedAt.clear();
    waiter->handle = waiter->startRoutine(waiter->waitTwice(0.5));
    engine.frame();
    waiter->stopRoutine(waiter->handle);
    for (int i = 0; i < 12; ++i) engine.frame();
    EXPECT_TRUE(waiter->resumedAt.empty());
}

// A routine that waits one frame resumes in the next frame, never in the frame it was started
// or suspended in, whichever moment of the frame started it.
enum class Moment { Update, LateUpdate, Routine, EndOfFrame };
struct OneFrameCase {
    Moment startedIn;
    const char* name;
};
// GoogleTest finds this overload through the namespace of the type and uses it in failure
// messages; without it the parameter would be printed as raw bytes.
void PrintTo(const OneFrameCase& c, std::ostream* os) { *os << "started in " << c.name; }

class OneFrame : public Behaviour {
public:
    explicit OneFrame(Moment moment) : m_moment(moment) {}
    std::vector<long> at;  // the frame of the start and of each resumption

protected:
    // Two of the moments lie inside a running routine, so they need a carrier routine that is
    // already waiting when frame 2 comes. The other two moments need none and start from their own
    // step.
    void onStart() override {
        if (m_moment == Moment::Routine) startRoutine(startWhenDue(false));
        if (m_moment == Moment::EndOfFrame) startRoutine(startWhenDue(true));
    }
    // The test for frame 2 exactly keeps it to one start; a looser one would launch a routine in
    // each later frame and mix their entries in `at`.
    void onUpdate() override {
        if (m_moment == Moment::Update && frame() == 2) startRoutine(waitFrames());
    }
    void onLateUpdate() override {
        if (m_moment == Moment::LateUpdate && frame() == 2) startRoutine(waitFrames());
    }

private:
    long frame() { return engine().time().frameCount; }
    // Started in frame 2 this records 2, 3 and 4. A scheduler that resumed a routine in the same
    // pass in which it was suspended would record 2 twice.
    Routine waitFrames() {
        at.push_back(frame());
        co_await nextFrame();
        at.push_back(frame());
        co_await nextFrame();
        at.push_back(frame());
    }
    // Waits by the chosen kind until frame 2 and only then starts waitFrames(), so the start
    // happens while the scheduler is itself running due routines. The flag is taken by value, so
    // it lives on in the coroutine across the waits.
    Routine startWhenDue(bool endOfFrameWait) {
        while (frame() < 2) {
            if (endOfFrameWait) co_await endOfFrame();
            else co_await nextFrame();
        }
        startRoutine(waitFrames());
    }
    Moment m_moment;
};

struct OneFrameTest : ::testing::TestWithParam<OneFrameCase> {};

TEST_P(OneFrameTest, ResumesInTheNextFrame) {
    Engine engine;
    OneFrame* o = nullptr;
    engine.registerScene("A", [&](Scene& scene) { o = &scene.create("O").add<OneFrame>(GetParam().startedIn); });
    engine.loadSceneNow("A");
    // Six frames go two beyond the last expected entry, so a resumption too many or too late would
    // be seen as well.
    for (int i = 0; i < 6; ++i) engine.frame();
    EXPECT_EQ(o->at, (std::vector<long>{2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Routines, OneFrameTest,
                         ::testing::Values(OneFrameCase{Moment::Update, "update"},
                                           OneFrameCase{Moment::LateUpdate, "late update"},
                                           OneFrameCase{Moment::Routine, "a routine"},
                                           OneFrameCase{Moment::EndOfFrame, "end of frame"}));

// Asking for B leaves A current until frame() runs. The address comparison shows that the kept
// object itself is carried over, not a copy, so references to it survive the load.
TEST(Scenes, LoadTakesEffectBeforeTheNextFrameAndKeepsPersistentObjects) {
    Fixture f(false);
    Object& thing = f.engine.scene()->require("Thing");
    f.engine.keepAcrossLoads(thing);
    f.engine.loadScene("B");
    EXPECT_EQ(f.engine.scene()->name(), "A");
    f.engine.frame();
    EXPECT_EQ(f.engine.scene()->name(), "B");
    EXPECT_EQ(f.engine.find("Thing"), &thing);
    EXPECT_NE(f.engine.find("Other"), nullptr);
}

// Destruction has two stages: find() stops returning the object at once, while the scene is
// expected to have let go of it only after the next frame has run.
TEST(Scenes, DestroyedObjectLeavesAtTheEndOfTheFrame) {
    Fixture f(false);
    Object& thing = f.engine.scene()->require("Thing");
    f.engine.frame();
    f.engine.destroy(thing);
    EXPECT_EQ(f.engine.find("Thing"), nullptr);
    f.engine.frame();
    EXPECT_TRUE(f.engine.scene()->roots().empty());
}

// Misuse by a scene builder or a caller: a logic error whose message names the function called.
struct Misuse {
    // Also serves as the suffix of the test's name, for which GoogleTest accepts only letters,
    // digits and underscores, so it cannot hold blanks or hyphens.
    const char* name;
    std::function<void(Engine&)> act;
    const char* message;
};
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

struct MisuseTest : ::testing::TestWithParam<Misuse> {};

TEST_P(MisuseTest, ThrowsALogicErrorNamingTheFunction) {
    Engine engine;
    // Registering a builder does not run it, so the duplicate name does no harm to the other
    // cases; the error arises when a case loads this scene.
    engine.registerScene("Twice", [](Scene& scene) {
        scene.create("Same");
        scene.create("Same");
    });
    engine.registerScene("Bare", [](Scene& scene) { scene.create("Plain"); });
    // Only a logic error is caught here. An exception of another type leaves the body, and
    // GoogleTest reports it as a failure.
    try {
        GetParam().act(engine);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MisuseTest,
    ::testing::Values(Misuse{"NamesAreUniqueWithinAScene", [](Engine& e) { e.loadSceneNow("Twice"); },
                             "Scene::create(): a second object named Same in scene Twice"},
                      Misuse{"LoadNeedsAKnownScene", [](Engine& e) { e.loadScene("Nowhere"); },
                             "Engine::loadScene(): no scene named Nowhere"},
                      Misuse{"LoadNowNeedsAKnownScene", [](Engine& e) { e.loadSceneNow("Nowhere"); },
                             "Engine::loadSceneNow(): no scene named Nowhere"},
                      Misuse{"RequireNeedsTheObject",
                             [](Engine& e) {
                                 // The scene has to be loaded first, since require() is called on
                                 // the current scene and its message quotes that scene's name.
                                 e.loadSceneNow("Bare");
                                 e.scene()->require("Missing");
                             },
                             "Scene::require(): no object named Missing in scene Bare"},
                      Misuse{"RequireNeedsTheComponent",
                             [](Engine& e) {
                                 e.loadSceneNow("Bare");
                                 e.scene()->require<Animator>("Plain");
                             },
                             "Scene::require(): object Plain lacks the component asked for"}),
    [](const auto& info) { return std::string(info.param.name); });

class Handlers : public Behaviour {
public:
    int calls = 0;
    Handlers() {
        expose("Press", [this] { ++calls; });
    }
};

// The count of 2 comes from one call through invoke() and one through the function that handler()
// returns. The unknown name adds nothing and is reported by the return value.
TEST(Behaviours, PublicHandlersAreFoundByName) {
    Engine engine;
    Handlers* h = nullptr;
    engine.registerScene("A", [&](Scene& scene) { h = &scene.create("H").add<Handlers>(); });
    engine.loadSceneNow("A");
    EXPECT_TRUE(h->invoke("Press"));
    EXPECT_FALSE(h->invoke("Missing"));
    h->handler("Press")();
    EXPECT_EQ(h->calls, 2);
}

// A class that lists its handler and its routine once, as the app's behaviours do.
class Listed : public Behaviour {
public:
    int presses = 0;
    int waits = 0;
    // One list takes both kinds of member, a plain handler and a routine; the tests below look
    // them up by the spelling used here, so renaming a member renames its key.
    Listed() { expose({SURVEXA_CALLABLE(Listed, Press), SURVEXA_CALLABLE(Listed, Wait)}); }
    void Press() { ++presses; }
    Routine Wait() {
        ++waits;
        co_await nextFrame();
    }
};

TEST(Behaviours, ListedMembersAreCalledByTheirOwnNames) {
    Engine engine;
    Listed* l = nullptr;
    engine.registerScene("A", [&](Scene& scene) { l = &scene.create("L").add<Listed>(); });
    engine.loadSceneNow("A");
    EXPECT_TRUE(l->hasHandler("Press"));
    EXPECT_TRUE(l->invoke("Press"));
    l->handler("Press")();
    // Invoking a routine by name starts it: `waits` rises before the first wait, and since no
    // frame runs in this test the routine is still counted as running at the end.
    EXPECT_TRUE(l->invoke("Wait"));
    EXPECT_EQ(l->presses, 2);
    EXPECT_EQ(l->waits, 1);
    EXPECT_EQ(l->runningRoutines(), 1);
}

// The message of the logic error that `f` throws; empty when it throws none.
template <class F>
std::string logicErrorOf(F f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        // The text is copied into the returned string, so it stays valid after the exception
        // object is gone.
        return e.what();
    }
    return {};
}

// A misspelt name is an error that names the function, the name and the object, in every build.
TEST(Behaviours, AnUnknownNameIsAClearError) {
    Engine engine;
    Listed* l = nullptr;
    engine.registerScene("A", [&](Scene& scene) { l = &scene.create("L").add<Listed>(); });
    engine.loadSceneNow("A");
    // invoke() answers false for an unknown name, whereas handler() and startRoutine() throw.
    EXPECT_FALSE(l->invoke("Pres"));
    EXPECT_EQ(logicErrorOf([&] { l->handler("Pres"); }), "Behaviour::handler(): no handler named Pres on L");
    // "Wait" is in the list, but as a routine, so handler() must refuse it just like a name that
    // does not exist.
    EXPECT_EQ(logicErrorOf([&] { l->handler("Wait"); }), "Behaviour::handler(): no handler named Wait on L");
    EXPECT_EQ(logicErrorOf([&] { l->startRoutine(std::string_view("Wiat")); }),
              "Behaviour::startRoutine(): no routine named Wiat on L");
    // None of the failed lookups may fall back on a similar member: nothing was pressed and no
    // routine was left running.
    EXPECT_EQ(l->presses, 0);
    EXPECT_EQ(l->runningRoutines(), 0);
}

}  // namespace
}  // namespace survexa
