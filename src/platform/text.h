#pragma once
// UI texts. A text lays itself out in its rectangle (font size, 9 alignments, wrapping, rich
// text) and builds a mesh of exactly one quad (six vertices, two triangles) per 16-bit text
// unit, in the order of the characters: blanks, line breaks and the characters of rich-text
// tags get empty quads. Mesh effects on the same object edit that mesh before it is drawn. The
// mesh is rebuilt only when the text, its settings or its rectangle change.
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/object.h"

namespace survexa {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

struct UiVertex {
    Vec3 position{0.0f};  // canvas units from the rectangle's bottom-left corner
    Color color = kWhite;
    Vec2 uv{0.0f};
    float bold = 0.0f;  // 1 for glyphs from the bold face
};

struct TextLine {
    int startCharIdx = 0;  // index of the line's first 16-bit unit
    float height = 0.0f;
    float topY = 0.0f;  // canvas units from the rectangle's bottom
};

// The mesh a text hands to its effects: a triangle list.
class MeshData {
public:
    void readTriangles(std::vector<UiVertex>& out) const { out = m_vertices; }
    void clear() { m_vertices.clear(); }
    void fillTriangles(const std::vector<UiVertex>& in) { m_vertices = in; }
    std::vector<UiVertex>& vertices() { return m_vertices; }
    const std::vector<UiVertex>& vertices() const { return m_vertices; }

private:
    std::vector<UiVertex> m_vertices;
};

class Text;

// Base of components that move a text's vertices before it is drawn.
class MeshEffect : public Component {
public:
    bool enabled = true;
    // Enabled and on a visible object.
    bool isActive() const { return enabled && object().visible(); }
    // The text it is attached to, if any.
    Text* graphic() const;
    virtual void modifyMesh(MeshData& mesh) = 0;
};

class Text : public Component {
public:
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor alignment);
    bool richText() const { return m_richText; }
    void setRichText(bool on);
    bool wrap() const { return m_wrap; }
    void setWrap(bool on);
    FontStyle style() const { return m_style; }
    void setStyle(FontStyle style);
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing);

    Color color = kBlack;
    bool raycastTarget = false;

    // The text as 16-bit units.
    std::u16string utf16() const;

    // Layout and mesh, rebuilt when needed.
    const std::vector<TextLine>& lines();
    const std::vector<UiVertex>& mesh();
    void markVerticesDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    int rebuildCount() const { return m_rebuilds; }
    // The rectangle size the layout uses; set from the UI layout (or by a test).
    void setLayoutSize(Vec2 size);
    Vec2 layoutSize() const { return m_layoutSize; }

private:
    void rebuild();

    std::string m_text;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    bool m_wrap = true;
    FontStyle m_style = FontStyle::Normal;
    float m_lineSpacing = 1.0f;
    Vec2 m_layoutSize{160.0f, 30.0f};
    bool m_hasLayoutSize = false;

    bool m_dirty = true;
    Color m_builtColor = kBlack;
    int m_rebuilds = 0;
    std::vector<TextLine> m_lines;
    MeshData m_mesh;
};

// UTF-8 to 16-bit units and back.
std::u16string toUtf16(const std::string& text);
std::string toUtf8(const std::u16string& text);

}  // namespace survexa
