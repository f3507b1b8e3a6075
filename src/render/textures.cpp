#include "render/textures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/font.h"
#include "render/mip_chain.h"
#include "render/picture_decode.h"

namespace survexa::render {

namespace {

// A new texture of level 0 and the smaller levels, averaged on the CPU (see mip_chain.h for why
// not glGenerateMipmap), sampled trilinearly and clamped at its edges. Its storage is made for
// all levels at once: given level by level, the driver made and copied it again as the levels came
// (about half a millisecond of each picture's upload, and the glyph atlas's, before a first frame).
Texture uploadLevels(const unsigned char* pixels, int width, int height, const std::vector<MipLevel>& levels,
                     GLenum internal, GLenum format) {
    static uint64_t uploads = 0;
    Texture t{0, width, height, ++uploads};
    // Levels past 1x1 (a chain given longer than the size halves to) are never sampled.
    int possible = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++possible;
    const int count = std::min(static_cast<int>(levels.size()) + 1, possible);
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexStorage2D(GL_TEXTURE_2D, count, internal, width, height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    for (int i = 1; i < count; ++i) {
        const MipLevel& level = levels[static_cast<size_t>(i - 1)];
        glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, level.width, level.height, format, GL_UNSIGNED_BYTE,
                        level.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

Texture uploadPicture(const unsigned char* pixels, int width, int height, const std::vector<MipLevel>& levels) {
    return uploadLevels(pixels, width, height, levels, GL_RGBA8, GL_RGBA);
}

}  // namespace

Texture uploadRgba(unsigned char* pixels, int width, int height) {
    premultiply(pixels, width, height);
    return uploadPicture(pixels, width, height, mipChain(pixels, width, height, 4));
}

TextureCache::TextureCache(std::string pictureFolder, PicturePrefetch* prefetch)
    : m_folder(std::move(pictureFolder)), m_prefetch(prefetch) {}

TextureCache::~TextureCache() {
    for (auto& [name, p] : m_pictures) release(p);
    for (Texture* t : {&m_atlas, &m_white, &m_placeholder})
        if (t->id) glDeleteTextures(1, &t->id);
}

// The shared placeholder stays for the next missing picture.
void TextureCache::release(Resident& p) {
    if (p.texture.id && p.texture.id != m_placeholder.id) glDeleteTextures(1, &p.texture.id);
}

void TextureCache::forgetPictures() {
    for (auto& [name, p] : m_pictures) release(p);
    m_pictures.clear();
    if (m_prefetch) m_prefetch->discard();
}

void TextureCache::trimPictures(size_t budgetBytes) {
    size_t total = 0;
    for (const auto& [name, p] : m_pictures) total += p.bytes;
    while (total > budgetBytes) {
        auto oldest = m_pictures.end();
        for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it)
            if (it->second.lastUsed < m_now &&
                (oldest == m_pictures.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == m_pictures.end()) return;  // all in use now
        release(oldest->second);
        total -= oldest->second.bytes;
        m_pictures.erase(oldest);
    }
}

const Texture& TextureCache::white() {
    if (!m_white.id) {
        // 3x3 rather than 1x1: a texture whose sides are not powers of two samples with the
        // same code as the pictures, so a software rasterizer compiles one variant less.
        std::vector<unsigned char> pixels(3 * 3 * 4, 255);
        m_white = uploadRgba(pixels.data(), 3, 3);
    }
    return m_white;
}

const Texture& TextureCache::picture(const std::string& name) {
    auto it = m_pictures.find(name);
    if (it != m_pictures.end()) {
        it->second.lastUsed = m_now;
        return it->second.texture;
    }
    std::string path = m_folder + "/" + name + ".png";
    std::optional<DecodedPicture> decoded;
    if (m_prefetch) decoded = m_prefetch->take(m_folder, name);
    if (!decoded) decoded = decodePicture(path);
    if (decoded) {
        Texture t = uploadPicture(decoded->pixels.get(), decoded->width, decoded->height, decoded->levels);
        // Level 0 and the smaller levels, a third more.
        size_t bytes = static_cast<size_t>(t.width) * t.height * 4 * 4 / 3;
        return m_pictures.emplace(name, Resident{t, m_now, bytes}).first->second.texture;
    }
    if (m_reported.insert(name).second)
        std::fprintf(stderr, "render: no picture %s (%s); showing a placeholder\n", name.c_str(), path.c_str());
    if (!m_placeholder.id) {
        // A light grey card with a soft frame and a cross, so a missing picture is plain to see
        // without looking broken.
        const int size = 64;
        std::vector<unsigned char> p(static_cast<size_t>(size * size * 4));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                bool frame = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
                bool cross = std::abs(x - y) < 1 || std::abs(x + y - size + 1) < 1;
                unsigned char v = frame ? 170 : cross ? 200 : 226;
                unsigned char* q = &p[static_cast<size_t>((y * size + x) * 4)];
                q[0] = v;
                q[1] = v;
                q[2] = static_cast<unsigned char>(v + (frame ? 6 : 4));
                q[3] = 255;
            }
        m_placeholder = uploadRgba(p.data(), size, size);
    }
    return m_pictures.emplace(name, Resident{m_placeholder, m_now, 0}).first->second.texture;
}

const Texture& TextureCache::glyphAtlas() {
    if (m_atlas.id) return m_atlas;
    const Font& font = Font::shared();
    int w = font.atlasWidth(), h = font.atlasHeight();
    if (font.atlas().empty()) {
        const unsigned char blank = 0;
        m_atlas = uploadLevels(&blank, 1, 1, {}, GL_R8, GL_RED);
        return m_atlas;
    }
    std::vector<MipLevel> levels = m_atlasLevels.valid() ? m_atlasLevels.get() : glyphAtlasLevels(font);
    m_atlas = uploadLevels(font.atlas().data(), w, h, levels, GL_R8, GL_RED);
    return m_atlas;
}

}  // namespace survexa::render
