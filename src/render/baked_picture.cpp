/*
 * Stores a decoded picture and its smaller levels as one compressed block behind a fixed header,
 * and reads it back. The writer lays level 0 and then the other levels end to end, packs them with
 * LZ4 and checksums the unpacked bytes. The reader works out every level's size from the width and
 * height alone, so both sides depend on the sizes levelSizes gives. It checks the header before it
 * allocates or unpacks, and returns either a whole picture or a Failure. Builds without
 * SURVEXA_BAKED_PICTURES keep the path function, but reading and writing fail.
 */
#include "render/baked_picture.h"

// Native builds link LZ4; the browser build reads the PNG files alone.
#if SURVEXA_BAKED_PICTURES
#include <fcntl.h>
#include <lz4.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/checksum.h"
#include "platform/file_bytes.h"
#endif

namespace survexa::render {

std::string bakedPicturePath(const std::string& pngPath) {
    const std::string suffix = ".png";
    // The length is tested first because the subtraction would wrap round for a path shorter than
    // the suffix. The match is case-sensitive: a.png gives a.pix, a.PNG gives a.PNG.pix.
    if (pngPath.size() >= suffix.size() && pngPath.compare(pngPath.size() - suffix.size(), suffix.size(), suffix) == 0)
        return pngPath.substr(0, pngPath.size() - suffix.size()) + ".pix";
    return pngPath + ".pix";
}

#if SURVEXA_BAKED_PICTURES
namespace {

// The version changes whenever the layout or the making of the levels changes.
constexpr char kMagic[8] = {'S', 'X', 'P', 'I', 'C', 'T', 'U', 'R'};
constexpr uint32_t kVersion = 1;
// On a machine of the other byte order this reads as 0x04030201, so readBakedPicture turns the
// file away.
constexpr uint32_t kByteOrderMark = 0x01020304;
constexpr int kMaxSide = 8192;

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t byteOrder;
    int32_t width;
    int32_t height;
    uint32_t levels;      // the smaller levels, down to 1x1
    // Fills the gap before the 64-bit fields, which start at byte 32, so the struct has no padding
    // bytes to write out.
    uint32_t reserved;    // 0
    uint64_t pixelBytes;  // of every level, uncompressed
    uint64_t packedBytes;
    uint64_t checksum;  // of the uncompressed bytes
};

// The sizes of levels 1 and on, as mipChain makes them.
std::vector<std::pair<int, int>> levelSizes(int width, int height) {
    std::vector<std::pair<int, int>> sizes;
    // Each side halves, rounding down, and stays at 1 once there: 5x3 gives 2x1 and 1x1, and a 1x1
    // picture gives no smaller level.
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        sizes.emplace_back(w, h);
    }
    return sizes;
}

}  // namespace

Status writeBakedPicture(const DecodedPicture& picture, const std::string& path) {
    const auto sizes = levelSizes(picture.width, picture.height);
    // Only the number of levels is compared. Each must hold exactly width x height x 4 bytes,
    // since the reader cuts the block at sizes it computes itself.
    if (!picture.pixels || picture.levels.size() != sizes.size())
        return Failure{"writeBakedPicture(): the picture lacks pixels or levels"};
    std::vector<char> raw(
        reinterpret_cast<const char*>(picture.pixels.get()),
        reinterpret_cast<const char*>(picture.pixels.get()) + static_cast<size_t>(picture.width) * picture.height * 4);
    for (const MipLevel& level : picture.levels) raw.insert(raw.end(), level.pixels.begin(), level.pixels.end());
    std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(raw.size()))));
    int packedBytes = LZ4_compress_default(raw.data(), packed.data(), static_cast<int>(raw.size()),
                                           static_cast<int>(packed.size()));
    if (packedBytes <= 0) return Failure{"cannot compress the picture"};
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kVersion;
    header.byteOrder = kByteOrderMark;
    header.width = picture.width;
    header.height = picture.height;
    header.levels = static_cast<uint32_t>(sizes.size());
    header.pixelBytes = raw.size();
    header.packedBytes = static_cast<uint64_t>(packedBytes);
    header.checksum = checksum64(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());

    Status saved = writeFileAtomically(path, {std::string_view(reinterpret_cast<const char*>(&header), sizeof(header)),
                                              std::string_view(packed.data(), static_cast<size_t>(packedBytes))});
    if (!saved) return Failure{"cannot write " + path + ": " + saved.error()};
    return {};
}

Result<DecodedPicture> readBakedPicture(const std::string& path) {
    // Each level has about a quarter of the pixels of the one before, so a square picture's levels
    // together come to about 4/3 of level 0: 357913940 bytes at the largest side, which fits the
    // int LZ4 counts in.
    const size_t limit = sizeof(Header) + static_cast<size_t>(LZ4_compressBound(kMaxSide * kMaxSide * 4 / 3 * 4));
    auto file = readFileBytes(path, limit);
    if (!file) return Failure{file.error()};
    const std::vector<unsigned char>& data = file.value();
    Header header{};
    if (data.size() < sizeof(header)) return Failure{"cut short"};
    std::memcpy(&header, data.data(), sizeof(header));
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0) return Failure{"not a baked picture"};
    if (header.version != kVersion || header.byteOrder != kByteOrderMark) return Failure{"baked by another version"};
    // Bounding the sides before any size is computed keeps the totals below within the range of
    // the int casts.
    if (header.width < 1 || header.height < 1 || header.width > kMaxSide || header.height > kMaxSide ||
        header.reserved != 0)
        return Failure{"its header does not add up"};
    const auto sizes = levelSizes(header.width, header.height);
    uint64_t pixelBytes = static_cast<uint64_t>(header.width) * header.height * 4;
    for (auto [w, h] : sizes) pixelBytes += static_cast<uint64_t>(w) * h * 4;
    if (header.levels != sizes.size() || header.pixelBytes != pixelBytes) return Failure{"its header does not add up"};
    if (header.packedBytes != data.size() - sizeof(header)) return Failure{"cut short or overlong"};

    // One block for every level; level 0 stays in it, the smaller levels are copied out.
    DecodedPicture picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.pixels = {static_cast<unsigned char*>(std::malloc(pixelBytes)), std::free};
    if (!picture.pixels) return Failure{"out of memory"};
    int unpacked = LZ4_decompress_safe(reinterpret_cast<const char*>(data.data()) + sizeof(header),
                                       reinterpret_cast<char*>(picture.pixels.get()),
                                       static_cast<int>(header.packedBytes), static_cast<int>(pixelBytes));
    // A block that unpacks to too few bytes fails as well, as the end of the malloc'd memory would
    // stay unset.
    if (unpacked < 0 || static_cast<uint64_t>(unpacked) != pixelBytes) return Failure{"it does not decompress"};
    if (checksum64(picture.pixels.get(), pixelBytes) != header.checksum) return Failure{"its checksum does not hold"};
    const unsigned char* at = picture.pixels.get() + static_cast<size_t>(header.width) * header.height * 4;
    // The levels follow level 0 without gaps: for 4x2 the 2x1 level starts at byte 32 and the 1x1
    // level at byte 40.
    for (auto [w, h] : sizes) {
        const size_t bytes = static_cast<size_t>(w) * h * 4;
        picture.levels.push_back({w, h, std::vector<unsigned char>(at, at + bytes)});
        at += bytes;
    }
    return picture;
}

#else

Status writeBakedPicture(const DecodedPicture&, const std::string&) {
    return Failure{"writeBakedPicture(): this build bakes no pictures"};
}
Result<DecodedPicture> readBakedPicture(const std::string&) { return Failure{"this build reads no baked pictures"}; }

#endif

}  // namespace survexa::render
