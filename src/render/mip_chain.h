#pragma once
// The smaller levels of a texture, halved one after another by averaging 2x2 blocks, built on
// the CPU. Software GL drivers build mipmaps by compiling and running a blit shader per format,
// which costs far more on the first frame than the averaging itself.
#include <cstddef>
#include <vector>

namespace survexa::render {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // rows of width * channels bytes, no padding
};

// Levels 1 and on of the `channels`-byte pixels of width x height, down to 1x1 or until
// `maxLevels` levels are made. A level is max(1, w/2) x max(1, h/2); on an odd size the last
// column or row of the larger level is folded into the last one of the smaller level, so
// every source pixel counts.
std::vector<MipLevel> mipChain(const unsigned char* pixels, int width, int height, int channels, int maxLevels = 32);

// One level from the next larger one, as above.
MipLevel halve(const unsigned char* pixels, int width, int height, int channels);

}  // namespace survexa::render
