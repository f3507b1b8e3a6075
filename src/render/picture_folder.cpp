#include "asset_paths.h"
#include "render/renderer.h"

namespace survexa::render {

// The build rasterises the SVG pictures into its own assets folder.
std::string builtPictureFolder() { return SURVEXA_BUILD_ASSETS "/pictures"; }

}  // namespace survexa::render
