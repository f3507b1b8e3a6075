// The UI: the visible canvases laid out into one list of vertices with a draw per image or text
// (buttons tinted as their state is), uploaded once a frame and drawn in order; the pictures they
// show loaded as they are drawn and let go when another scene comes.
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace survexa::render {
namespace {

// The first frame a renderer draws takes a plain colour for a picture: the white picture times
// the colour, blended (by one minus its alpha of 1), gives the same bytes. A software rasterizer
// builds its code for each kind of draw at its first use, and a plain colour's would be one kind
// more (about 5 ms) before the first picture is up. Later frames draw it plainly, the cheaper per
// pixel.
bool plainAsPicture(long framesDrawn) { return framesDrawn == 1; }

}  // namespace

void Renderer::pushUiVertex(std::vector<float>& out, const Mat4& transform, Vec2 position, Vec2 uv, const Color& color,
                            Vec2 local) {
    Vec4 p = transform * Vec4(position, 0.0f, 1.0f);
    out.insert(out.end(), {p.x, p.y, uv.x, uv.y, color.r, color.g, color.b, color.a, local.x, local.y});
}

void Renderer::drawUiVertices(const std::vector<float>& vertices) {
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kUiFloats));
}

// The pictures of the last scene visit are let go, so that a long session holds only those of
// the scene in view.
void Renderer::forgetPicturesOfAnotherScene(Engine& engine) {
    m_textures.setClock(engine.time().time);
    if (engine.sceneLoads() != m_visitLoads) {
        // The first visit is of the scene the pictures were decoded ahead for.
        if (m_visitLoads >= 0) m_textures.forgetPictures();
        m_visitLoads = engine.sceneLoads();
    }
}

// The introductions page through several large pictures: those drawn least recently are let go
// once the loaded ones pass about two full-screen pictures, so that paging back one page costs
// nothing and a long introduction does not hold all of its pictures.
void Renderer::trimPictures() {
    constexpr size_t kPictureBudget = 8u << 20;
    m_textures.trimPictures(kPictureBudget);
}

std::optional<size_t> Renderer::collectUi(Engine& engine, Vec2 screen) {
    forgetPicturesOfAnotherScene(engine);
    m_uiDraws.clear();
    m_uiVertices.clear();
    for (Object* canvas : engine.ui().canvases())
        if (canvas->visible()) collectUiObject(engine, *canvas, Mat4(1.0f), screen);
    for (size_t i = m_uiDraws.size(); i-- > 0;)
        if (m_uiDraws[i].coversScreen) return i;
    return std::nullopt;
}

void Renderer::collectUiObject(Engine& engine, Object& object, const Mat4& parentTransform, Vec2 screen) {
    if (!object.activeSelf()) return;
    Mat4 transform = parentTransform;
    const UiRect* layout = object.get<UiRect>();
    Rect rect = engine.ui().screenRect(object);
    if (layout) {
        // Scale and rotation of the object turn its rectangle about its pivot.
        const Transform& t = object.transform;
        if (t.localScale != Vec3(1.0f) || t.localRotation != Quat(1, 0, 0, 0)) {
            Vec3 pivot(rect.x + layout->pivot.x * rect.width, rect.y + layout->pivot.y * rect.height, 0);
            transform = transform * glm::translate(Mat4(1.0f), pivot) * glm::mat4_cast(t.localRotation) *
                        glm::scale(Mat4(1.0f), Vec3(t.localScale.x, t.localScale.y, 1.0f)) *
                        glm::translate(Mat4(1.0f), -pivot);
        }
    }
    auto vertexCount = [&] { return static_cast<GLint>(m_uiVertices.size() / kUiFloats); };
    if (layout && rect.width > 0 && rect.height > 0) {
        if (Image* image = object.get<Image>()) {
            Color color = image->color;
            if (const Button* button = object.get<Button>()) color = color * button->tint();
            if (color.a > 0.0f) {
                Rect area = rect;
                const Texture* texture = image->picture.empty() ? nullptr : &m_textures.picture(image->picture);
                if (texture && image->preserveAspect && texture->width > 0 && texture->height > 0) {
                    float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
                    if (area.width / area.height > aspect) {
                        float w = area.height * aspect;
                        area.x += (area.width - w) * 0.5f;
                        area.width = w;
                    } else {
                        float h = area.width / aspect;
                        area.y += (area.height - h) * 0.5f;
                        area.height = h;
                    }
                }
                float scale = engine.ui().scaleOf(object);
                Vec2 half(area.width * 0.5f, area.height * 0.5f);
                int shape = static_cast<int>(image->shape);
                float radius = std::min(image->cornerRadius * scale, std::min(half.x, half.y));
                UiDraw draw;
                draw.shape = shape == 1 && radius <= 0 ? 0 : shape;
                draw.textured = texture != nullptr;
                draw.halfSize = half;
                draw.radius = radius;
                draw.ringInner = std::min(half.x, half.y) * (1.0f - std::clamp(image->ringWidth, 0.0f, 1.0f));
                const Texture& used = texture ? *texture : m_textures.white();
                draw.texture = used.id;
                draw.textureSerial = used.serial;
                draw.first = vertexCount();
                Vec2 low(area.x, area.y), high(area.x + area.width, area.y + area.height);
                // Pictures are stored top row first.
                auto corner = [&](float cx, float cy) {
                    Vec2 p(cx ? high.x : low.x, cy ? high.y : low.y);
                    pushUiVertex(m_uiVertices, transform, p, {cx, 1.0f - cy}, color, p - (low + half));
                };
                forEachQuadCorner(corner);
                draw.count = vertexCount() - draw.first;
                draw.upright = transform == Mat4(1.0f);
                draw.opaque = !texture && color.a >= 1.0f;
                // A plain opaque rectangle, not turned or scaled, over the whole screen.
                draw.coversScreen = draw.shape == 0 && draw.opaque && draw.upright && low.x <= 0 && low.y <= 0 &&
                                    high.x >= screen.x && high.y >= screen.y;
                m_uiDraws.push_back(draw);
            }
        }
        if (Text* text = object.get<Text>()) {
            const auto& mesh = text->mesh();
            if (!mesh.empty()) {
                float scale = engine.ui().scaleOf(object);
                UiDraw draw;
                draw.mode = 1;
                draw.texture = m_textures.glyphAtlas().id;
                draw.textureSerial = m_textures.glyphAtlas().serial;
                draw.first = vertexCount();
                for (const UiVertex& vertex : mesh) {
                    Vec2 p(rect.x + vertex.position.x * scale, rect.y + vertex.position.y * scale);
                    pushUiVertex(m_uiVertices, transform, p, vertex.uv, vertex.color, Vec2(0));
                }
                draw.count = vertexCount() - draw.first;
                m_uiDraws.push_back(draw);
            }
        }
    }
    for (const auto& child : object.children()) collectUiObject(engine, *child, transform, screen);
}

void Renderer::drawUi(Vec2 screen, size_t firstShown) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_textures.glyphAtlas().id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_textures.white().id);
    glBindVertexArray(m_uiVao);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    if (firstShown < m_uiDraws.size()) {
        // The whole frame's UI in one upload.
        glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uiVertices.size() * sizeof(float)), m_uiVertices.data(),
                     GL_STREAM_DRAW);
    }
    m_ui.resetInUse();
    // An opaque colour that covers its pixels fully replaces what is below: blending it (by one
    // minus its alpha of 1) would give the same bytes.
    bool blending = true;
    auto blend = [&](bool on) {
        if (on == blending) return;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blending = on;
    };
    // In a frame drawn in part, each draw is scissored to the pixels of its own that are drawn
    // anew, and a draw with none is not made: elsewhere the output keeps the same UI's pixels
    // from the frame before.
    m_uiScissor = m_outputDamage;
    for (size_t i = firstShown; i < m_uiDraws.size(); ++i) {
        const UiDraw& draw = m_uiDraws[i];
        if (m_partial) {
            m_uiScissor = redrawnWithin(uiDrawBox(draw));
            if (m_uiScissor.w <= 0 || m_uiScissor.h <= 0) continue;
            scissorTo(m_uiScissor, m_outputDamage);
        }
        blend(draw.mode == 1 || draw.shape != 0 || !draw.opaque || plainAsPicture(m_framesDrawn));
        if (draw.mode == 1) {
            m_ui.use(true, 0, false, screen);
            glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        // Single-sampled only: a multisampled frame is drawn by a GPU, which shades a shape's
        // pixels at no more cost than a plain colour's; drawn in parts there, a frame drawn in
        // part came out unlike the same frame drawn in full along a part's seam.
        if (draw.shape != 0 && draw.upright && m_wantedSamples == 0 && drawShapeInParts(draw, screen)) continue;
        useShapeProgram(draw, screen);
        glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    }
    blend(true);
    if (m_partial) scissorTo(m_outputDamage, m_outputDamage);
    glBindVertexArray(0);
}

Renderer::PixelBox Renderer::uiDrawBox(const UiDraw& draw) const {
    float x0 = m_uiVertices[static_cast<size_t>(draw.first) * kUiFloats], x1 = x0;
    float y0 = m_uiVertices[static_cast<size_t>(draw.first) * kUiFloats + 1], y1 = y0;
    for (GLint v = draw.first; v < draw.first + draw.count; ++v) {
        const float* p = &m_uiVertices[static_cast<size_t>(v) * kUiFloats];
        x0 = std::min(x0, p[0]);
        x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]);
        y1 = std::max(y1, p[1]);
    }
    // A pixel wider on every side than the pixels whose centres the triangles can hold.
    const GLint left = static_cast<GLint>(std::floor(x0)) - 1, right = static_cast<GLint>(std::ceil(x1)) + 1;
    const GLint bottom = static_cast<GLint>(std::floor(y0)) - 1, top = static_cast<GLint>(std::ceil(y1)) + 1;
    return {left, bottom, right - left, top - bottom};
}

// The output's pixels drawn anew lie in the view's part drawn anew, widened by the edge
// smoothing's reach where the view is smoothed.
Renderer::PixelBox Renderer::redrawnWithin(PixelBox box) const {
    const DamageRegion& region = m_wantedSamples == 0 ? m_reachRegion : m_viewRegion;
    GLint left = box.x + box.w, bottom = box.y + box.h, right = box.x, top = box.y;
    region.forEachRect([&](DamageRegion::Rect r) {
        const GLint x0 = std::max(r.x, box.x), x1 = std::min(r.x + r.w, box.x + box.w);
        const GLint y0 = std::max(r.y, box.y), y1 = std::min(r.y + r.h, box.y + box.h);
        if (x0 >= x1 || y0 >= y1) return;
        left = std::min(left, x0);
        right = std::max(right, x1);
        bottom = std::min(bottom, y0);
        top = std::max(top, y1);
    });
    if (left >= right || bottom >= top) return {0, 0, 0, 0};
    return {left, bottom, right - left, top - bottom};
}

void Renderer::useShapeProgram(const UiDraw& draw, Vec2 screen) {
    const bool textured = draw.textured || (draw.shape == 0 && plainAsPicture(m_framesDrawn));
    const UiProgram& program = m_ui.use(false, draw.shape, textured, screen);
    glUniform2f(program.halfSize, draw.halfSize.x, draw.halfSize.y);
    glUniform1f(program.radius, draw.radius);
    glUniform1f(program.ringInner, draw.ringInner);
}

Renderer::PixelBox Renderer::innerBox(const UiDraw& draw) const {
    const float* first = &m_uiVertices[static_cast<size_t>(draw.first) * kUiFloats];
    const Vec2 low(first[0], first[1]), high(first[2 * kUiFloats], first[2 * kUiFloats + 1]);
    const Vec2 centre = (low + high) * 0.5f;
    constexpr float kHalfDiagonal = 0.70710678f;
    // The half size of the box about the centre where the coverage is one. A rectangle covers
    // every pixel whose centre its quad holds: half a pixel in from its sides is well inside. In a
    // rounded rectangle, at `margin` inside its sides the signed distance is at most -1.36 (along
    // a side, -margin; in a corner's square, sqrt(2) (r - margin) - r < -1.9), well inside full
    // coverage, which begins at -0.5. In a circle (or a ring's hole) of radius r, the box's
    // corners lie at r - 1.6 from the centre, inside the full (or no) coverage that ends at
    // r - 0.5.
    Vec2 half;
    if (draw.shape == 0) {
        half = draw.halfSize - 0.5f;
    } else if (draw.shape == 1) {
        half = draw.halfSize - (draw.radius * (1.0f - kHalfDiagonal) + 1.36f);
    } else {
        const float r = draw.shape == 2 ? std::min(draw.halfSize.x, draw.halfSize.y) : draw.ringInner;
        half = Vec2((r - 1.6f) * kHalfDiagonal);
    }
    // The pixels whose centres lie in that box.
    auto inner = [&](float middle, float reach) {
        return std::pair(static_cast<GLint>(std::ceil(middle - reach - 0.5f)),
                         static_cast<GLint>(std::floor(middle + reach - 0.5f)) + 1);
    };
    const auto [x0, x1] = inner(centre.x, half.x);
    const auto [y0, y1] = inner(centre.y, half.y);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::gatherUiCovers() {
    m_uiCovers.clear();
    for (const UiDraw& draw : m_uiDraws) {
        // A ring's box is its hole, which shows what is below.
        if (draw.mode != 0 || !draw.opaque || !draw.upright || draw.shape == 3) continue;
        const PixelBox box = innerBox(draw);
        if (box.w > 0 && box.h > 0) m_uiCovers.push_back(box);
    }
}

// Inside a shape, away from its edge by more than about a pixel, every pixel has one coverage: 1
// in a rounded rectangle or a circle, 0 in a ring's hole. There the shape is drawn as a plain
// rectangle of the same colour and picture (in a ring's hole, not at all: nothing would change),
// and only the strips around that box with the shape's own coverage. Each part is the whole quad
// scissored to the part's pixels, so every pixel is shaded once, from the same triangles as the
// quad drawn whole, and comes out the same. Leaves blending on.
bool Renderer::drawShapeInParts(const UiDraw& draw, Vec2 screen) {
    const float* first = &m_uiVertices[static_cast<size_t>(draw.first) * kUiFloats];
    const Vec2 low(first[0], first[1]), high(first[2 * kUiFloats], first[2 * kUiFloats + 1]);
    const PixelBox box = innerBox(draw);
    const GLint x0 = box.x, x1 = box.x + box.w, y0 = box.y, y1 = box.y + box.h;
    constexpr GLint kLeast = 16;  // a smaller box is not worth the draws
    if (box.w < kLeast || box.h < kLeast) return false;
    const GLint left = static_cast<GLint>(std::floor(low.x)) - 1, right = static_cast<GLint>(std::ceil(high.x)) + 1;
    const GLint bottom = static_cast<GLint>(std::floor(low.y)) - 1, top = static_cast<GLint>(std::ceil(high.y)) + 1;
    const PixelBox whole{0, 0, m_frame.width, m_frame.height};

    if (draw.shape != 3) {
        const bool asPicture = plainAsPicture(m_framesDrawn);
        m_ui.use(false, 0, draw.textured || asPicture, screen);
        scissorTo({x0, y0, x1 - x0, y1 - y0}, m_uiScissor);
        if (draw.opaque && !asPicture) glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
        if (draw.opaque && !asPicture) glEnable(GL_BLEND);
    }
    useShapeProgram(draw, screen);
    const PixelBox border[] = {{left, bottom, right - left, y0 - bottom},
                               {left, y1, right - left, top - y1},
                               {left, y0, x0 - left, y1 - y0},
                               {x1, y0, right - x1, y1 - y0}};
    for (const PixelBox& strip : border) {
        scissorTo(strip, m_uiScissor);
        glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    }
    scissorTo(whole, m_uiScissor);
    return true;
}

}  // namespace survexa::render
