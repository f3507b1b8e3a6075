#pragma once
// Textures the renderer draws with: the pictures of the scenes (PNG files rasterised at build
// time, loaded by name when first drawn and kept until told to forget them, or until pictures
// drawn since need the room) and the glyph atlas of the UI font.
#include "render/gl.h"

#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/mip_chain.h"

namespace survexa::render {

class PicturePrefetch;

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    uint64_t serial = 0;  // new for every upload, unlike the GL name, which a freed texture hands on
};

class TextureCache {
public:
    // Folder of the pictures: NAME.png for the picture NAME. Pictures a prefetch (if any)
    // decoded already are taken from it.
    explicit TextureCache(std::string pictureFolder, PicturePrefetch* prefetch = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture, or a neutral placeholder when its file is missing or unreadable (reported
    // once per name on standard error).
    const Texture& picture(const std::string& name);
    // The font's coverage atlas (one channel), with the smaller levels `levels` will give if it
    // is set (made on a worker thread while the window opens).
    const Texture& glyphAtlas();
    void setGlyphAtlasLevels(std::future<std::vector<MipLevel>> levels) { m_atlasLevels = std::move(levels); }
    // A 1x1 white texture.
    const Texture& white();
    // Frees the pictures, and those a prefetch decoded and nobody took; those drawn again are
    // loaded again.
    void forgetPictures();
    // The clock pictures are marked with when they are asked for (the engine's frame time).
    void setClock(double now) { m_now = now; }
    // Frees the pictures asked for longest ago, but none asked for at the clock's time now,
    // until the loaded ones take at most `budgetBytes`.
    void trimPictures(size_t budgetBytes);
    // How many pictures are loaded now.
    size_t picturesLoaded() const { return m_pictures.size(); }

private:
    std::string m_folder;
    PicturePrefetch* m_prefetch;
    struct Resident {
        Texture texture;
        double lastUsed = 0;
        size_t bytes = 0;  // on the GPU, with the smaller levels; 0 for the shared placeholder
    };
    void release(Resident& picture);
    std::unordered_map<std::string, Resident> m_pictures;
    double m_now = 0;
    std::unordered_set<std::string> m_reported;  // missing pictures already reported
    Texture m_atlas, m_white, m_placeholder;
    std::future<std::vector<MipLevel>> m_atlasLevels;
};

// Uploads straight-alpha RGBA pixels as a premultiplied, mipmapped texture; the pixels are
// premultiplied in place.
Texture uploadRgba(unsigned char* pixels, int width, int height);

}  // namespace survexa::render
