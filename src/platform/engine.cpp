#include "platform/engine.h"

#include <cassert>
#include <stdexcept>
#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/bridge.h"

namespace survexa {

Engine::Engine()
    : m_bridge(std::make_unique<AndroidBridge>()), m_persistent(std::make_unique<Scene>(*this, "persistent")) {}

Engine::~Engine() {
    m_scheduler.clear();
    m_scene.reset();
    m_persistent.reset();
}

AndroidBridge& Engine::bridge() { return *m_bridge; }

void Engine::registerScene(const std::string& name, SceneBuilder builder) { m_builders[name] = std::move(builder); }

void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) throw std::logic_error("Engine::loadScene(): no scene named " + name);
    m_pendingScene = name;
}

void Engine::loadSceneNow(const std::string& name) {
    auto it = m_builders.find(name);
    if (it == m_builders.end()) throw std::logic_error("Engine::loadSceneNow(): no scene named " + name);
    m_pendingScene.clear();
    // The old scene's routines end with it.
    if (m_scene) {
        m_scene->visit([this](Object& o) {
            for (const auto& c : o.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) m_scheduler.forget(*b);
        });
    }
    m_ui.reset();
    m_scene.reset();
    m_scene = std::make_unique<Scene>(*this, name);
    it->second(*m_scene);
    ++m_sceneLoads;
    m_input.blockHeldKeys();
    m_input.setTextInputWanted(false);  // a new scene asks for a keyboard itself if it takes text
    m_persistent->collectDestroyed();
    runStarts();
    m_scene->collectDestroyed();
}

void Engine::keepAcrossLoads(Object& object) {
    if (object.parent() || !m_scene || object.scene() != m_scene.get()) return;
    auto owned = m_scene->detachRoot(object);
    if (owned) m_persistent->adoptRoot(std::move(owned));
}

void Engine::destroy(Object& object) {
    object.m_destroyed = true;
    object.visit([this](Object& o) {
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) m_scheduler.forget(*b);
    });
    m_destroyPending = true;
}

Object* Engine::find(const std::string& name) const {
    if (m_scene)
        if (Object* o = m_scene->find(name)) return o;
    return m_persistent->find(name);
}

namespace {

// Visits the visible objects, parents before children, in the order of Scene::visit: a hidden
// object hides its whole subtree, so the walk does not go below it.
template <class F>
void visitVisible(Object& object, F& f) {
    if (!object.activeSelf() || object.destroyedSelf()) return;
    f(object);
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) visitVisible(*children[i], f);
}

template <class F>
void visitVisible(const Scene* scene, F&& f) {
    if (!scene) return;
    const auto& roots = scene->roots();
    for (size_t i = 0; i < roots.size(); ++i) visitVisible(*roots[i], f);
}

}  // namespace

void Engine::gatherVisibleBehaviours(std::vector<Behaviour*>& out) const {
    auto add = [&](Object& o) { out.insert(out.end(), o.behaviours().begin(), o.behaviours().end()); };
    visitVisible(m_persistent.get(), add);
    visitVisible(m_scene.get(), add);
}

template <class F>
void Engine::forEachVisibleBehaviour(F&& f) {
    // Collected first: steps may show, hide, create or destroy objects.
    if (m_passDepth == m_passLists.size()) m_passLists.emplace_back();
    std::vector<Behaviour*>& list = m_passLists[m_passDepth];
    struct Level {
        size_t& depth;
        ~Level() { --depth; }
    } level{++m_passDepth};
    list.clear();
    gatherVisibleBehaviours(list);
    // A load inside a step ends the pass: the rest of the list belongs to the old scene, whose
    // objects are gone. The load count tells, not the scene's address, which a new scene may reuse.
    const int loads = m_sceneLoads;
    for (Behaviour* b : list) {
        if (m_sceneLoads != loads) break;
        if (b->object().visible()) f(*b);
    }
}

void Engine::runStarts() {
    // Created moments first, for every behaviour that is visible now, then scene starts.
    forEachVisibleBehaviour([](Behaviour& b) { b.created(); });
    forEachVisibleBehaviour([](Behaviour& b) {
        if (b.isCreated()) b.start();
    });
}

void Engine::applyPendingLoad() {
    if (m_pendingScene.empty()) return;
    std::string name = m_pendingScene;
    loadSceneNow(name);
}

void Engine::frame() {
    applyPendingLoad();
    m_inFrame = true;
    m_time.deltaTime = m_nextDelta;
    m_time.time += m_nextDelta;
    ++m_time.frameCount;
    m_scheduler.setClock(m_time.time, m_time.frameCount);

    m_input.beginFrame();
    runStarts();
    m_ui.dispatch();
    runStarts();
    forEachVisibleBehaviour([](Behaviour& b) { b.update(); });

    // Ticks only move, turn, scale and colour objects; they never show or hide one.
    auto tick = [this](Object& o) {
        if (Animator* a = o.animator()) a->tick(m_time.deltaTime);
    };
    visitVisible(m_persistent.get(), tick);
    visitVisible(m_scene.get(), tick);

    m_scheduler.dropInvisible();
    m_scheduler.resumeDue(m_time.time, m_time.frameCount);
    forEachVisibleBehaviour([](Behaviour& b) { b.lateUpdate(); });
    m_scheduler.resumeEndOfFrame(m_time.frameCount);
    m_scheduler.dropInvisible();

    if (m_destroyPending) {
        m_destroyPending = false;
        m_ui.forgetDestroyed();
        if (m_scene) m_scene->collectDestroyed();
        m_persistent->collectDestroyed();
    }
    m_inFrame = false;
    // A load asked for in this frame replaces the scene now, so the next frame (and anything
    // looking at the app between frames) sees the new scene.
    applyPendingLoad();
    m_ui.advanceTints();
    if (m_frameSink) m_frameSink->frameDone(*this);
}

}  // namespace survexa
