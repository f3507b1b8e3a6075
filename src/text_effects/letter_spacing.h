#pragma once
// Letter spacing: a mesh effect on a UI text that moves each letter's quad sideways by a
// tracking amount (hundredths of the font size per letter). The text's own layout - its line
// breaks, wrapping and rectangle - is left as the text computed it; only the quads move. Left
// aligned lines grow to the right, right aligned ones to the left, centred ones to both sides.
// Rich-text tags can be skipped, so that only visible letters count.
#include <regex>
#include <string>
#include <vector>

#include "platform/text.h"

namespace survexa {

class LetterSpacingTS : public MeshEffect {
public:
    // The rich-text tags that are skipped when counting letters.
    static constexpr const char* SupportedTagRegexPattersn =
        "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";

    bool useRichText = false;

    float spacing() const { return m_spacing; }
    // Rebuilds the text's mesh when the value changes.
    void spacing(float value);

    void modifyMesh(MeshData& mesh) override { ModifyMesh(mesh); }
    void ModifyMesh(MeshData& mesh);
    void ModifyVertices(std::vector<UiVertex>& vertices);

    struct TagMatch {
        int index = 0;  // 16-bit units from the start of the line
        int length = 0;
    };
    // Every tag in the line, left to right, without overlap; `lengthWithoutTags` is the line's
    // length less the tags' lengths.
    static std::vector<TagMatch> GetRegexMatchedTagCollection(const std::u16string& line, int& lengthWithoutTags);

private:
    float m_spacing = 0.0f;
};

}  // namespace survexa
