#include "text_effects/letter_spacing.h"

#include <string_view>

#include "platform/engine.h"

namespace survexa {
namespace {

// The tag search. The pattern's ten alternatives all begin with "<" and differ in the
// characters that follow, so at most one of them can match at a position: looking for each "<"
// and comparing there gives exactly the matches of the regular expression (left to right,
// without overlap) without running a regular-expression engine per line. In "<size=.*?>" and
// its like the lazy part takes any character, up to the first ">".
constexpr std::u16string_view kPlainTags[] = {u"<b>",     u"</b>",     u"<i>",        u"</i>",
                                              u"</size>", u"</color>", u"</material>"};
constexpr std::u16string_view kValueTags[] = {u"<size=", u"<color=", u"<material="};

// The length of the tag that starts at `at`, or 0.
size_t tagLengthAt(std::u16string_view line, size_t at) {
    std::u16string_view rest = line.substr(at);
    for (std::u16string_view tag : kPlainTags)
        if (rest.starts_with(tag)) return tag.size();
    for (std::u16string_view tag : kValueTags) {
        if (!rest.starts_with(tag)) continue;
        size_t close = rest.find(u'>', tag.size());
        return close == std::u16string_view::npos ? 0 : close + 1;
    }
    return 0;
}

float alignmentFactor(TextAnchor alignment) {
    switch (static_cast<int>(alignment) % 3) {
        case 0: return 0.0f;
        case 1: return 0.5f;
        default: return 1.0f;
    }
}

}  // namespace

void LetterSpacingTS::spacing(float value) {
    if (value == m_spacing) return;
    m_spacing = value;
    if (Text* text = graphic()) text->markVerticesDirty();
}

std::vector<LetterSpacingTS::TagMatch> LetterSpacingTS::GetRegexMatchedTagCollection(const std::u16string& line,
                                                                                     int& lengthWithoutTags) {
    std::vector<TagMatch> matches;
    int total = 0;
    const std::u16string_view view(line);
    for (size_t at = view.find(u'<'); at != std::u16string_view::npos; at = view.find(u'<', at)) {
        size_t length = tagLengthAt(view, at);
        if (length == 0) {
            ++at;
            continue;
        }
        matches.push_back({static_cast<int>(at), static_cast<int>(length)});
        total += static_cast<int>(length);
        at += length;
    }
    lengthWithoutTags = static_cast<int>(line.size()) - total;
    return matches;
}

void LetterSpacingTS::ModifyMesh(MeshData& mesh) {
    if (!isActive()) return;
    std::vector<UiVertex> list;
    mesh.readTriangles(list);
    ModifyVertices(list);
    // Also after an early stop: the quads moved before it stay moved.
    mesh.clear();
    mesh.fillTriangles(list);
}

void LetterSpacingTS::ModifyVertices(std::vector<UiVertex>& vertices) {
    if (!isActive()) return;
    Text* text = object().get<Text>();
    if (!text) {
        engine().log().warning("LetterSpacing: Missing Text component");
        return;
    }

    // Every line the layout made, also by wrapping, ends at a line break: the character just
    // before each later line's first character becomes "\n". The length does not change.
    std::u16string s = text->utf16();
    const std::vector<TextLine>& layout = text->lines();
    for (size_t l = layout.size(); l-- > 1;) {
        int start = layout[l].startCharIdx;
        if (start <= 0 || start > static_cast<int>(s.size())) continue;
        s.insert(static_cast<size_t>(start), 1, u'\n');
        s.erase(static_cast<size_t>(start) - 1, 1);
    }
    std::vector<std::u16string> lines;
    for (size_t begin = 0;;) {
        size_t end = s.find(u'\n', begin);
        lines.push_back(s.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin));
        if (end == std::u16string::npos) break;
        begin = end + 1;
    }

    float step = (m_spacing * static_cast<float>(text->fontSize())) / 100.0f;
    bool skipTags = useRichText && text->richText();
    float factor = alignmentFactor(text->alignment());
    const long vertexCount = static_cast<long>(vertices.size());

    long quad = 0;
    for (const std::u16string& line : lines) {
        int characters = static_cast<int>(line.size());
        int length = characters;
        std::vector<TagMatch> tags;
        size_t nextTag = 0;
        if (skipTags) tags = GetRegexMatchedTagCollection(line, length);
        if (characters > 0) {
            float shift = factor * (step * static_cast<float>(length - 1));
            int letter = 0;
            for (int index = 0; index < characters;) {
                if (skipTags && nextTag < tags.size() && tags[nextTag].index == index) {
                    quad += tags[nextTag].length;
                    index += tags[nextTag].length;
                    ++nextTag;
                    continue;
                }
                if (6 * quad + 5 > vertexCount - 1) return;  // fewer quads than characters
                float offset = step * static_cast<float>(letter) - shift;
                for (long v = 6 * quad; v <= 6 * quad + 5; ++v) vertices[static_cast<size_t>(v)].position.x += offset;
                ++quad;
                ++index;
                ++letter;
            }
        }
        ++quad;  // the line break that ended the line
    }
}

}  // namespace survexa
