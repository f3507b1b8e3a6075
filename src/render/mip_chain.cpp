#include "render/mip_chain.h"

#include <algorithm>

namespace survexa::render {

namespace {

// The source columns (or rows) that fold into destination index i: 2i and 2i+1, and 2i+2 as
// well for the last index when the source size is odd. A size of 1 stays 1.
struct Span {
    int first;
    int count;
};

Span span(int i, int source, int dest) {
    if (source == 1) return {0, 1};
    int count = (i == dest - 1 && source % 2 == 1) ? 3 : 2;
    return {2 * i, count};
}

}  // namespace

MipLevel halve(const unsigned char* pixels, int width, int height, int channels) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * channels);
    const size_t stride = static_cast<size_t>(width) * channels;
    unsigned char* dst = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        Span sy = span(y, height, out.height);
        for (int x = 0; x < out.width; ++x) {
            Span sx = span(x, width, out.width);
            const unsigned n = static_cast<unsigned>(sx.count * sy.count);
            for (int c = 0; c < channels; ++c) {
                unsigned sum = 0;
                for (int dy = 0; dy < sy.count; ++dy) {
                    const unsigned char* row = pixels + static_cast<size_t>(sy.first + dy) * stride;
                    for (int dx = 0; dx < sx.count; ++dx) sum += row[static_cast<size_t>(sx.first + dx) * channels + c];
                }
                *dst++ = static_cast<unsigned char>((sum + n / 2) / n);
            }
        }
    }
    return out;
}

std::vector<MipLevel> mipChain(const unsigned char* pixels, int width, int height, int channels, int maxLevels) {
    std::vector<MipLevel> levels;
    const unsigned char* source = pixels;
    int w = width, h = height;
    while ((w > 1 || h > 1) && static_cast<int>(levels.size()) < maxLevels) {
        levels.push_back(halve(source, w, h, channels));
        source = levels.back().pixels.data();  // the bytes stay put when the list of levels grows
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}

}  // namespace survexa::render
