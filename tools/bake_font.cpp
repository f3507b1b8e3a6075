// Bakes the UI font for the build: rasterises its glyph atlas from the font files, makes the
// atlas's smaller levels and writes them with the glyph metrics into one file, which a start of
// the program reads instead of doing this work again.
//   survexa_bake_font OUTPUT
#include <cstdio>

#include "platform/font.h"
#include "render/picture_decode.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: survexa_bake_font OUTPUT\n");
        return 2;
    }
    survexa::Font font;
    if (!font.loaded()) {
        std::fprintf(stderr, "survexa_bake_font: no font files to bake (install fonts-roboto)\n");
        return 1;
    }
    if (auto written = font.writeBaked(argv[1], survexa::render::bakedGlyphAtlasLevels(font)); !written) {
        std::fprintf(stderr, "survexa_bake_font: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
