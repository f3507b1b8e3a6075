#pragma once
// PNG files of drawn frames. A file is either written whole or reported as not written: a full
// disk, a device that refuses the bytes or a folder that cannot be written is an error with the
// system's reason, and no empty or partial file of ours is left behind.
#include <string>

#include "platform/result.h"

namespace survexa::render {

// Writes `rgba` (rows top first, 4 bytes a pixel) to `path`; fails with a reason otherwise.
Status writePngFile(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace survexa::render
