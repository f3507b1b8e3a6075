// Stand-in for builds without the renderer: window and offscreen modes are refused by the app.
#ifndef SURVEXA_HAS_RENDERER
#include "app/modes.h"

namespace survexa {
bool hasRenderer() { return false; }
int runRendered(const Options&, const std::vector<ScriptLine>*) { return 2; }
}  // namespace survexa
#endif
