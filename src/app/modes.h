#pragma once
// The modes that other files provide: the rendered runs and the soak.
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace survexa {

// Window and offscreen modes, in builds with the renderer (SURVEXA_HAS_RENDERER). Returns the
// exit code.
int runRendered(const Options& options, const std::vector<ScriptLine>* script);
#ifdef __EMSCRIPTEN__
// The learner's window run in a page: starts it and returns; the browser runs its frames.
int runInPage(const Options& options);
#endif
// Random-input soak (headless).
int runMonkey(const Options& options);

}  // namespace survexa
