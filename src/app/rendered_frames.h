#pragma once
// What a rendered run does after every engine frame, in its three forms, and how each writes a
// screenshot:
//   - window: draws and shows every frame that changed, then feeds the window's events to the
//     engine;
//   - offscreen: draws only the frames written out (nobody looks at the others);
//   - measuring: an offscreen run that draws every frame and waits for the GPU, as a window would.
#include <string>

#include "app/options.h"
#include "platform/frame_sink.h"
#include "platform/result.h"
#include "render/host.h"

namespace survexa {

class RenderedFrames : public FrameSink {
public:
    enum class Form { Window, Offscreen, Measuring };
    // The form the options ask for.
    static Form formFor(const Options& options);

    // With `interactive` false (a script or the demo drives the app) the window ignores the
    // learner's input.
    RenderedFrames(render::Host& host, Form form, bool interactive)
        : m_host(host), m_form(form), m_interactive(interactive) {}

    // Shows the first picture before the first frame (window).
    void showFirst(Engine& engine);
    void frameDone(Engine& engine) override;
    // Writes a PNG of the last frame, drawn first where frames are not all drawn; fails with a
    // reason.
    Status screenshot(Engine& engine, const std::string& path);

    // Logs how many frames were drawn and how many were not, being unchanged.
    void logCounts(Engine& engine);
    // Whether the last frame showed a new picture, and whether events came after it (window).
    bool shownLast() const { return m_shownLast; }
    bool eventsLast() const { return m_eventsLast; }

private:
    render::Host& m_host;
    Form m_form;
    bool m_interactive;
    bool m_shownLast = false;
    bool m_eventsLast = false;
};

}  // namespace survexa
