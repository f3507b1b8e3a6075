#include "app/rendered_frames.h"

#include "platform/engine.h"

namespace survexa {

RenderedFrames::Form RenderedFrames::formFor(const Options& options) {
    if (options.mode == Mode::Window) return Form::Window;
    return options.drawEveryFrame ? Form::Measuring : Form::Offscreen;
}

void RenderedFrames::showFirst(Engine& engine) {
    if (m_form == Form::Window) m_host.present(engine);
}

void RenderedFrames::frameDone(Engine& engine) {
    switch (m_form) {
        case Form::Window:
            m_host.present(engine);
            m_host.pumpEvents(engine, m_interactive);
            if (m_host.closed()) engine.application().quit();
            break;
        case Form::Offscreen: break;  // nobody looks at the frames it does not write out
        case Form::Measuring:
            m_host.present(engine);
            m_host.renderer().finish();
            break;
    }
}

bool RenderedFrames::screenshot(Engine& engine, const std::string& path, std::string& why) {
    if (m_form != Form::Window) m_host.present(engine);
    return m_host.renderer().writePng(path, why);
}

}  // namespace survexa
