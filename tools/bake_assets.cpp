// Bakes what a start would otherwise make anew each time, for the build:
//   survexa_bake font OUTPUT          the UI font: its glyph atlas rasterised from the font files,
//                                     the atlas's smaller levels and the glyph metrics in one file
//   survexa_bake picture PNG OUTPUT   a picture: premultiplied, with every smaller level, compressed
#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "render/baked_picture.h"
#include "render/picture_decode.h"

namespace {

int bakeFont(const char* output) {
    survexa::Font font;
    if (!font.loaded()) {
        std::fprintf(stderr, "survexa_bake: no font files to bake (install fonts-roboto)\n");
        return 1;
    }
    if (auto written = font.writeBaked(output, survexa::render::bakedGlyphAtlasLevels(font)); !written) {
        std::fprintf(stderr, "survexa_bake: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

int bakePicture(const char* png, const char* output) {
    auto picture = survexa::render::decodePng(png);
    if (!picture) {
        std::fprintf(stderr, "survexa_bake: cannot read the picture %s\n", png);
        return 1;
    }
    if (auto written = survexa::render::writeBakedPicture(*picture, output); !written) {
        std::fprintf(stderr, "survexa_bake: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "font")) return bakeFont(argv[2]);
    if (argc == 4 && !std::strcmp(argv[1], "picture")) return bakePicture(argv[2], argv[3]);
    std::fprintf(stderr, "usage: survexa_bake font OUTPUT | survexa_bake picture PNG OUTPUT\n");
    return 2;
}
