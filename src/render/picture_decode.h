#pragma once
// Pictures made ready for upload without a GL context: read as the build baked them
// (premultiplied, with their smaller levels), or else from their PNG files, premultiplied and
// their levels built; and the glyph atlas's smaller levels. Worker threads do this while the
// window and its GL context are still being made, so the first frame only uploads them.
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/font.h"
#include "render/mip_chain.h"

namespace survexa::render {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, nullptr};  // premultiplied RGBA
    std::vector<MipLevel> levels;                                              // level 1 and on
};

// Premultiplies straight-alpha RGBA pixels in place: filtered edges then stay free of dark fringes.
void premultiply(unsigned char* rgba, int width, int height);

// The PNG at `path`, ready to upload; nullopt when it cannot be read. Its baked form beside it
// (see baked_picture.h) is read instead where there is one; a baked file that cannot be read is
// passed over with one line on standard error.
std::optional<DecodedPicture> decodePicture(const std::string& path);
// The PNG at `path` decoded, premultiplied and its levels made, whatever lies beside it.
std::optional<DecodedPicture> decodePng(const std::string& path);

// The smaller levels of the font's glyph atlas the renderer draws text with. The atlas is baked
// large; a few levels keep small text smooth without glyphs bleeding into their neighbours.
// None for a font without an atlas.
// The baked font's levels are taken as they are.
std::vector<MipLevel> glyphAtlasLevels(const Font& font);
// The levels a baked font file holds (what glyphAtlasLevels makes for a font rasterised afresh).
std::vector<AtlasLevel> bakedGlyphAtlasLevels(const Font& font);
constexpr int kGlyphAtlasLevels = 2;

// Loads the UI font and makes the smaller levels of its glyph atlas on a worker thread.
std::future<std::vector<MipLevel>> prepareGlyphAtlas();

// Decodes the named pictures of a folder (NAME.png) on a worker thread.
class PicturePrefetch {
public:
    PicturePrefetch() = default;
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    void start(const std::string& folder, std::vector<std::string> names);
    // The picture NAME of that folder if it was asked for and could be read, waiting for the
    // worker if it is not done yet; each picture is handed out once.
    std::optional<DecodedPicture> take(const std::string& folder, const std::string& name);
    // Lets go of every picture not taken yet (their scene is gone).
    void discard();

private:
    std::string m_folder;
    std::future<std::map<std::string, DecodedPicture>> m_work;
    std::map<std::string, DecodedPicture> m_done;
};

}  // namespace survexa::render
