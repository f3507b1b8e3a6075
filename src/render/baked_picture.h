#pragma once
// A picture baked by the build: its premultiplied pixels and every smaller level, compressed
// with LZ4 under a checked header (layout version, byte order, size, level count, checksum).
// A start reads it in about a millisecond where decoding the PNG, premultiplying it and
// averaging its levels takes several.
#include <optional>
#include <string>

#include "platform/result.h"
#include "render/picture_decode.h"

namespace survexa::render {

// Where the baked form of the PNG at `pngPath` lies (NAME.png gives NAME.pix).
std::string bakedPicturePath(const std::string& pngPath);

// Writes `picture` (level 0 and all its smaller levels, as decodePicture makes them); fails
// with a reason.
Status writeBakedPicture(const DecodedPicture& picture, const std::string& path);

// The baked picture at `path`; fails with a reason (missing, of another layout, cut short or
// overlong, not decompressing to its size, its checksum does not hold).
Result<DecodedPicture> readBakedPicture(const std::string& path);

}  // namespace survexa::render
