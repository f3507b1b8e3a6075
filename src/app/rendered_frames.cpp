/*
 * Draws, or leaves undrawn, the picture of each engine frame according to the form fixed at
 * construction. frameDone() is the per-frame path; in a window it leaves two flags behind, which
 * LearnerLoop::rest() reads to choose its wait. screenshot() presents first unless a window's
 * output already holds the frame, so an offscreen frame is drawn there.
 */
#include "app/rendered_frames.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace survexa {

RenderedFrames::Form RenderedFrames::formFor(const Options& options) {
    // Window mode wins over drawEveryFrame; the flag only separates the two forms without a
    // window.
    if (options.mode == Mode::Window) return Form::Window;
    return options.drawEveryFrame ? Form::Measuring : Form::Offscreen;
}

void RenderedFrames::showFirst(Engine& engine) {
    if (m_form == Form::Window) m_host.present(engine);
}

void RenderedFrames::frameDone(Engine& engine) {
    switch (m_form) {
        case Form::Window:
            m_shownLast = m_host.present(engine);
            m_eventsLast = m_host.pumpEvents(engine, m_interactive) > 0;
            if (m_host.closed()) engine.application().quit();
            break;
        case Form::Offscreen: break;  // nobody looks at the frames it does not write out
        case Form::Measuring:
            m_host.present(engine);
            m_host.renderer().finish();
            break;
    }
}

Status RenderedFrames::screenshot(Engine& engine, const std::string& path) {
    // A window's output lacks its first frame when that went straight to the window.
    if (m_form != Form::Window || !m_host.renderer().outputHoldsFrame()) m_host.present(engine);
    return m_host.renderer().writePng(path);
}

}  // namespace survexa

namespace survexa {

void RenderedFrames::logCounts(Engine& engine) {
    render::Renderer& renderer = m_host.renderer();
    engine.log().info("frames: " + std::to_string(renderer.framesDrawn()) + " drawn, " +
                      std::to_string(renderer.framesReused()) + " unchanged and not drawn again");
}

}  // namespace survexa
