#pragma once
// The modes that other files provide: rendering hosts, the demo tour and the soak.
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace survexa {

// Window and offscreen modes (src/render). Returns the exit code.
int runRendered(const Options& options, const std::vector<ScriptLine>* script);
// Random-input soak (headless).
int runMonkey(const Options& options);
// Whether this build has a renderer.
bool hasRenderer();

}  // namespace survexa
