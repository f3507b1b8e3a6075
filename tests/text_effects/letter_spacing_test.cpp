// Letter spacing on the real text mesh: the offsets added to each quad's x, compared with the
// same text built without the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "text_effects/letter_spacing.h"

namespace survexa {
namespace {

// Compares two meshes of the same text, one built plain and one with the spacing effect, and reads
// the effect's work as the difference in x between matching quads. SetUp() builds both texts in a
// scene, configure() gives them identical settings, and the table holds the expected offset of
// each quad. Two conditions make the comparison valid: the layout must break lines where the case
// says, and a quad must be six consecutive vertices. Further tests cover rebuilds, a disabled
// effect, a missing text and the tag matcher.
struct Case {
    const char* name;
    const char* text;
    TextAnchor alignment;
    // Relative to the font size: at the size of 20 set in configure(), a spacing of 10 moves
    // neighbouring letters 2 units further apart.
    float spacing;
    // This is the effect's own switch and textRichText is the text's. Tags are skipped only when
    // both are on; otherwise their characters are spaced like letters.
    bool useRichText;
    bool textRichText;
    float width;                  // layout width; wide enough for one line unless wrapping is meant
    std::vector<int> lineStarts;  // the layout's lines (checked first: the cases rely on them)
    int quads;                    // quads handed to the effect (-1: the whole mesh)
    std::vector<float> offsets;   // per quad
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr TextAnchor L = TextAnchor::MiddleLeft, C = TextAnchor::MiddleCenter, R = TextAnchor::MiddleRight;

// The alignment decides which part of a line stays put. For "abc" the steps add up to 4 units:
// left alignment gives 0, 2, 4, centred starts half of that back at -2, 0, 2, and right ends at 0
// with -4, -2, 0. Skipped tags keep an offset of 0 and do not count towards the line's length, so
// the centred "<b>ab</b>" moves its two letters by -1 and 1.
const Case kCases[] = {
    {"LeftAligned", "abc", L, 10, false, true, 400, {0}, -1, {0, 2, 4}},
    {"Centred", "abc", C, 10, false, true, 400, {0}, -1, {-2, 0, 2}},
    {"RightAligned", "abc", R, 10, false, true, 400, {0}, -1, {-4, -2, 0}},
    {"UpperRightCountsAsRight", "abc", TextAnchor::UpperRight, 10, false, true, 400, {0}, -1, {-4, -2, 0}},
    {"NoSpacing", "abc", C, 0, false, true, 400, {0}, -1, {0, 0, 0}},
    {"NegativeSpacingSqueezes", "abc", L, -10, false, true, 400, {0}, -1, {0, -2, -4}},
    {"LineBreakIsOneQuad", "ab\ncd", C, 10, false, true, 400, {0, 3}, -1, {-1, 1, 0, -1, 1}},
    // Wrapped at the blank: the blank takes the place of the line break.
    {"WrapAtBlank", "ab cd", L, 10, false, true, 34, {0, 3}, -1, {0, 2, 0, 0, 2}},
    // Broken inside the word: the letter before the break is skipped like a line break.
    {"LongWordBrokenInside", "abcdef", L, 10, false, true, 34, {0, 3}, -1, {0, 2, 0, 0, 2, 4}},
    {"TagsSkipped", "<b>ab</b>", L, 10, true, true, 400, {0}, -1, {0, 0, 0, 0, 2, 0, 0, 0, 0}},
    {"TagsSkippedCentred", "<b>ab</b>", C, 10, true, true, 400, {0}, -1, {0, 0, 0, -1, 1, 0, 0, 0, 0}},
    {"TwoTagsInARow",
     "<b><i>a</i>b</b>",
     L,
     10,
     true,
     true,
     400,
     {0},
     -1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0}},
    {"LazyTagEndsAtFirstBracket", "<color=red>a>b</color>", L, 10, true, true, 400, {0}, -1, {0, 0, 0, 0, 0, 0, 0, 0,
                                                                                              0, 0, 0, 0, 2, 4, 0, 0,
                                                                                              0, 0, 0, 0, 0, 0}},
    {"UnlistedTagIsLetters", "<u>a", L, 10, true, true, 400, {0}, -1, {0, 2, 4, 6}},
    {"TagsAreLettersWhenTheEffectIgnoresRichText",
     "<b>ab</b>",
     L,
     10,
     false,
     true,
     400,
     {0},
     -1,
     {0, 2, 4, 6, 8, 10, 12, 14, 16}},
    {"TagsAreLettersWhenTheTextHasNoRichText",
     "<b>ab</b>",
     L,
     10,
     true,
     false,
     400,
     {0},
     -1,
     {0, 2, 4, 6, 8, 10, 12, 14, 16}},
    // Fewer quads than characters: the letters before the first missing quad stay moved.
    {"FewerQuadsThanCharacters", "abcd", L, 10, false, true, 400, {0}, 2, {0, 2}},
};

class LetterSpacing : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Registering only stores the builder; loading the scene runs it. The three pointers are
        // therefore null until loadSceneNow() returns, and the scene's objects own what they point
        // to.
        engine.registerScene("T", [this](Scene& scene) {
            plain = &scene.create("Plain").add<Text>();
            Object& spaced = scene.create("Spaced");
            text = &spaced.add<Text>();
            effect = &spaced.add<LetterSpacingTS>();
        });
        engine.loadSceneNow("T");
    }
    // Both texts must go through here with the same case, or differences in layout would show up
    // as spacing.
    void configure(Text& t, const Case& c) {
        t.setText(c.text);
        t.setFontSize(20);
        t.setAlignment(c.alignment);
        t.setRichText(c.textRichText);
        t.setLayoutSize({c.width, 200});
    }

    Engine engine;
    Text* plain = nullptr;
    Text* text = nullptr;
    LetterSpacingTS* effect = nullptr;
};

TEST_P(LetterSpacing, MovesEachQuadByItsOffset) {
    const Case& c = GetParam();
    configure(*plain, c);
    configure(*text, c);
    effect->useRichText = c.useRichText;
    effect->spacing(c.spacing);

    // A different font metric could move a line break and make the expected offsets meaningless,
    // so the test stops here instead of reporting misleading numbers.
    std::vector<int> starts;
    for (const TextLine& line : text->lines()) starts.push_back(line.startCharIdx);
    ASSERT_EQ(starts, c.lineStarts) << "the layout differs from what the case assumes";

    std::vector<UiVertex> built = plain->mesh();
    std::vector<UiVertex> moved;
    if (c.quads < 0) {
        moved = text->mesh();
    } else {
        // Passes a shortened copy straight to the effect, which still reads the full string from
        // its text. With two quads for "abcd" that is 12 vertices, and the missing quads must not
        // be touched.
        moved.assign(built.begin(), built.begin() + 6 * c.quads);
        effect->ModifyVertices(moved);
    }
    ASSERT_EQ(moved.size() % 6, 0u);
    std::vector<float> offsets;
    for (size_t q = 0; q < moved.size() / 6; ++q) {
        // The first vertex gives the quad's offset and the inner loop holds all six to it, so a
        // quad may slide sideways but not stretch. Heights must match exactly.
        float offset = moved[6 * q].position.x - built[6 * q].position.x;
        for (size_t v = 6 * q; v < 6 * q + 6; ++v) {
            EXPECT_NEAR(moved[v].position.x - built[v].position.x, offset, 1e-4) << "quad " << q;
            EXPECT_EQ(moved[v].position.y, built[v].position.y) << "quad " << q;
        }
        // Positions far from the origin carry float rounding: compare to a thousandth.
        offsets.push_back(std::round(offset * 1000.0f) / 1000.0f + 0.0f);
    }
    EXPECT_EQ(offsets, c.offsets);
}

INSTANTIATE_TEST_SUITE_P(Cases, LetterSpacing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses TEST_F on a parameterised fixture, so GetParam() must not be called here; the first table
// case is taken directly.
TEST_F(LetterSpacing, SpacingRebuildsTheMeshOnlyWhenItChanges) {
    configure(*text, kCases[0]);
    // Builds the mesh once so that the count below starts from a clean state and does not include
    // the first build.
    text->mesh();
    int rebuilds = text->rebuildCount();
    effect->spacing(0.0f);  // the current value
    text->mesh();
    EXPECT_EQ(text->rebuildCount(), rebuilds);
    effect->spacing(12.5f);
    EXPECT_EQ(effect->spacing(), 12.5f);
    // The count is read after asking for the mesh, so that a rebuild put off until then is
    // included. Only a changed value may add one.
    text->mesh();
    EXPECT_EQ(text->rebuildCount(), rebuilds + 1);
    effect->spacing(12.5f);
    text->mesh();
    EXPECT_EQ(text->rebuildCount(), rebuilds + 1);
}

TEST_F(LetterSpacing, InactiveEffectLeavesTheMesh) {
    configure(*plain, kCases[0]);
    configure(*text, kCases[0]);
    effect->spacing(10);
    effect->enabled = false;
    // Requests a new build after the effect is switched off, so the mesh compared below is not one
    // made while it was active.
    text->markVerticesDirty();
    std::vector<UiVertex> moved = text->mesh();
    std::vector<UiVertex> built = plain->mesh();
    for (size_t v = 0; v < built.size(); ++v) EXPECT_EQ(moved[v].position.x, built[v].position.x);
}

TEST_F(LetterSpacing, WithoutATextItWarnsAndLeavesTheVertices) {
    configure(*plain, kCases[0]);
    Object& bare = engine.scene()->create("Bare");
    auto& lonely = bare.add<LetterSpacingTS>();
    lonely.spacing(10);
    std::vector<UiVertex> vertices = plain->mesh();
    std::vector<UiVertex> before = vertices;
    // Empties the log so that the comparison below sees only what ModifyVertices() writes.
    engine.log().takeRecent();
    lonely.ModifyVertices(vertices);
    EXPECT_EQ(engine.log().takeRecent(), std::vector<std::string>{"LetterSpacing: Missing Text component"});
    for (size_t v = 0; v < before.size(); ++v) EXPECT_EQ(vertices[v].position.x, before[v].position.x);
}

// The matcher returns the position and length of each tag and hands back, through its second
// argument, the number of characters left without them. For "<b>a</b>" the matches (0, 3) and (4,
// 4) take 7 of 8 characters, leaving 1. An unlisted tag such as "<u>" stays in the count: 15 - 3 -
// 4 = 8.
TEST(LetterSpacingTags, MatchesInOrderAndTheLengthWithoutThem) {
    struct {
        // Positions and lengths count UTF-16 units, so "é" takes one place.
        std::u16string line;
        std::vector<std::pair<int, int>> matches;
        int length;
    } cases[] = {
        {u"ab", {}, 2},
        {u"<b>a</b>", {{0, 3}, {4, 4}}, 1},
        {u"<size=12><color=#ff0000>x</color></size>", {{0, 9}, {9, 15}, {25, 8}, {33, 7}}, 1},
        {u"<material=2>é</material>", {{0, 12}, {13, 11}}, 1},
        {u"<i><u>x</u></i>", {{0, 3}, {11, 4}}, 8},
        {u"<size=>", {{0, 7}}, 0},
        {u"<color=\r\u2028>x", {{0, 10}}, 1},  // any character up to the first ">"
        {u"<b", {}, 2},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a matcher that failed to set the length would be
        // noticed.
        int length = -1;
        std::vector<std::pair<int, int>> found;
        for (const auto& m : LetterSpacingTS::GetRegexMatchedTagCollection(c.line, length))
            found.emplace_back(m.index, m.length);
        EXPECT_EQ(found, c.matches);
        EXPECT_EQ(length, c.length);
    }
}

}  // namespace
}  // namespace survexa
