#include <cstdlib>

#include "asset_paths.h"
#include "render/renderer.h"

namespace survexa::render {

// The build rasterises the SVG pictures into its own assets folder; $SURVEXA_PICTURE_DIR names
// another (the page's packaged pictures, which carry no path of the machine that built them).
std::string builtPictureFolder() {
    if (const char* folder = std::getenv("SURVEXA_PICTURE_DIR"); folder && *folder) return folder;
    return SURVEXA_BUILD_ASSETS "/pictures";
}

}  // namespace survexa::render
