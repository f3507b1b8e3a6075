// Which behaviours a frame steps, and in which order: visible objects only, parents before
// children, roots in order, the persistent set first; objects shown or hidden by an earlier
// step of the same pass; a scene loaded at once from inside a step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace survexa {
namespace {

using Events = std::vector<std::string>;

// Logs its name on every per-frame step and runs an optional action there.
class Stepper : public Behaviour {
public:
    Stepper(Events& events, std::string name) : m_events(events), m_name(std::move(name)) {}
    std::function<void()> action;

protected:
    void onUpdate() override {
        m_events.push_back(m_name);
        if (action) action();
    }

private:
    Events& m_events;
    std::string m_name;
};

struct Tree {
    Engine engine;
    Events events;
    std::function<void(Scene&)> extra;

    Tree() {
        // root1 { a { b, hidden { c } }, d }, root2 (hidden) { e }, root3 { f with two steppers }
        engine.registerScene("Tree", [this](Scene& scene) {
            Object& root1 = scene.create("root1");
            Object& a = root1.addChild("a");
            a.add<Stepper>(events, "a");
            a.addChild("b").add<Stepper>(events, "b");
            Object& hidden = a.addChild("hidden");
            hidden.setActive(false);
            hidden.addChild("c").add<Stepper>(events, "c");
            root1.addChild("d").add<Stepper>(events, "d");
            Object& root2 = scene.create("root2");
            root2.setActive(false);
            root2.addChild("e").add<Stepper>(events, "e");
            Object& f = scene.create("root3").addChild("f");
            f.add<Stepper>(events, "f1");
            f.add<Stepper>(events, "f2");
            if (extra) extra(scene);
        });
        engine.registerScene("Other", [this](Scene& scene) { scene.create("x").add<Stepper>(events, "x"); });
    }
    Stepper& stepper(const std::string& object, int index = 0) {
        std::vector<Stepper*> all;
        engine.scene()->require(object).collect(all);
        return *all.at(static_cast<size_t>(index));
    }
};

TEST(StepOrder, VisibleObjectsParentsFirstRootsInOrderPersistentFirst) {
    Tree t;
    t.engine.loadSceneNow("Tree");
    Object& kept = t.engine.scene()->create("kept");
    kept.add<Stepper>(t.events, "kept");
    t.engine.keepAcrossLoads(kept);
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"kept", "a", "b", "d", "f1", "f2"}));
}

TEST(StepOrder, ShownOrHiddenByAnEarlierStepOfTheSamePass) {
    Tree t;
    t.engine.loadSceneNow("Tree");
    // a shows root2 and hides d: e was hidden when the pass began, so it waits for the next
    // frame; d is hidden before its turn, so it is skipped at once.
    t.stepper("a").action = [&] {
        t.engine.scene()->require("root2").setActive(true);
        t.engine.scene()->require("d").setActive(false);
    };
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"a", "b", "f1", "f2"}));
    t.events.clear();
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"a", "b", "e", "f1", "f2"}));
}

TEST(StepOrder, ASceneLoadedAtOnceInsideAStepEndsThePassOfTheOldScene) {
    Tree t;
    t.engine.loadSceneNow("Tree");
    t.stepper("b").action = [&] { t.engine.loadSceneNow("Other"); };
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"a", "b"}));
    t.events.clear();
    t.engine.frame();
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"x", "x"}));
}

TEST(StepOrder, ObjectsCreatedByAStepAreSteppedFromTheNextFrame) {
    Tree t;
    t.engine.loadSceneNow("Tree");
    t.stepper("f", 1).action = [&] {
        if (!t.engine.scene()->find("late")) t.engine.scene()->create("late").add<Stepper>(t.events, "late");
    };
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"a", "b", "d", "f1", "f2"}));
    t.events.clear();
    t.engine.frame();
    EXPECT_EQ(t.events, (Events{"a", "b", "d", "f1", "f2", "late"}));
}

}  // namespace
}  // namespace survexa
