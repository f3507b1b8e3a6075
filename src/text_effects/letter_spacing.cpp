#include "text_effects/letter_spacing.h"

#include "platform/engine.h"

namespace survexa {
namespace {

// The pattern, compiled once. Lines are searched as wide strings with one wide character per
// 16-bit unit, so that match positions and lengths count 16-bit units. The lazy ".*?" of a tag
// must take any character up to the first ">"; the regex grammar's "." stops at a carriage
// return and the two Unicode line separators, so "[\s\S]" stands for it.
const std::wregex& tagPattern() {
    static const std::wregex pattern = [] {
        std::string narrow = LetterSpacingTS::SupportedTagRegexPattersn;
        const std::string lazy = ".*?", anyLazy = "[\\s\\S]*?";
        for (size_t at = narrow.find(lazy); at != std::string::npos; at = narrow.find(lazy, at + anyLazy.size()))
            narrow.replace(at, lazy.size(), anyLazy);
        return std::wregex(std::wstring(narrow.begin(), narrow.end()), std::regex::ECMAScript | std::regex::optimize);
    }();
    return pattern;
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
    std::wstring wide(line.begin(), line.end());
    std::vector<TagMatch> matches;
    int total = 0;
    for (auto it = std::wsregex_iterator(wide.begin(), wide.end(), tagPattern()); it != std::wsregex_iterator(); ++it) {
        TagMatch m{static_cast<int>(it->position(0)), static_cast<int>(it->length(0))};
        total += m.length;
        matches.push_back(m);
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
