#pragma once
// The engine: one thread, one loaded scene (plus the persistent set of objects kept across
// loads), and the frame loop:
//   1. a scene load asked for between frames takes effect
//   2. input is sampled and UI clicks are dispatched
//   3. scene start of behaviours not yet started, then the per-frame step of every visible one
//   4. animators advance
//   5. the timed routines that are due
//   6. the after-frame steps
//   7. the routines waiting for the end of the frame
//   8. destroyed objects are removed
//   9. a scene load asked for during the frame takes effect (loads asked for between frames
//      take effect at the start of the next one)
//  10. the buttons' tints move on to the state the frame left them in
//  11. the frame sink, if any (the host's drawing, or the soak's checks)
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/frame_sink.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace survexa {

class AndroidBridge;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- subsystems ----
    Log& log() { return m_log; }
    Preferences& preferences() { return m_preferences; }
    Input& input() { return m_input; }
    const Input& input() const { return m_input; }
    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    Application& application() { return m_application; }
    AudioSystem& audio() { return m_audio; }
    UiSystem& ui() { return m_ui; }
    Scheduler& scheduler() { return m_scheduler; }
    const FrameTime& time() const { return m_time; }
    AndroidBridge& bridge();

    // ---- scenes ----
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return m_builders.count(name) != 0; }
    // Replaces the current scene before the next frame.
    void loadScene(const std::string& name);
    // Replaces the current scene at once (start-up, tests).
    void loadSceneNow(const std::string& name);
    Scene* scene() const { return m_scene.get(); }
    Scene& persistentScene() { return *m_persistent; }
    const Scene& persistentScene() const { return *m_persistent; }
    const std::string& pendingScene() const { return m_pendingScene; }
    int sceneLoads() const { return m_sceneLoads; }

    // Keeps a root object of the current scene across all later loads.
    void keepAcrossLoads(Object& object);
    // Marks the object for destruction; it leaves the scene at the end of the frame (or at once
    // when no frame is running).
    void destroy(Object& object);
    // The live object of that name in the current scene or the persistent set.
    Object* find(const std::string& name) const;

    // ---- the frame loop ----
    void setFrameTime(float deltaTime) { m_nextDelta = deltaTime; }
    void frame();
    bool inFrame() const { return m_inFrame; }
    // Runs created and scene-start moments that are due (also used right after a load).
    void runStarts();

    // What follows every frame (none: nothing). The sink must outlive its use here.
    void setFrameSink(FrameSink* sink) { m_frameSink = sink; }

private:
    void applyPendingLoad();
    template <class F>
    void forEachVisibleBehaviour(F&& f);
    void gatherVisibleBehaviours(std::vector<Behaviour*>& out) const;

    Log m_log;
    Preferences m_preferences{&m_log};
    Input m_input;
    Screen m_screen;
    Application m_application{m_log};
    AudioSystem m_audio;
    UiSystem m_ui{*this};
    Scheduler m_scheduler;
    FrameTime m_time;
    float m_nextDelta = 1.0f / 60.0f;
    std::unique_ptr<AndroidBridge> m_bridge;
    FrameSink* m_frameSink = nullptr;

    std::map<std::string, SceneBuilder> m_builders;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_scene;
    std::string m_pendingScene;
    int m_sceneLoads = 0;
    bool m_inFrame = false;
    bool m_destroyPending = false;
    // Reused lists of the behaviours a pass visits, one per nesting level (a step may load a
    // scene at once, which runs a pass inside the pass), so that a frame allocates nothing.
    std::deque<std::vector<Behaviour*>> m_passLists;
    size_t m_passDepth = 0;
};

}  // namespace survexa
