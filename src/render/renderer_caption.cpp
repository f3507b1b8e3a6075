// The caption over everything (the demo's progress): a rounded dark box at the top of the
// screen with one bold line, drawn with the UI programs right after the UI.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/text.h"

namespace survexa::render {

// Centres one line of bold text in a box near the top edge, in two draws: the box first, then the
// glyphs over it. The text is measured before anything is drawn, since the box's width and place
// follow from it. The glyph draw relies on drawUi having left the atlas bound.
void Renderer::drawCaption(Vec2 screen) {
    if (m_caption.empty()) return;
    const Font& font = Font::shared();
    // Follows the shorter side: a 1920 x 1080 screen gives 1080 / 540 * 17 = 34 pixels.
    float size = std::round(std::min(screen.x, screen.y) / 540.0f * 17.0f);
    std::u16string units = toUtf16(m_caption);
    float width = 0;
    for (char16_t c : units) width += font.glyph(c, size, FontFace::Bold).advance;
    float padX = size * 0.9f, padY = size * 0.3f;
    float boxW = width + 2 * padX, boxH = font.lineHeight(size) + 2 * padY;
    // y grows upward, so the box's top edge lies 3 pixels below the screen's.
    Vec2 low((screen.x - boxW) * 0.5f, screen.y - boxH - 3.0f);
    Color box{0.05f, 0.07f, 0.12f, 0.72f};

    const UiProgram& rounded = m_ui.use(false, 1, false, screen);
    glUniform2f(rounded.halfSize, boxW * 0.5f, boxH * 0.5f);
    // Half the height as radius turns the box's ends into half circles.
    glUniform1f(rounded.radius, boxH * 0.5f);
    glBindVertexArray(m_uiVao);
    glBindTexture(GL_TEXTURE_2D, m_textures.white().id);
    std::vector<float> v;
    Mat4 identity(1.0f);
    Vec2 centre = low + Vec2(boxW, boxH) * 0.5f;
    auto corner = [&](float cx, float cy) {
        Vec2 p(low.x + cx * boxW, low.y + cy * boxH);
        // The local position is taken from the centre, as the half size set above is.
        pushUiVertex(v, identity, p, {0, 0}, box, p - centre);
    };
    forEachQuadCorner(corner);
    drawUiVertices(v);

    v.clear();
    float pen = low.x + padX;
    float baseline = low.y + padY - font.descent(size);
    Color ink{1.0f, 0.80f, 0.30f, 1};
    for (char16_t c : units) {
        GlyphQuad q = font.glyph(c, size, FontFace::Bold);
        if (q.visible) {
            auto at = [&](float gx, float gy, float u, float vv) {
                pushUiVertex(v, identity, {pen + gx, baseline + gy}, {u, vv}, ink, Vec2(0));
            };
            at(q.x0, q.y1, q.u0, q.v1);
            at(q.x1, q.y1, q.u1, q.v1);
            at(q.x1, q.y0, q.u1, q.v0);
            at(q.x1, q.y0, q.u1, q.v0);
            at(q.x0, q.y0, q.u0, q.v0);
            at(q.x0, q.y1, q.u0, q.v1);
        }
        // Advances for invisible glyphs too, or a space would close up and the line fall short of
        // the measured width.
        pen += q.advance;
    }
    m_ui.use(true, 0, false, screen);  // the atlas is on unit 1 since drawUi
    drawUiVertices(v);
    glBindVertexArray(0);
}

}  // namespace survexa::render
