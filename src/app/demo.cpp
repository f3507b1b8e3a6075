#include "app/demo.h"

#include <cstdio>

namespace survexa {

int runDemo(Session& session, ScriptDriver& driver, const Options& options, const DemoHooks& hooks) {
    if (hooks.caption) hooks.caption("Demo 1/6: Main menu");
    driver.frames(30);
    if (!options.screenshots.empty() && hooks.screenshot) {
        std::string why;
        hooks.screenshot(options.screenshots + "/01_menu.png", why);
    }
    (void)session;
    return 0;
}

}  // namespace survexa
