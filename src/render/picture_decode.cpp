/*
 * Turns picture files into premultiplied pixels with their smaller levels, preferring the baked
 * form to the PNG, and does the same kind of work for the glyph atlas. PicturePrefetch runs the
 * decoding through a future: start launches it, the first take for that folder collects the whole
 * result, and later takes are served from the map. The worker fills a map of its own, so no lock
 * is needed.
 */
#include "render/picture_decode.h"

#include <stb/stb_image.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/font.h"
#include "platform/printable.h"
#include "render/baked_picture.h"

namespace survexa::render {

// The browser build has no threads (they would need a cross-origin isolated page): there the
// work runs when its result is first taken, at the first frame that draws it.
#ifdef __EMSCRIPTEN__
constexpr std::launch kWorkerLaunch = std::launch::deferred;
#else
// Asked for by name because the default policy may put the work off until the result is wanted.
constexpr std::launch kWorkerLaunch = std::launch::async;
#endif

// Adding 127 rounds to the nearest: 200 at alpha 128 becomes 25727 / 255 = 100. Alpha 255 leaves a
// colour as it was.
void premultiply(unsigned char* rgba, int width, int height) {
    const size_t size = static_cast<size_t>(width) * height * 4;
    for (size_t i = 0; i < size; i += 4) {
        unsigned a = rgba[i + 3];
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * a + 127) / 255);
    }
}

std::optional<DecodedPicture> decodePicture(const std::string& path) {
#if SURVEXA_BAKED_PICTURES
    const std::string baked = bakedPicturePath(path);
    auto read = readBakedPicture(baked);
    if (read) return std::move(read).value();
    struct stat st {};
    // A missing baked file is ordinary and passes silently; only one that exists and fails to read
    // is reported.
    if (::stat(baked.c_str(), &st) == 0)
        std::fprintf(stderr, "render: %s is passed over (%s); the picture is decoded from its PNG\n",
                     printable(baked).c_str(), read.error().c_str());
#endif
    return decodePng(path);
}

std::optional<DecodedPicture> decodePng(const std::string& path) {
    DecodedPicture picture;
    int channels = 0;
    // Four channels are asked for whatever the file holds, since the steps below count on RGBA.
    picture.pixels = {stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4), stbi_image_free};
    if (!picture.pixels) return std::nullopt;
    premultiply(picture.pixels.get(), picture.width, picture.height);
    // The levels come after premultiplying, so clear pixels add no colour to the averages.
    picture.levels = mipChain(picture.pixels.get(), picture.width, picture.height, 4);
    return picture;
}

PicturePrefetch::~PicturePrefetch() {
    if (m_work.valid()) m_work.wait();
}

void PicturePrefetch::start(const std::string& folder, std::vector<std::string> names) {
    if (m_work.valid()) m_work.wait();
    m_folder = folder;
    m_done.clear();
    // The folder and names are held by the task itself, so the caller's strings may go away
    // meanwhile.
    m_work = std::async(kWorkerLaunch, [folder, names = std::move(names)] {
        std::map<std::string, DecodedPicture> done;
        for (const std::string& name : names)
            if (!done.count(name))
                if (auto picture = decodePicture(folder + "/" + name + ".png")) done.emplace(name, std::move(*picture));
        return done;
    });
}

void PicturePrefetch::discard() {
    if (m_work.valid()) m_work.wait();
    m_work = {};
    m_done.clear();
}

std::optional<DecodedPicture> PicturePrefetch::take(const std::string& folder, const std::string& name) {
    if (folder != m_folder) return std::nullopt;
    // get() leaves the future invalid, so this waits once per start.
    if (m_work.valid()) m_done = m_work.get();
    auto it = m_done.find(name);
    if (it == m_done.end()) return std::nullopt;
    DecodedPicture picture = std::move(it->second);
    m_done.erase(it);
    return picture;
}

std::vector<MipLevel> glyphAtlasLevels(const Font& font) {
    if (font.atlas().empty()) return {};
    // Baked levels spare the averaging; they are copied because the caller gets its own.
    if (!font.atlasLevels().empty()) {
        std::vector<MipLevel> levels;
        for (const AtlasLevel& level : font.atlasLevels())
            levels.push_back({level.width, level.height, {level.pixels.begin(), level.pixels.end()}});
        return levels;
    }
    return mipChain(font.atlas().data(), font.atlasWidth(), font.atlasHeight(), 1, kGlyphAtlasLevels);
}

std::vector<AtlasLevel> bakedGlyphAtlasLevels(const Font& font) {
    std::vector<AtlasLevel> levels;
    if (font.atlas().empty()) return levels;
    for (MipLevel& level : mipChain(font.atlas().data(), font.atlasWidth(), font.atlasHeight(), 1, kGlyphAtlasLevels))
        levels.push_back({level.width, level.height, {level.pixels.begin(), level.pixels.end()}});
    return levels;
}

std::future<std::vector<MipLevel>> prepareGlyphAtlas() {
    return std::async(kWorkerLaunch, [] { return glyphAtlasLevels(Font::shared()); });
}

}  // namespace survexa::render
