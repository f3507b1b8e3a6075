/*
 * Turns a UTF-8 string with optional style tags into positioned lines and glyph vertices. Setters
 * only mark the text dirty; lines and mesh do the work on demand through rebuild, so several
 * changes cost one layout. rebuild converts to UTF-16, reads tags and glyphs, breaks lines, places
 * them by alignment, writes the vertices and hands them to the mesh effects. The per-character
 * arrays in rebuild share one index, the UTF-16 unit, so tags and both halves of a surrogate pair
 * keep a slot too.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/font.h"
#include "platform/ui.h"

namespace survexa {

// Decodes by the lead byte, whose high bits give the number of continuation bytes. The bytes C3 A9
// pass the two-byte test, giving 3, then (3 << 6) | 0x29 = 0xE9. A sequence that is cut short or
// lacks a continuation byte becomes U+FFFD.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1f;
            extra = 1;
        } else if ((c >> 4) == 0xe) {
            cp = c & 0x0f;
            extra = 2;
        } else if ((c >> 3) == 0x1e) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        }
        if (bad) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, whose upper ten bits give 0xD83D and lower ten 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < s.size() && s[i + 1] >= 0xdc00 && s[i + 1] < 0xe000) {
            cp = 0x10000 + ((cp - 0xd800) << 10) + (s[i + 1] - 0xdc00);
            ++i;
        }
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            // U+20AC becomes E2 82 AC: the top four bits, then six and six.
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

Text* MeshEffect::graphic() const { return object().get<Text>(); }

void Text::setText(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    m_dirty = true;
}
void Text::setFontSize(int size) {
    if (size != m_fontSize) {
        m_fontSize = size;
        m_dirty = true;
    }
}
void Text::setAlignment(TextAnchor alignment) {
    if (alignment != m_alignment) {
        m_alignment = alignment;
        m_dirty = true;
    }
}
void Text::setRichText(bool on) {
    if (on != m_richText) {
        m_richText = on;
        m_dirty = true;
    }
}
void Text::setWrap(bool on) {
    if (on != m_wrap) {
        m_wrap = on;
        m_dirty = true;
    }
}
void Text::setStyle(FontStyle style) {
    if (style != m_style) {
        m_style = style;
        m_dirty = true;
    }
}
void Text::setLineSpacing(float spacing) {
    if (spacing != m_lineSpacing) {
        m_lineSpacing = spacing;
        m_dirty = true;
    }
}
void Text::setLayoutSize(Vec2 size) {
    // Set even when the size is unchanged: from now on lines() no longer takes the size from the
    // canvas.
    m_hasLayoutSize = true;
    if (size != m_layoutSize) {
        m_layoutSize = size;
        m_dirty = true;
    }
}

std::u16string Text::utf16() const { return toUtf16(m_text); }

const std::vector<TextLine>& Text::lines() {
    // Without an explicit layout size the canvas rectangle is compared on each call, so a resized
    // rectangle triggers a new layout without any setter.
    if (!m_hasLayoutSize && object().scene() && object().get<UiRect>()) {
        Rect r = engine().ui().canvasRect(object());
        if (Vec2(r.width, r.height) != m_layoutSize) {
            m_layoutSize = {r.width, r.height};
            m_dirty = true;
        }
    }
    // The colour is baked into the vertices, so a new colour rebuilds them too.
    if (color != m_builtColor) m_dirty = true;
    if (m_dirty) rebuild();
    return m_lines;
}

const std::vector<UiVertex>& Text::mesh() {
    // Brings the vertices up to date first; the reference returned is to the member buffer, which
    // a later rebuild refills.
    lines();
    return m_mesh.vertices();
}

namespace {

struct Style {
    float size;
    Color color;
    bool bold;
    bool italic;
};

// Length of a supported rich-text tag at i, or 0.
size_t tagAt(const std::u16string& s, size_t i, std::vector<Style>& stack, const Text& text) {
    if (s[i] != u'<') return 0;
    size_t close = s.find(u'>', i);
    if (close == std::u16string::npos) return 0;
    std::string tag = toUtf8(s.substr(i + 1, close - i - 1));
    size_t length = close - i + 1;
    Style top = stack.back();
    auto pop = [&] {
        // The base style at the bottom must stay even after surplus closing tags, since
        // stack.back() is read for the text that follows.
        if (stack.size() > 1) stack.pop_back();
    };
    if (tag == "b") {
        top.bold = true;
        stack.push_back(top);
        return length;
    }
    if (tag == "i") {
        top.italic = true;
        stack.push_back(top);
        return length;
    }
    // Closing tags are not matched by kind: each undoes the latest opening tag.
    if (tag == "/b" || tag == "/i" || tag == "/size" || tag == "/color" || tag == "/material") {
        pop();
        return length;
    }
    if (tag.rfind("size=", 0) == 0) {
        // strtof yields 0 for text that is no number; the size then stays, yet a style is still
        // pushed so that the closing tag has one to pop.
        float v = std::strtof(tag.c_str() + 5, nullptr);
        if (v > 0) top.size = v;
        stack.push_back(top);
        return length;
    }
    if (tag.rfind("color=", 0) == 0) {
        std::string value = tag.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        tryParseHtmlColor(value, top.color);
        stack.push_back(top);
        return length;
    }
    if (tag.rfind("material=", 0) == 0) {
        // The material leaves the style as it was; the copy only balances the closing tag.
        stack.push_back(top);
        return length;
    }
    (void)text;
    return 0;
}

}  // namespace

void Text::rebuild() {
    // Cleared before the work, and the built colour stored with it, so that an effect reading
    // lines() below does not start a second rebuild on their account.
    m_dirty = false;
    m_builtColor = color;
    ++m_rebuilds;
    const Font& font = Font::shared();
    std::u16string s = utf16();
    size_t n = s.size();

    struct Unit {
        GlyphQuad quad{};
        float size = 0;
        Color color;
        bool tag = false;
        bool italic = false;
        bool bold = false;
    };
    std::vector<Unit> units(n);
    std::vector<Style> stack{{static_cast<float>(m_fontSize), color,
                              m_style == FontStyle::Bold || m_style == FontStyle::BoldItalic,
                              m_style == FontStyle::Italic || m_style == FontStyle::BoldItalic}};
    for (size_t i = 0; i < n;) {
        if (m_richText) {
            size_t length = tagAt(s, i, stack, *this);
            if (length > 0) {
                // Marked units produce no glyph and no advance but keep their index.
                for (size_t k = i; k < i + length; ++k) units[k].tag = true;
                i += length;
                continue;
            }
        }
        const Style& st = stack.back();
        char32_t cp = s[i];
        bool pair = cp >= 0xd800 && cp < 0xdc00 && i + 1 < n;
        if (pair) cp = 0x10000 + ((cp - 0xd800) << 10) + (s[i + 1] - 0xdc00);
        Unit& u = units[i];
        u.size = st.size;
        u.color = st.color;
        u.italic = st.italic;
        u.bold = st.bold;
        if (cp == u'\n' || cp == u'\r') u.quad = GlyphQuad{};
        else u.quad = font.glyph(cp, st.size, st.bold ? FontFace::Bold : FontFace::Regular);
        // The first unit of a pair carries the glyph; the second only takes the size and keeps its
        // default quad.
        if (pair) {
            units[i + 1].size = st.size;
            i += 2;
        } else {
            ++i;
        }
    }

    // Line breaking: explicit breaks, then wrapping at the last blank, or inside a word that is
    // longer than the line.
    float width = m_layoutSize.x;
    std::vector<int> starts{0};
    float x = 0;
    int lastBlank = -1;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == u'\n') {
            starts.push_back(static_cast<int>(i) + 1);
            x = 0;
            lastBlank = -1;
            continue;
        }
        if (units[i].tag) continue;
        float advance = units[i].quad.advance;
        int lineStart = starts.back();
        // A blank never causes a wrap and may run past the edge; the 0.01 absorbs rounding. The
        // last condition leaves at least one unit on each wrapped line.
        if (m_wrap && s[i] != u' ' && x + advance > width + 0.01f && static_cast<int>(i) > lineStart) {
            // With width 50 and advances of 10, "abc defg" overflows at e: the last blank is 3, so
            // the new line starts at 4, and x restarts at 10 for the d already passed. An unbroken
            // "abcdefg" breaks before f instead.
            int next = lastBlank >= lineStart ? lastBlank + 1 : static_cast<int>(i);
            starts.push_back(next);
            x = 0;
            for (int k = next; k < static_cast<int>(i); ++k)
                if (!units[static_cast<size_t>(k)].tag) x += units[static_cast<size_t>(k)].quad.advance;
            lastBlank = -1;
        }
        if (s[i] == u' ') lastBlank = static_cast<int>(i);
        x += advance;
    }

    // Line sizes and pen positions.
    size_t lineCount = starts.size();
    std::vector<float> lineWidth(lineCount, 0), lineSize(lineCount, static_cast<float>(m_fontSize));
    std::vector<float> penX(n, 0);
    for (size_t l = 0; l < lineCount; ++l) {
        size_t begin = static_cast<size_t>(starts[l]);
        size_t end = l + 1 < lineCount ? static_cast<size_t>(starts[l + 1]) : n;
        float pen = 0, visibleEnd = 0;
        float maxSize = 0;
        for (size_t i = begin; i < end; ++i) {
            penX[i] = pen;
            if (units[i].tag || s[i] == u'\n') continue;
            pen += units[i].quad.advance;
            // Trailing blanks move the pen but not the visible end, so they do not shift centred
            // or right-aligned lines.
            if (s[i] != u' ') visibleEnd = pen;
            maxSize = std::max(maxSize, units[i].size);
        }
        lineWidth[l] = visibleEnd;
        // A line with nothing measured, such as that of an empty text, keeps the component's font
        // size and so still has a height.
        if (maxSize > 0) lineSize[l] = maxSize;
    }
    float total = 0;
    std::vector<float> lineHeight(lineCount);
    for (size_t l = 0; l < lineCount; ++l) {
        lineHeight[l] = font.lineHeight(lineSize[l]) * m_lineSpacing;
        total += lineHeight[l];
    }
    // Anchors are numbered by row, then column: 4 gives row 1 and column 1, the centre. y grows
    // upwards from the bottom edge, so in a height of 100 a block of 40 starts at 100, 70 or 40
    // for rows 0, 1 and 2.
    int anchor = static_cast<int>(m_alignment);
    int row = anchor / 3, column = anchor % 3;
    float top = row == 0 ? m_layoutSize.y : row == 1 ? (m_layoutSize.y + total) * 0.5f : total;

    m_lines.clear();
    float y = top;
    std::vector<float> baseline(lineCount), offsetX(lineCount);
    for (size_t l = 0; l < lineCount; ++l) {
        m_lines.push_back({starts[l], lineHeight[l], y});
        baseline[l] = y - font.ascent(lineSize[l]) * m_lineSpacing;
        offsetX[l] = column == 0 ? 0 : column == 1 ? (width - lineWidth[l]) * 0.5f : width - lineWidth[l];
        y -= lineHeight[l];
    }

    auto& vertices = m_mesh.vertices();
    vertices.clear();
    vertices.reserve(n * 6);
    size_t line = 0;
    for (size_t i = 0; i < n; ++i) {
        while (line + 1 < lineCount && static_cast<int>(i) >= starts[line + 1]) ++line;
        const Unit& u = units[i];
        float px = offsetX[line] + penX[i];
        float py = baseline[line];
        UiVertex v;
        v.color = u.color;
        v.bold = u.bold ? 1.0f : 0.0f;
        if (u.tag || !u.quad.visible) {
            v.position = Vec3(px, py, 0);
            // Six coincident vertices draw nothing but keep unit i at vertices 6i to 6i + 5 until
            // the effects run.
            for (int k = 0; k < 6; ++k) vertices.push_back(v);
            continue;
        }
        const GlyphQuad& q = u.quad;
        float slant = u.italic ? 0.2f : 0.0f;
        auto make = [&](float gx, float gy, float gu, float gv) {
            UiVertex out = v;
            // The slant grows with height above the baseline: 10 up, an italic vertex moves right
            // by 2, and below the baseline it moves left.
            out.position = Vec3(px + gx + slant * gy, py + gy, 0);
            out.uv = Vec2(gu, gv);
            return out;
        };
        UiVertex topLeft = make(q.x0, q.y1, q.u0, q.v1), topRight = make(q.x1, q.y1, q.u1, q.v1);
        UiVertex bottomRight = make(q.x1, q.y0, q.u1, q.v0), bottomLeft = make(q.x0, q.y0, q.u0, q.v0);
        vertices.insert(vertices.end(), {topLeft, topRight, bottomRight, bottomRight, bottomLeft, topLeft});
    }

    // Effects edit the finished mesh, in the order they were added.
    for (const auto& component : object().components())
        if (auto* effect = dynamic_cast<MeshEffect*>(component.get())) effect->modifyMesh(m_mesh);
}

}  // namespace survexa
