/*
 * Supplies glyph boxes, advances and atlas coordinates for a regular and a bold face that share
 * one single-channel atlas. Font::load tries a baked file first and otherwise rasterises TrueType
 * files, whose tables are checked before the rasterizer sees them. Both ways fill the same state:
 * the atlas, the vertical metrics, and each face's packed glyphs and range starts, which glyph()
 * then reads. writeBaked and readBaked must keep the same order of fields, and drawShapes and
 * glyph() the same cell layout.
 */
#include "platform/font.h"

#include "asset_paths.h"

#include <fcntl.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/checksum.h"
#include "platform/file_bytes.h"
#include "platform/printable.h"
#include "platform/result.h"

namespace survexa {
namespace {

// `count` consecutive codepoints from `first` on: Range{32, 95} covers 32 to 126.
struct Range {
    int first;
    int count;
};
// Latin text, typographic quotes and dashes, the degree sign, the minute and second primes.
constexpr std::array kRanges{Range{32, 95}, Range{160, 96}, Range{0x2010, 0x24}};

// A font file is a few hundred kilobytes; a far larger one is not a font.
constexpr size_t kMaxFontFile = 64 << 20;

// A baked font is a megabyte or two.
constexpr size_t kMaxBakedFile = 64 << 20;

// Reads big-endian numbers of a font file, and says whether a range lies within it.
class FontBytes {
public:
    // Only a reference is kept, so the bytes must outlive this reader.
    explicit FontBytes(const std::vector<unsigned char>& data) : m_data(data) {}
    bool within(uint64_t offset, uint64_t length) const {
        // The length is compared with what is left after `offset`; adding the two could wrap
        // round.
        return offset <= m_data.size() && length <= m_data.size() - offset;
    }
    // A read outside the file gives 0 instead of failing, so the checks below test lengths
    // separately.
    uint32_t u8(uint64_t at) const { return within(at, 1) ? m_data[at] : 0; }
    uint32_t u16(uint64_t at) const { return within(at, 2) ? (m_data[at] << 8) | m_data[at + 1] : 0; }
    // The detour through int16_t gives the sign: 0xFFFF reads as -1. Glyphs use a negative contour
    // count to mark a composite.
    int32_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint64_t at) const { return (u16(at) << 16) | u16(at + 2); }

private:
    const std::vector<unsigned char>& m_data;
};

// A table's place in the file. `found` tells a missing table from one that is present but empty.
struct Table {
    uint32_t offset = 0, length = 0;
    bool found = false;
};

// The glyph table's entries must be whole: the rasterizer reads a glyph's points, flags and
// components without looking at the end of the file. Checks the glyph at `index` and, for a
// composite, its parts (a part of a part of ... more than 8 deep, or a cycle, is refused).
bool glyphSound(const FontBytes& f, const Table& glyf, const Table& loca, bool longOffsets, uint32_t glyphs,
                uint32_t index, int depth) {
    // The first call has depth 0, so nine levels pass and the tenth is refused; this also ends a
    // cycle that runs through several glyphs.
    if (depth > 8 || index >= glyphs) return false;
    // Short offsets are stored halved, so 50 stands for byte 100; long ones are stored as they
    // are. A glyph ends where the next entry begins.
    auto entry = [&](uint32_t i) -> uint64_t {
        return longOffsets ? f.u32(loca.offset + 4ull * i) : 2ull * f.u16(loca.offset + 2ull * i);
    };
    uint64_t begin = entry(index), end = entry(index + 1);
    if (begin == end) return true;  // no outline (a blank)
    // Ten bytes are the fixed glyph header: the contour count and the four sides of the bounding
    // box.
    if (end < begin || end > glyf.length || end - begin < 10) return false;
    const uint64_t at = glyf.offset + begin, size = end - begin;
    int32_t contours = f.s16(at);
    if (contours >= 0) {
        // Skips the header and one two-byte end index per contour, landing on the instruction
        // length. With 2 contours that is byte 14, and the last end index is at byte 12.
        uint64_t p = 10 + 2ull * static_cast<uint64_t>(contours);
        if (p + 2 > size) return false;
        // End indices count from 0, so a last one of 11 means 12 points.
        uint32_t points = contours ? f.u16(at + p - 2) + 1 : 0;
        p += 2 + f.u16(at + p);  // the instructions
        uint64_t xBytes = 0, yBytes = 0;
        // Flags are run-length coded, so the number of flag bytes is known only by walking them;
        // the walk also adds up the coordinate bytes they call for.
        for (uint32_t n = 0; n < points;) {
            if (p >= size) return false;
            uint32_t flag = f.u8(at + p);
            ++p;
            uint32_t repeat = 1;
            // Bit 8 says the next byte holds extra repeats: a 3 there makes this flag stand for 4
            // points.
            if (flag & 8) {
                if (p >= size) return false;
                repeat += f.u8(at + p);
                ++p;
            }
            // A run reaching past the last point is cut, so that only real points add coordinate
            // bytes.
            repeat = std::min(repeat, points - n);
            // An x takes one byte if bit 2 is set, none if only bit 16 is set (same as the point
            // before), else two. A flag of 0 repeated for 4 points thus adds 8 bytes. The y line
            // does the same with bits 4 and 32.
            xBytes += repeat * ((flag & 2) ? 1u : (flag & 16) ? 0u : 2u);
            yBytes += repeat * ((flag & 4) ? 1u : (flag & 32) ? 0u : 2u);
            n += repeat;
        }
        return p + xBytes + yBytes <= size;
    }
    // A composite: parts, each with its flags, glyph, offsets and optional scale.
    uint64_t p = 10;
    // Every round moves `p` on by at least 6 bytes, so a list without an end runs into the size
    // check.
    for (;;) {
        if (p + 4 > size) return false;
        uint32_t flags = f.u16(at + p), part = f.u16(at + p + 2);
        // Four bytes of flags and glyph index, then the two offsets: words if bit 1 is set, else
        // single bytes.
        p += 4 + ((flags & 1) ? 4 : 2);
        // The optional scale is one number, an x and y pair, or a 2 by 2 matrix, at two bytes a
        // number.
        if (flags & 8) p += 2;
        else if (flags & 0x40) p += 4;
        else if (flags & 0x80) p += 8;
        if (p > size || part == index || !glyphSound(f, glyf, loca, longOffsets, glyphs, part, depth + 1)) return false;
        // Bit 0x20 announces another part; without it this was the last.
        if (!(flags & 0x20)) return true;
    }
}

// Whether the font file's tables are whole and consistent, so that the rasterizer reads only
// within it. A damaged, cut or foreign file is refused with the reason.
Status fontSound(const std::vector<unsigned char>& data) {
    FontBytes f(data);
    auto refuse = [](const char* reason) { return Failure{std::string(reason)}; };
    // The length test comes first because the stb call reads the header. A collection's first font
    // does not start at 0, so a collection is refused too.
    if (data.size() < 12 || stbtt_GetFontOffsetForIndex(data.data(), 0) != 0) return refuse("not a TrueType font");
    uint32_t version = f.u32(0);
    if (version != 0x00010000 && version != 0x74727565) return refuse("not a TrueType font with outlines");
    uint32_t count = f.u16(4);
    // Must pass before the loop below, which takes each tag straight from the bytes without
    // FontBytes' range test.
    if (!f.within(12, 16ull * count)) return refuse("its table directory is cut off");
    // Filled beforehand with the needed tags: other tables are checked for their range but not
    // kept, and one never met keeps `found` false.
    std::map<std::string, Table> tables{{"cmap", {}}, {"head", {}}, {"hhea", {}}, {"hmtx", {}},
                                        {"loca", {}}, {"glyf", {}}, {"maxp", {}}};
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t record = 12 + 16ull * i;
        std::string tag(reinterpret_cast<const char*>(data.data() + record), 4);
        Table t{f.u32(record + 8), f.u32(record + 12), true};
        if (!f.within(t.offset, t.length)) return refuse("a table lies beyond the end of the file");
        if (auto it = tables.find(tag); it != tables.end()) it->second = t;
    }
    for (const auto& [tag, t] : tables)
        if (!t.found) return refuse("a table it needs is missing");
    // The keys all exist, so these lookups insert nothing and the references stay valid.
    const Table &head = tables["head"], &hhea = tables["hhea"], &hmtx = tables["hmtx"], &maxp = tables["maxp"],
                &loca = tables["loca"], &glyf = tables["glyf"], &cmap = tables["cmap"];
    // The least lengths that cover the fixed fields read below, such as the two bytes at 50 in
    // head.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4)
        return refuse("a table is too short");
    uint32_t format = f.u16(head.offset + 50), glyphs = f.u16(maxp.offset + 4), metrics = f.u16(hhea.offset + 34);
    // The value at 18 is the units per em, which the rasterizer divides by, so 0 is refused.
    if (format > 1 || f.u16(head.offset + 18) == 0 || glyphs == 0 || metrics == 0 || metrics > glyphs)
        return refuse("its header tables disagree");
    // The first `metrics` glyphs have four bytes each, the others only a two-byte bearing: 100
    // glyphs with 90 metrics need 380 bytes.
    if (hmtx.length < 4ull * metrics + 2ull * (glyphs - metrics)) return refuse("its metrics are cut off");
    // One entry more than there are glyphs, since the last glyph's end is read from it.
    if (loca.length < (glyphs + 1ull) * (format ? 4 : 2)) return refuse("its glyph index is cut off");
    uint32_t subtables = f.u16(cmap.offset + 2);
    if (cmap.length < 4 + 8ull * subtables) return refuse("its character map is cut off");
    for (uint32_t i = 0; i < subtables; ++i) {
        // The offset is the second half of an 8-byte record and counts from the start of cmap, not
        // of the file.
        uint64_t at = f.u32(cmap.offset + 4 + 8ull * i + 4);
        uint32_t kind = f.u16(cmap.offset + at);
        uint64_t length = kind >= 8 ? f.u32(cmap.offset + at + 4) : f.u16(cmap.offset + at + 2);
        if (at + 4 > cmap.length || length > cmap.length - at) return refuse("its character map is cut off");
        // This kind stores twice its segment count and spends 8 bytes on each segment over four
        // arrays: a stored 20 means 10 segments and 80 bytes.
        if (kind == 4 && (at + 14 + 8ull * (f.u16(cmap.offset + at + 6) / 2) > cmap.length))
            return refuse("its character map is cut off");
    }
    for (uint32_t g = 0; g < glyphs; ++g)
        if (!glyphSound(f, glyf, loca, format == 1, glyphs, g, 0)) return refuse("a glyph's outline is damaged");
    stbtt_fontinfo info;
    // Comes last because stb is given no file length and follows the tables' own offsets.
    if (!stbtt_InitFont(&info, data.data(), 0)) return refuse("the rasterizer does not take it");
    return {};
}

// The first sound copy of a font file in the font folders ($SURVEXA_FONT_DIR first, then the
// project's and the system's). A copy that is not sound is passed over with one line.
std::vector<unsigned char> loadFontFile(const char* file) {
    std::vector<std::string> folders;
    // The variable adds a folder in front; the others are still searched when it has no sound
    // copy.
    if (const char* env = std::getenv("SURVEXA_FONT_DIR")) folders.emplace_back(env);
    folders.emplace_back(SURVEXA_SOURCE_ASSETS "/fonts");
    folders.emplace_back("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF");
    folders.emplace_back("/usr/share/fonts/truetype/roboto/hinted");
    folders.emplace_back("/usr/share/fonts/truetype/roboto/unhinted");
    for (const auto& folder : folders) {
        std::string path = folder + "/" + file;
        struct stat st {};
        // A folder without the file is ordinary and is passed over silently.
        if (::stat(path.c_str(), &st) != 0) continue;
        auto bytes = readFileBytes(path, kMaxFontFile);
        // A failed read becomes an empty vector, which fontSound refuses by its length, so both
        // cases share one branch.
        std::vector<unsigned char> data = bytes ? std::move(bytes).value() : std::vector<unsigned char>{};
        auto sound = fontSound(data);
        if (sound) return data;
        std::fprintf(stderr, "font: %s is passed over (%s)\n", printable(path).c_str(), sound.error().c_str());
    }
    // Empty tells the constructor that no folder had a sound copy.
    return {};
}

// Shapes the font has no glyphs for (the arrow keys' triangles), drawn into the bottom strip of
// the atlas: one cell of kShapeCell pixels each, in the order of kShapes.
constexpr int kShapeStrip = 64;
constexpr int kShapeCell = 56;
// A shape's index here is also its column in the strip and the `shape` number in triangleCoverage,
// so a new order must be carried through there.
constexpr std::array<char32_t, 4> kShapes{U'\u25B2', U'\u25BC', U'\u25C0', U'\u25B6'};

int shapeIndex(char32_t codepoint) {
    for (size_t i = 0; i < kShapes.size(); ++i)
        if (kShapes[i] == codepoint) return static_cast<int>(i);
    // Sends glyph() on to the packed ranges.
    return -1;
}

// Coverage of a point in a triangle pointing up, down, left or right, filling the unit square,
// anti-aliased over about one pixel.
float triangleCoverage(int shape, float x, float y, float pixel) {
    // Turn the point so that every triangle points up (y grows upwards here).
    float u = x, v = y;
    if (shape == 1) v = 1 - y;
    // Left: the tip at (0, 0.5) turns into (0.5, 1), the apex of the upright triangle.
    if (shape == 2) {
        u = y;
        v = 1 - x;
    }
    // Right: the tip at (1, 0.5) turns into the same apex.
    if (shape == 3) {
        u = y;
        v = x;
    }
    // Up-pointing triangle: apex (0.5, 1), base from (0, 0) to (1, 0); distances to its edges.
    const float slant = 0.447214f;  // 1 / sqrt(5)
    // The smallest of three signed distances, negative outside. The centre (0.5, 0.5) is 0.5 from
    // the base and about 0.22 from each slanted side, so `d` is 0.22.
    float d = std::min({v, (2 * u - v) * slant, (2 * (1 - u) - v) * slant});
    // A point right on an edge gets one half; half a pixel further in gives 1, half a pixel out
    // gives 0.
    return std::clamp(d / pixel + 0.5f, 0.0f, 1.0f);
}

void drawShapes(std::vector<uint8_t>& atlas, int width, int height) {
    // Leaves a blank margin round each shape, 48 drawn pixels in a cell of 56. glyph() repeats
    // this number, so change both together.
    const int inset = 4;
    const int side = kShapeCell - 2 * inset;
    for (size_t s = 0; s < kShapes.size(); ++s) {
        // In an atlas 1024 high, shape 1 starts at x = 60 and y = 964.
        int x0 = static_cast<int>(s) * kShapeCell + inset, y0 = height - kShapeStrip + inset;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Samples at pixel centres. Rows run downwards while the triangle's y grows
                // upwards, hence the flip.
                float fx = (x + 0.5f) / side, fy = 1.0f - (y + 0.5f) / side;
                float c = triangleCoverage(static_cast<int>(s), fx, fy, 1.0f / side);
                atlas[static_cast<size_t>((y0 + y) * width + x0 + x)] = static_cast<uint8_t>(c * 255.0f + 0.5f);
            }
    }
}

}  // namespace

// Index 0 is the regular face, 1 the bold one. `data` holds the font files' bytes and stays empty
// for a font read from a baked file.
struct Font::Impl {
    std::array<std::vector<unsigned char>, 2> data;
    std::array<std::vector<stbtt_packedchar>, 2> packed;  // per face, all ranges in a row
    // Where each range begins within `packed`: 0, 95 and 191 for the ranges above.
    std::array<std::vector<int>, 2> rangeStart;
};

namespace {

// The baked file: a header, then the payload that its checksum covers. Numbers are stored as the
// machine holds them (the byte-order mark tells another machine's file apart). The version
// changes whenever the layout, the ranges or the rasterising of the glyphs change.
constexpr char kBakedMagic[8] = {'S', 'X', 'G', 'L', 'Y', 'P', 'H', 'S'};
constexpr uint32_t kBakedVersion = 1;
constexpr uint32_t kByteOrderMark = 0x01020304;
constexpr int kMaxAtlasSide = 8192;
constexpr uint32_t kMaxBakedLevels = 16;

// Appends raw values with no padding between them. Callers cast to fixed-width types, so the
// layout does not hang on the size of int.
class BakedWriter {
public:
    template <typename T>
    void put(T value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    // Writes no length: the reader has to work it out from the width and height stored earlier.
    void put(const std::vector<uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
    std::vector<unsigned char> bytes;
};

// A cursor over bytes it does not own. A get that fails moves nothing and leaves its target as it
// was, so every result must be tested.
class BakedReader {
public:
    BakedReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    template <typename T>
    bool get(T& value) {
        // `m_at` never passes `m_size`, so the subtraction cannot wrap.
        if (m_size - m_at < sizeof(T)) return false;
        std::memcpy(&value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    bool get(std::vector<uint8_t>& out, size_t count) {
        // Tested before the copy, so a wrong count cannot ask for a huge allocation.
        if (m_size - m_at < count) return false;
        out.assign(m_data + m_at, m_data + m_at + count);
        m_at += count;
        return true;
    }
    bool atEnd() const { return m_at == m_size; }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Copied to and from the file as raw bytes, so its field order is the file format. The checksum
// does not cover the header itself.
struct BakedHeader {
    char magic[8];
    uint32_t version;
    uint32_t byteOrder;
    uint64_t payloadSize;
    uint64_t checksum;
};

}  // namespace

// Gives a font object in either case, but one without glyphs if no font file is found either.
std::unique_ptr<Font> Font::load(const std::string& bakedPath) {
    // A font folder named in the environment skips the baked file; otherwise its fonts would have
    // no effect.
    if (!std::getenv("SURVEXA_FONT_DIR")) {
        auto font = std::make_unique<Font>(Unloaded{});
        auto read = readBaked(bakedPath, *font);
        if (read) return font;
        struct stat st {};
        // A baked file that does not exist is no cause for a message; one that exists but is
        // refused is.
        if (::stat(bakedPath.c_str(), &st) == 0)
            std::fprintf(stderr, "font: %s is passed over (%s); the glyphs are rasterised afresh\n",
                         printable(bakedPath).c_str(), read.error().c_str());
    }
    return std::make_unique<Font>();
}

Font& Font::shared() {
    // Made on the first call and kept; later calls return the same font.
    static std::unique_ptr<Font> font = load(bakedPath());
    return *font;
}

std::string Font::bakedPath() { return SURVEXA_BUILD_ASSETS "/fonts/glyph_atlas.bin"; }

// Makes only an empty Impl; readBaked fills in the rest.
Font::Font(Unloaded) : m_impl(std::make_unique<Impl>()) {}

Status Font::writeBaked(const std::string& path, const std::vector<AtlasLevel>& levels) const {
    if (!m_loaded) return Failure{"Font::writeBaked(): the font did not load"};
    BakedWriter payload;
    // readBaked takes these fields in exactly this order and with these widths. A change here
    // needs the same change there and a new kBakedVersion.
    payload.put(kBakedSize);
    payload.put(m_ascent);
    payload.put(m_descent);
    payload.put(m_lineGap);
    payload.put(static_cast<int32_t>(m_atlasWidth));
    payload.put(static_cast<int32_t>(m_atlasHeight));
    // The ranges are stored so that a file baked with other ones is refused instead of giving
    // wrong glyphs.
    payload.put(static_cast<uint32_t>(kRanges.size()));
    for (Range r : kRanges) {
        payload.put(static_cast<int32_t>(r.first));
        payload.put(static_cast<int32_t>(r.count));
    }
    for (const auto& chars : m_impl->packed) {
        payload.put(static_cast<uint32_t>(chars.size()));
        for (const stbtt_packedchar& c : chars) {
            for (unsigned short v : {c.x0, c.y0, c.x1, c.y1}) payload.put(static_cast<uint16_t>(v));
            for (float v : {c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2}) payload.put(v);
        }
    }
    // The level count stands before the main atlas; each level's size stands right before its own
    // pixels.
    payload.put(static_cast<uint32_t>(levels.size()));
    payload.put(m_atlas);
    for (const AtlasLevel& level : levels) {
        payload.put(static_cast<int32_t>(level.width));
        payload.put(static_cast<int32_t>(level.height));
        payload.put(level.pixels);
    }
    BakedHeader header{};
    std::memcpy(header.magic, kBakedMagic, sizeof(kBakedMagic));
    header.version = kBakedVersion;
    header.byteOrder = kByteOrderMark;
    header.payloadSize = payload.bytes.size();
    header.checksum = checksum64(payload.bytes.data(), payload.bytes.size());

    // Header and payload go as two views of buffers that live through the call, without being
    // joined first.
    Status saved = writeFileAtomically(
        path, {std::string_view(reinterpret_cast<const char*>(&header), sizeof(header)),
               std::string_view(reinterpret_cast<const char*>(payload.bytes.data()), payload.bytes.size())});
    if (!saved) return Failure{"cannot write " + path + ": " + saved.error()};
    return {};
}

// `font` is touched only after the last check has passed, so a failure leaves it unchanged.
Status Font::readBaked(const std::string& path, Font& font) {
    auto bytes = readFileBytes(path, kMaxBakedFile);
    std::vector<unsigned char> data = bytes ? std::move(bytes).value() : std::vector<unsigned char>{};
    if (data.empty()) return Failure{"missing or empty"};
    BakedHeader header{};
    if (data.size() < sizeof(header)) return Failure{"cut short"};
    // Copied out rather than read in place, as the position in the byte buffer promises no
    // alignment for the fields.
    std::memcpy(&header, data.data(), sizeof(header));
    if (std::memcmp(header.magic, kBakedMagic, sizeof(kBakedMagic)) != 0) return Failure{"not a baked font"};
    if (header.version != kBakedVersion || header.byteOrder != kByteOrderMark)
        return Failure{"baked by another version"};
    const unsigned char* payload = data.data() + sizeof(header);
    const size_t size = data.size() - sizeof(header);
    // Rules out missing and extra bytes, so the checksum below runs over exactly what was written.
    if (header.payloadSize != size) return Failure{"cut short or overlong"};
    if (checksum64(payload, size) != header.checksum) return Failure{"its checksum does not hold"};

    BakedReader in(payload, size);
    auto damaged = [] { return Failure{std::string("its contents do not add up")}; };
    float bakedSize = 0, ascent = 0, descent = 0, lineGap = 0;
    int32_t width = 0, height = 0;
    uint32_t ranges = 0;
    if (!in.get(bakedSize) || !in.get(ascent) || !in.get(descent) || !in.get(lineGap) || !in.get(width) ||
        !in.get(height) || !in.get(ranges))
        return damaged();
    // The atlas must be wider than the four cells (224) and higher than the strip (64), or glyph()
    // would point outside it. The upper limit also bounds the products taken below.
    if (bakedSize != kBakedSize || width <= kShapeCell * static_cast<int>(kShapes.size()) || height <= kShapeStrip ||
        width > kMaxAtlasSide || height > kMaxAtlasSide || ranges != kRanges.size())
        return damaged();
    for (Range r : kRanges) {
        int32_t first = 0, count = 0;
        if (!in.get(first) || !in.get(count) || first != r.first || count != r.count) return damaged();
    }
    auto impl = std::make_unique<Impl>();
    for (int face = 0; face < 2; ++face) {
        uint32_t count = 0;
        if (!in.get(count)) return damaged();
        int total = 0;
        for (Range r : kRanges) {
            // Not stored in the file but rebuilt from kRanges, just as the constructor does.
            impl->rangeStart[face].push_back(total);
            total += r.count;
        }
        if (count != static_cast<uint32_t>(total)) return damaged();
        impl->packed[face].resize(count);
        for (stbtt_packedchar& c : impl->packed[face]) {
            uint16_t box[4];
            for (uint16_t& v : box)
                if (!in.get(v)) return damaged();
            // Corners must be in order and inside the atlas, since glyph() turns them into texture
            // coordinates without a check.
            if (box[0] > box[2] || box[1] > box[3] || box[2] > width || box[3] > height) return damaged();
            c.x0 = box[0];
            c.y0 = box[1];
            c.x1 = box[2];
            c.y1 = box[3];
            // An infinite or NaN value would pass through glyph() into the quads.
            for (float* v : {&c.xoff, &c.yoff, &c.xadvance, &c.xoff2, &c.yoff2})
                if (!in.get(*v) || !std::isfinite(*v)) return damaged();
        }
    }
    uint32_t levelCount = 0;
    std::vector<uint8_t> atlas;
    // The count is limited before a vector of that many levels is made.
    if (!in.get(levelCount) || levelCount > kMaxBakedLevels ||
        !in.get(atlas, static_cast<size_t>(width) * static_cast<size_t>(height)))
        return damaged();
    std::vector<AtlasLevel> levels(levelCount);
    int w = width, h = height;
    for (AtlasLevel& level : levels) {
        // Each level is half the one before and at least 1: 1024 is followed by 512, then 256.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        int32_t lw = 0, lh = 0;
        if (!in.get(lw) || !in.get(lh) || lw != w || lh != h) return damaged();
        level.width = lw;
        level.height = lh;
        if (!in.get(level.pixels, static_cast<size_t>(lw) * static_cast<size_t>(lh))) return damaged();
    }
    if (!in.atEnd() || !std::isfinite(ascent) || !std::isfinite(descent) || !std::isfinite(lineGap)) return damaged();

    font.m_impl = std::move(impl);
    font.m_ascent = ascent;
    font.m_descent = descent;
    font.m_lineGap = lineGap;
    font.m_atlasWidth = width;
    font.m_atlasHeight = height;
    font.m_atlas = std::move(atlas);
    font.m_atlasLevels = std::move(levels);
    font.m_loaded = true;
    return {};
}

Font::Font() : m_impl(std::make_unique<Impl>()) {
    const char* files[2] = {"Roboto-Regular.ttf", "Roboto-Bold.ttf"};
    for (int face = 0; face < 2; ++face) m_impl->data[face] = loadFontFile(files[face]);
    if (m_impl->data[0].empty()) {
        std::fprintf(stderr, "font: Roboto-Regular.ttf not found (install fonts-roboto); text has no glyphs\n");
        // Returns before m_loaded is set, so glyph() hands out blank advances.
        return;
    }
    // Without a bold file both faces show the regular one, and the code below needs no special
    // case.
    if (m_impl->data[1].empty()) m_impl->data[1] = m_impl->data[0];

    stbtt_fontinfo info;
    stbtt_InitFont(&info, m_impl->data[0].data(), 0);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale for an em of one pixel makes the metrics fractions of the font size: an ascent of
    // 1900 in an em of 2048 units becomes about 0.93. The regular face's metrics serve both faces.
    float unit = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    m_ascent = ascent * unit;
    m_descent = descent * unit;
    m_lineGap = gap * unit;

    m_atlasWidth = 1024;
    m_atlasHeight = 1024;
    m_atlas.assign(static_cast<size_t>(m_atlasWidth * m_atlasHeight), 0);
    stbtt_pack_context pack;
    // The glyphs are packed above the bottom strip, which holds the drawn shapes.
    stbtt_PackBegin(&pack, m_atlas.data(), m_atlasWidth, m_atlasHeight - kShapeStrip, m_atlasWidth, 2, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (int face = 0; face < 2; ++face) {
        int total = 0;
        for (auto r : kRanges) {
            m_impl->rangeStart[face].push_back(total);
            total += r.count;
        }
        // Sized before the ranges are built, because they keep pointers into this vector for stb
        // to write through.
        m_impl->packed[face].resize(static_cast<size_t>(total));
        std::vector<stbtt_pack_range> ranges;
        for (size_t i = 0; i < kRanges.size(); ++i) {
            stbtt_pack_range r{};
            // The macro makes stb scale by the em, as the metrics above are, and not by the height
            // from ascent to descent.
            r.font_size = STBTT_POINT_SIZE(kBakedSize);
            r.first_unicode_codepoint_in_range = kRanges[i].first;
            r.num_chars = kRanges[i].count;
            r.chardata_for_range = m_impl->packed[face].data() + m_impl->rangeStart[face][i];
            ranges.push_back(r);
        }
        stbtt_PackFontRanges(&pack, m_impl->data[face].data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    }
    stbtt_PackEnd(&pack);
    drawShapes(m_atlas, m_atlasWidth, m_atlasHeight);
    m_loaded = true;
}

Font::~Font() = default;

// The quad is measured from the pen position on the baseline, with y upwards, in the same unit as
// `size`.
GlyphQuad Font::glyph(char32_t codepoint, float size, FontFace face) const {
    GlyphQuad q{};
    if (!m_loaded) {
        // Text still takes up room without a font: at size 20 each character moves the pen by 10.
        q.advance = 0.5f * size;
        q.visible = false;
        return q;
    }
    if (int shape = shapeIndex(codepoint); shape >= 0) {
        // Drawn shapes: a square of 0.62 of the size, sitting a little above the baseline.
        const int inset = 4, side = kShapeCell - 2 * inset;
        // The same cell arithmetic as in drawShapes.
        float px = shape * kShapeCell + inset, py = m_atlasHeight - kShapeStrip + inset;
        float box = 0.62f * size;
        q.advance = 0.8f * size;
        q.x0 = 0.09f * size;
        q.x1 = q.x0 + box;
        q.y0 = 0.02f * size;
        q.y1 = q.y0 + box;
        q.u0 = px / m_atlasWidth;
        q.u1 = (px + side) / m_atlasWidth;
        // y0 is the bottom edge while atlas rows run downwards, so v0 is the larger of the two.
        q.v0 = (py + side) / m_atlasHeight;
        q.v1 = py / m_atlasHeight;
        q.visible = true;
        return q;
    }
    int f = static_cast<int>(face);
    int index = -1;
    for (size_t i = 0; i < kRanges.size(); ++i) {
        int first = kRanges[i].first;
        if (static_cast<int>(codepoint) >= first && static_cast<int>(codepoint) < first + kRanges[i].count) {
            // For example U+2014 lies 4 after the third range's start, so its index is 191 + 4 =
            // 195.
            index = m_impl->rangeStart[f][i] + static_cast<int>(codepoint) - first;
            break;
        }
    }
    // A character outside the ranges shows as a question mark, entry 31 of the first range, which
    // starts at 0 in both faces.
    if (index < 0) index = '?' - 32;
    const stbtt_packedchar& c = m_impl->packed[f][static_cast<size_t>(index)];
    // Glyphs are packed at one size only; box and advance are scaled from it, the atlas
    // coordinates are not.
    float s = size / kBakedSize;
    q.advance = c.xadvance * s;
    q.x0 = c.xoff * s;
    q.x1 = c.xoff2 * s;
    q.y0 = -c.yoff2 * s;  // stb's y grows downwards
    q.y1 = -c.yoff * s;
    q.u0 = c.x0 / static_cast<float>(m_atlasWidth);
    q.u1 = c.x1 / static_cast<float>(m_atlasWidth);
    q.v0 = c.y1 / static_cast<float>(m_atlasHeight);
    q.v1 = c.y0 / static_cast<float>(m_atlasHeight);
    // A blank glyph is not drawn, but its advance still counts.
    q.visible = c.x1 > c.x0 && codepoint != U' ';
    return q;
}

}  // namespace survexa
