#pragma once
// Draws one frame of the engine with OpenGL ES 3.0: the cameras in depth order with their
// objects (opaque front to back, then transparent back to front), then the UI canvases in order,
// then an optional caption (the demo's progress). A frame that would draw just what the last one
// drew is not drawn again; one where only meshes changed (a turning instrument) is drawn anew only
// in the part of the screen those meshes covered then and cover now (runs of pixels around the
// outlines of their bounds, marked in the stencil), the rest kept from the last frame, which
// gives the same picture as drawing it all. What an opaque full-screen UI rectangle covers
// (the 3D view behind a full-screen page, the UI drawn before it) is not drawn at all. The frame
// is drawn into offscreen framebuffers, so the window and offscreen modes draw the same picture
// and screenshots read it back: either multisampled and resolved, or single-sampled with the 3D
// view's edges smoothed by a pass over it before the UI is drawn on top.
//
// The renderer's files: renderer.cpp (the frame in order), renderer_targets.cpp (the frame's
// framebuffers, resolving and presenting them, read-back), renderer_meshes.cpp (the cameras and
// their meshes), renderer_lines.cpp (edge marks along the lines of meshes of flat colours),
// renderer_ui.cpp (the UI laid out into one batch of vertices and drawn),
// renderer_caption.cpp (the caption), renderer_record.cpp (the record that tells an unchanged
// frame), renderer_damage.cpp (the part of a frame that changed).
#include "render/gl.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/color.h"
#include "platform/math.h"
#include "platform/result.h"
#include "render/damage_region.h"
#include "render/frame_record.h"
#include "render/gpu_mesh.h"
#include "render/program_cache.h"
#include "render/renderer_programs.h"
#include "render/textures.h"

namespace survexa {
class Engine;
class Object;
class Camera;
class MeshRenderer;
struct Mesh;
}  // namespace survexa

namespace survexa::render {

// Where the build put the rasterised pictures, or $SURVEXA_PICTURE_DIR when it is set.
std::string builtPictureFolder();

// Whether GL_RENDERER names a rasterizer that runs on the CPU. There multisampling doubles the
// cost of a frame and its resolve shader alone delays the first frame by about 80 ms.
bool isSoftwareRasterizer(std::string_view glRenderer);

// Corner `k` (0 to 7: bit 0 for x, 1 for y, 2 for z, each from `low` to `high`) of a box.
inline Vec3 boxCorner(Vec3 low, Vec3 high, int k) {
    return {(k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y, (k & 4) ? high.z : low.z};
}

// Grows the box from (`x0`, `y0`) to (`x1`, `y1`) to hold the eight corners of a box projected
// to the screen.
inline void growByCorners(const Vec2 (&corners)[8], float& x0, float& y0, float& x1, float& y1) {
    for (Vec2 c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
}

class Renderer {
public:
    static constexpr int kAutoSamples = -1;
    // A rectangle of pixels, origin bottom-left.
    struct PixelBox {
        GLint x = 0, y = 0;
        GLsizei w = 0, h = 0;
    };
    // Needs a current GL context. `pictureFolder` holds NAME.png for each picture NAME; `samples`
    // is the multisampling of the frame: 0 for none, or kAutoSamples for 4 on a GPU and none on
    // a software rasterizer. Pictures `prefetch` (if any) decoded already are taken from it; it
    // must outlive the renderer. Linked shader programs are kept in `programCacheFolder` (empty:
    // none) and linked from there on a later start.
    explicit Renderer(std::string pictureFolder, int samples = kAutoSamples, PicturePrefetch* prefetch = nullptr,
                      std::string programCacheFolder = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's current frame at the engine's screen size (which must have pixels).
    void draw(Engine& engine);
    // Draws the last frame into the bound default framebuffer of that size (the window's back
    // buffer), scaled to it: all of it, or with `keptLast` (the back buffer holds the frame
    // presented last) only the box around what the frames drawn since changed. Returns the box of
    // the surface drawn (origin bottom-left; of no size when nothing changed). A frame must have
    // been drawn.
    PixelBox present(int drawableWidth, int drawableHeight, bool keptLast = false);
    // The window's surface, bound as the default framebuffer, of `width` x `height` pixels: the
    // first frame, when it is a page over the whole screen of that size, is drawn straight into
    // it (present() then draws nothing), sparing a copy of the whole picture before the learner
    // sees anything. The output then holds no frame, and the next frame is drawn in full.
    void offerSurface(int width, int height) { m_surfaceOffered = {0, 0, width, height}; }
    // Whether the output holds the last frame drawn (false after one drawn into the surface).
    bool outputHoldsFrame() const { return m_framesDrawn > 0 && !m_intoSurface; }
    // Waits until the GPU has finished every command given so far.
    void finish();
    // The last frame as RGBA rows, top row first; false when no frame has been drawn.
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);
    // Writes the last frame as a PNG; fails with a reason.
    Status writePng(const std::string& path);

    // The GL driver's name for the device it draws with (GL_RENDERER).
    const std::string& deviceName() const { return m_deviceName; }
    // Whether that device is a software rasterizer.
    bool softwareRasterizer() const { return m_softwareRasterizer; }
    // How many pictures are loaded now.
    size_t picturesLoaded() const { return m_textures.picturesLoaded(); }
    // The multisampling frames are drawn with (0: none, edges smoothed instead).
    int samples() const { return m_wantedSamples; }
    // Frames drawn, and frames that would have drawn the picture shown already and were not.
    long framesDrawn() const { return m_framesDrawn; }
    long framesReused() const { return m_framesReused; }
    // The glyph atlas's smaller levels, made ahead on a worker thread.
    void setGlyphAtlasLevels(std::future<std::vector<MipLevel>> levels) {
        m_textures.setGlyphAtlasLevels(std::move(levels));
    }
    // Draws every frame, even one like the last, and all of it (to measure drawing).
    void setRedrawUnchanged(bool on) { m_redrawUnchanged = on; }
    // Draws every changed frame in full instead of only its changed part (to compare the two).
    void setDrawChangesOnly(bool on) { m_changesOnly = on; }
    // The pixels of the part of the last drawn frame that was drawn anew (all of them for a frame
    // drawn in full; without multisampling, the part the edge smoothing can change).
    long pixelsDrawnLast() const { return m_pixelsDrawn; }
    // Without multisampling, a frame drawn in full marks the edges of meshes of flat colours
    // along their lines rather than over all they cover (off: over all, to compare the two);
    // and how many meshes the last frame marked so (with those whose lines all lie out of view).
    void setMarkAlongLines(bool on) { m_markAlongLines = on; }
    int meshesMarkedAlongLines() const {
        return static_cast<int>(std::count(m_outlineMarking.begin(), m_outlineMarking.end(), EdgeMarking::Lines));
    }

    // A caption drawn over everything (empty: none).
    void setCaption(std::string caption) { m_caption = std::move(caption); }

private:
    static constexpr int kUiFloats = 10;  // a UI vertex: position 2, uv 2, colour 4, local 2

    // One mesh to draw with a camera.
    struct MeshItem {
        MeshRenderer* renderer;
        Mat4 model;
        float depth;   // view-space z, negative in front of the camera
        size_t index;  // in m_renderers
    };
    // One UI draw: a range of the frame's UI vertices and what it is drawn with.
    struct UiDraw {
        int mode = 0;  // 0 image, 1 glyphs
        int shape = 0;
        bool textured = false;
        Vec2 halfSize{0};
        float radius = 0, ringInner = 0;
        GLuint texture = 0;
        uint64_t textureSerial = 0;  // which upload the texture is (GL reuses the names of freed ones)
        GLint first = 0;
        GLsizei count = 0;
        bool coversScreen = false;  // opaque over the whole screen: nothing drawn before it shows
        bool upright = false;       // neither turned nor scaled: its quad is the box of its pixels
        bool opaque = false;        // an untextured colour of alpha 1
    };

    // The outline of a mesh's bounds as one camera sees them.
    struct MeshOutline {
        enum Kind : unsigned char { None, Corners, WholeCamera } kind = None;
        Vec2 corners[8];  // the bounds' corners projected to the screen
        PixelBox camera;  // the camera's rectangle
    };
    // The stencil bits of a frame drawn in part: the 3D view's part drawn anew, the pixels on an
    // edge, and the output's pixels drawn anew. The edge marks are kept from frame to frame (a
    // pixel's mark follows from its neighbours in the view), and made anew only where the view
    // is drawn anew.
    static constexpr GLuint kViewBit = 1, kEdgeBit = 4, kRedrawBit = 8;
    // The programs that draw a region's rectangles in a frame drawn in part: in one colour at
    // the far depth (a clear that keeps to the region), and the view copied.
    struct RegionPrograms {
        explicit RegionPrograms(ProgramCache* cache);
        ~RegionPrograms();
        RegionPrograms(const RegionPrograms&) = delete;
        RegionPrograms& operator=(const RegionPrograms&) = delete;
        GlProgram fill, copy;
        GLint fillViewport = -1, fillColor = -1, copyViewport = -1, copyView = -1;
        // A pixel cleared to learn what a clear stores for a colour, and the colours learnt
        // (each asked, then stored).
        GLuint probeFbo = 0, probeColor = 0;
        std::vector<std::pair<Color, Color>> cleared;
    };
    // The rectangles of a region, in m_regionVbo.
    struct RegionDraw {
        GLint first = 0;
        GLsizei count = 0;
    };

    void ensureTargets(int width, int height);
    // Where the frame about to be drawn differs from the last one drawn: everything when more
    // than meshes changed, else what the changed meshes covered then and cover now. Sets
    // m_partial, the regions and the boxes around them; false when nothing drawn changed.
    bool findDamage();
    // The outlines of the frame's meshes as each camera sees them, into m_meshOutlines.
    void outlineMeshes(Vec2 screen);
    // For a frame drawn in part: uploads the regions' rectangles, clears the view's depth and
    // stencil, marks the regions in the stencil and clears the view's part to black.
    void markRegions();
    // Makes the buffer of the regions' rectangles, once.
    void prepareRegions();
    // Appends the rectangle from (x0, y0) to (x1, y1) to m_regionVertices, as two triangles.
    void appendRect(int x0, int y0, int x1, int y1);
    // Appends `region`'s rectangles to m_regionVertices, as two triangles each.
    RegionDraw appendRegion(const DamageRegion& region);
    // Appends the part of `region` within each of the smoothing's boxes (and within `damage`),
    // so that one draw covers what a scissored draw of the region per box would.
    RegionDraw appendWithinBoxes(const DamageRegion& region, PixelBox damage);
    void uploadRegions();
    // For a frame drawn in full: the part of the view its edge marks can be in (the outlines of
    // the frame's meshes, but beside the lines of those marked along them, and the borders of its
    // cameras), into m_edgeRegion, and uploads it within the smoothing's boxes as m_edgeDraw, with
    // the part marked over all it holds as m_markDraw. For a frame drawn in part: narrows the smoothing's reach
    // to where edges can be (with m_outputDamage and the pixels drawn), uploads it as m_reachDraw,
    // and the part of the view whose edges are marked anew (m_markRegion where edges can be)
    // within those boxes as m_viewEdgesDraw.
    void outlineEdges();
    // Draws `region` with `program` (its viewport uniform at `viewportUniform`) in the pixels of
    // `viewport`.
    void drawRegion(const RegionDraw& region, const GlProgram& program, GLint viewportUniform, PixelBox viewport);
    // Clears the part of `own` (a camera's rectangle) being drawn anew as the camera clears.
    void clearCamera(const Camera& camera, PixelBox own);
    // The colour a clear to `color` stores, learnt once per colour. Drivers round a clear's
    // colour to eight bits each their own way (a tie may go down, which a draw does not do), and
    // a part filled must hold what a frame cleared in full holds. Leaves framebuffer 0 bound.
    Color clearedAs(Color color);
    // Lets the next draws touch only the pixels whose stencil has `bit` (all pixels in a frame
    // drawn in full).
    void maskTo(GLuint bit);
    // Scissors the next draws to `box` within the part of the frame being drawn anew.
    void scissorTo(PixelBox box, const PixelBox& damage);
    // The corners of a mesh's bounds as `mvp` projects them into the camera's rectangle `own`, in
    // screen pixels; false when a corner lies at or behind the eye.
    static bool projectCorners(const GpuMesh& gpu, const Mat4& mvp, PixelBox own, Vec2 (&corners)[8]);
    static bool projectCorners(Vec3 low, Vec3 high, const Mat4& mvp, PixelBox own, Vec2 (&corners)[8]);
    // The screen pixel a point at `clip` (clip space) falls on in the camera's rectangle `own`;
    // false when it lies at or behind the eye.
    static bool toScreen(const Vec4& clip, PixelBox own, Vec2& at) {
        if (clip.w <= 1e-6f) return false;
        at = {own.x + (clip.x / clip.w * 0.5f + 0.5f) * own.w, own.y + (clip.y / clip.w * 0.5f + 0.5f) * own.h};
        return true;
    }
    // Whether a mesh's bounds lie wholly outside the view volume of `mvp` (it draws no pixel).
    static bool outsideView(const GpuMesh& gpu, const Mat4& mvp);
    static bool outsideView(Vec3 low, Vec3 high, const Mat4& mvp);
    // Where the edge smoothing can change pixels of what `camera` (the `cameraIndex`th) drew into
    // `shown` with the frame's items: around its meshes' outlines and, for a camera that clears a
    // part of the screen, along that part's border.
    void addSmoothBoxes(size_t cameraIndex, const Camera& camera, PixelBox own, PixelBox shown);
    // For a smoothed frame drawn in full: which of the meshes the camera (the `cameraIndex`th)
    // just drew into `shown` have their edges marked along their lines, into m_lineMarks and
    // m_outlineMarking, with the sides each shows uploaded. A mesh of flat colours qualifies
    // (untextured, and unlit, or lit with flat faces of one convex body whose highlights barely
    // change from pixel to pixel) when no near or far plane cuts it in view and its lines cost
    // less than its outline. Where two that qualify may pass through each other (their boxes
    // meet in view), the box they share is marked over all it covers (into m_meetOutlines), but
    // for two of one plain colour; where that box reaches behind the eye, the one of them
    // covering less is marked over its outline instead.
    void chooseLineMarks(size_t cameraIndex, const Camera& camera, PixelBox own, PixelBox shown, const Mat4& view,
                         const Mat4& viewProjection);
    // Of the sides to mark along (`lines` indices of m_lineIndices from `first`, in pairs, into
    // `positions`, then `points` indices of their ends), keeps in place those whose marks can
    // reach into `shown` as `mvp` projects them into the camera's rectangle `own`, with the
    // counts kept, and adds the pixels those marks can touch to m_lineRegion.
    void keepSidesInView(const std::vector<Vec3>& positions, size_t first, size_t& lines, size_t& points,
                         const Mat4& mvp, PixelBox own, PixelBox shown);
    // Marks the edges along the lines of m_lineMarks and their ends, with the marking's stencil
    // state set.
    void markAlongLines();
    void gatherScene(Engine& engine);
    // The pixels of a camera's rectangle on the screen.
    static PixelBox cameraBox(const Camera& camera, Vec2 screen);
    // Whether `box` holds the whole frame.
    bool coversFrame(PixelBox box) const {
        return box.x <= 0 && box.y <= 0 && box.x + box.w >= m_frame.width && box.y + box.h >= m_frame.height;
    }
    void recordFrame(Vec2 screen, std::optional<size_t> cover);
    void drawCameras(Vec2 screen);
    // m_cameraParts for the frame's cameras (before their meshes are outlined).
    void placeCameras(Vec2 screen);
    // The camera whose clear a frame drawn in full opens with, if any (m_filledAs).
    const Camera* openingCamera() const;
    void drawMesh(const MeshItem& item);
    // Lays out the frame's UI into m_uiDraws and m_uiVertices; returns the last draw that covers
    // the whole screen, if any (nothing drawn before it shows).
    std::optional<size_t> collectUi(Engine& engine, Vec2 screen);
    void collectUiObject(Engine& engine, Object& object, const Mat4& parentTransform, Vec2 screen);
    void drawUi(Vec2 screen, size_t firstShown);
    // Draws an upright shape as the box inside it where its coverage is one plain value and the
    // strips around that box; false (nothing drawn) when it is too small for that to pay.
    bool drawShapeInParts(const UiDraw& draw, Vec2 screen);
    // The box of the pixels a UI draw's triangles can touch.
    PixelBox uiDrawBox(const UiDraw& draw) const;
    // The box of the pixels an upright shape covers with one coverage: the whole of a rectangle,
    // the inside of a rounded rectangle or a circle, the hole of a ring.
    PixelBox innerBox(const UiDraw& draw) const;
    // The boxes of the frame's UI that an opaque colour covers whole, into m_uiCovers.
    void gatherUiCovers();
    // The box around the pixels of `box` that a frame drawn in part draws anew (zero size when
    // there are none).
    PixelBox redrawnWithin(PixelBox box) const;
    // Puts in use the program of a picture or colour draw's shape, with the shape's measures.
    void useShapeProgram(const UiDraw& draw, Vec2 screen);
    void drawCaption(Vec2 screen);
    GpuMesh& gpuMesh(const std::shared_ptr<Mesh>& mesh);
    void forgetPicturesOfAnotherScene(Engine& engine);
    void trimPictures();
    void drawUiVertices(const std::vector<float>& vertices);
    static void pushUiVertex(std::vector<float>& out, const Mat4& transform, Vec2 position, Vec2 uv, const Color& color,
                             Vec2 local);
    // Hands `corner` the corners of a rectangle's two triangles in drawing order, each as 0 or 1
    // along x and y.
    template <class Corner>
    static void forEachQuadCorner(Corner&& corner) {
        constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
        for (const auto& c : kCorners) corner(c[0], c[1]);
    }

    std::string m_deviceName;
    bool m_softwareRasterizer = false;
    int m_wantedSamples = 0;
    ProgramCache m_programCache;
    UiPrograms m_ui;
    // Made when a frame first draws 3D objects or smooths them: a start screen that is all page
    // does not wait for them.
    std::unique_ptr<MeshPrograms> m_mesh;
    std::unique_ptr<SmoothProgram> m_smooth;
    std::unique_ptr<LineMarkProgram> m_lineMarking;
    // Made at the first frame shown in a window: draws the output over the window's surface.
    std::unique_ptr<GlProgram> m_presentProgram;
    GLint m_presentOutput = -1;
    // The output's part changed since the last present: all of it, or the box around it (of no
    // size: none).
    bool m_unpresentedWhole = true;
    // The surface offered for the next frame (no size: none), and whether the last frame was
    // drawn into it.
    PixelBox m_surfaceOffered;
    bool m_intoSurface = false;
    PixelBox m_unpresented;
    int m_unpresentedDraws = 0;  // frames drawn since the last present
    // Adds the part of the output the frame just drawn changed to m_unpresented.
    void keepUnpresented();
    GLuint m_emptyVao = 0;
    TextureCache m_textures;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> m_meshes;
    // The scene visit (by the engine's load count) the loaded pictures belong to.
    int m_visitLoads = -1;
    GLuint m_uiVao = 0, m_uiVbo = 0;
    // Kept from frame to frame so that a steady frame allocates nothing.
    std::vector<Camera*> m_cameras;
    // For each of m_cameras: its rectangle on the screen, and the part of it that the later
    // cameras do not clear over.
    struct CameraPart {
        PixelBox own, shown;
    };
    std::vector<CameraPart> m_cameraParts;
    std::vector<MeshRenderer*> m_renderers;
    std::vector<MeshItem> m_opaque, m_transparent;
    // Where the frame's edge smoothing runs: elsewhere the view is flat and the pass would leave
    // every pixel as it is.
    std::vector<PixelBox> m_smoothBoxes;
    std::vector<UiDraw> m_uiDraws;
    std::vector<float> m_uiVertices;
    uint64_t m_meshSerial = 0;
    // The frame being drawn and the last one drawn into the output: all but the meshes' own
    // records, then each mesh's (its upload, transform and material), in m_renderers' order.
    FrameRecord m_record, m_lastDrawn;
    std::vector<FrameRecord> m_meshRecords, m_lastMeshRecords;
    // Each mesh's outline for each camera (camera-major, None where the camera does not draw
    // it), of this frame and of the last one drawn.
    std::vector<MeshOutline> m_meshOutlines, m_lastMeshOutlines;
    // What the frame draws anew: the 3D view's part, and the output's (wider by the reach of
    // the edge smoothing, which reads the view around each pixel it writes); the boxes around them.
    bool m_partial = false;
    DamageRegion m_viewRegion, m_reachRegion;
    // The part of the view where a frame drawn in part marks edges anew: what it draws anew and
    // the UI does not cover.
    DamageRegion m_markRegion;
    // Where an opaque colour of the UI covers the view: no change of the view shows there.
    std::vector<PixelBox> m_uiCovers;
    PixelBox m_viewDamage, m_outputDamage;
    PixelBox m_uiScissor;  // the part of the output the UI draw being drawn may change
    long m_pixelsDrawn = 0;
    std::unique_ptr<RegionPrograms> m_regionPrograms;
    GLuint m_regionVao = 0, m_regionVbo = 0;
    std::vector<float> m_regionVertices;
    RegionDraw m_viewDraw, m_reachDraw;
    // Without multisampling: where the last frame drawn in part set the stencil's bits of the
    // view's part and of the output's part drawn anew (its view's part and its reach), which the
    // next one clears; empty once a frame drawn in full has cleared the stencil. And that part's
    // rectangles, as uploaded.
    DamageRegion m_stencilled;
    RegionDraw m_unmarkDraw;
    // The camera whose clear the view's part was filled with as the regions were marked, or, in a
    // frame drawn in full, that the opening clear did.
    const Camera* m_filledAs = nullptr;
    // Where a frame's edge marks can be, which the smoothing runs over: in a frame drawn in full,
    // the pixels its meshes may cover and the borders of its cameras, and those pixels'
    // neighbours, but for the meshes marked along their lines, of which only the pixels beside
    // those lines (in a frame drawn in part, the outlines within the view's part drawn anew,
    // which is marked there). The part a frame drawn in full marks over all it holds: the same,
    // but without the meshes marked along their lines, and with where two of those may meet.
    DamageRegion m_edgeRegion, m_outlineRegion;
    RegionDraw m_edgeDraw, m_markDraw;
    // How each outline of m_lastMeshOutlines is marked in a smoothed frame drawn in full: over
    // all it holds, along the mesh's lines, or not at all (a mesh the camera does not draw).
    enum class EdgeMarking : unsigned char { Outline, Lines, Nothing };
    std::vector<EdgeMarking> m_outlineMarking;
    struct LineMark {
        const GpuMesh* gpu;
        GLsizei lines, points;  // indices of each in the mesh's edge indices
        Mat4 model, viewProjection;
        PixelBox own, shown;
    };
    std::vector<LineMark> m_lineMarks;
    // The outlines of the boxes where two meshes marked along their lines may meet (marked over
    // all they hold).
    std::vector<MeshOutline> m_meetOutlines;
    // The pixels the marking along the lines of m_lineMarks can touch: beside those lines, and
    // not over all the meshes' outlines hold.
    DamageRegion m_lineRegion;
    // A candidate of chooseLineMarks: the item's place in the camera's items, its mesh, its box in the
    // world, the pixels of its outline (-1 once it is marked over it), and its sides in view
    // (`lines` indices of m_lineIndices from `first`, then `points`).
    struct LineCandidate {
        size_t item;
        GpuMesh* gpu;
        Vec3 low, high;
        long outlinePixels;
        size_t first, lines, points;
    };
    std::vector<LineCandidate> m_lineCandidates;
    std::vector<Vec3> m_lineNormals;
    std::vector<uint32_t> m_lineIndices, m_sideIndices;
    std::vector<unsigned char> m_sideFacing, m_sideEnds;
    bool m_markAlongLines = true;
    int m_linesSupported = -1;  // wide lines and points: -1 not asked yet
    // m_markRegion within the smoothing's boxes, as drawn.
    RegionDraw m_viewEdgesDraw;
    bool m_changesOnly = true;
    bool m_redrawUnchanged = false;
    long m_framesDrawn = 0, m_framesReused = 0;

    // The framebuffers of one frame size. The view framebuffer is drawn into: multisampled (with
    // the UI, then resolved into the output by a blit), or single-sampled with its colour in a
    // texture (the 3D view only, smoothed into the output, where the UI is drawn). Screenshots
    // read the output; the window is drawn from it (its colour is a texture for that).
    struct FrameTargets {
        int width = 0, height = 0;
        GLuint viewFbo = 0, viewColor = 0, viewTexture = 0, viewDepth = 0;
        GLuint outputFbo = 0, outputTexture = 0;
        void release();
    };
    void createOutputTarget(int width, int height);
    void createViewTarget();
    // The drawn view into the output: a multisampled one resolved by a blit, or a single-sampled
    // one with its edges smoothed (which leaves the output bound, for the UI).
    void resolveView();
    void smoothView();
    void presentAsPicture(int drawableWidth, int drawableHeight);

    FrameTargets m_frame;  // of the frame being drawn
    std::string m_caption;
};

}  // namespace survexa::render
