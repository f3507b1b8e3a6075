#pragma once
// The modes that other files provide: the rendered runs and the soak.
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace survexa {

// Window and offscreen modes, in builds with the renderer (SURVEXA_HAS_RENDERER). Returns the
// exit code.
int runRendered(const Options& options, const std::vector<ScriptLine>* script);
// Random-input soak (headless).
int runMonkey(const Options& options);

}  // namespace survexa
