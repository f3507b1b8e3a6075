#pragma once
// The demo: a tour through the menu, the parts explorer and the five exercises, driven like a
// learner would (taps, drags, key presses) with its progress shown as a caption.
#include <functional>
#include <string>

#include "app/driver.h"
#include "app/options.h"
#include "app/session.h"
#include "platform/result.h"

namespace survexa {

struct DemoHooks {
    // Shows the tour's progress over the picture (empty: nothing).
    std::function<void(const std::string& caption)> caption;
    // Writes a PNG of the last frame.
    std::function<Status(const std::string& path)> screenshot;
};

// Plays the tour; screenshots go to options.screenshots when it is set. Returns the exit code.
int runDemo(Session& session, ScriptDriver& driver, const Options& options, const DemoHooks& hooks);

}  // namespace survexa
