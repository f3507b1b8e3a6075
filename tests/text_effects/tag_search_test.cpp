// The tag search of the letter-spacing effect gives exactly the matches of the regular
// expression `SupportedTagRegexPattersn` (ECMAScript, left to right, without overlap, the lazy
// part of a tag taking any character up to the first ">"), checked against the standard
// library's regular-expression search on hand-picked lines and on a corpus of random lines
// built from tag fragments.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "text_effects/letter_spacing.h"

namespace survexa {
namespace {

using Match = LetterSpacingTS::TagMatch;

// The reference: the pattern run by std::regex over one wide character per 16-bit unit. The
// grammar's "." stops at line terminators, so the lazy ".*?" is written "[\s\S]*?" here.
const std::wregex& referencePattern() {
    static const std::wregex pattern = [] {
        std::string narrow = LetterSpacingTS::SupportedTagRegexPattersn;
        const std::string lazy = ".*?", anyLazy = "[\\s\\S]*?";
        for (size_t at = narrow.find(lazy); at != std::string::npos; at = narrow.find(lazy, at + anyLazy.size()))
            narrow.replace(at, lazy.size(), anyLazy);
        return std::wregex(std::wstring(narrow.begin(), narrow.end()), std::regex::ECMAScript);
    }();
    return pattern;
}

std::vector<Match> referenceMatches(const std::u16string& line, int& lengthWithoutTags) {
    const std::wregex& pattern = referencePattern();
    std::wstring wide(line.begin(), line.end());
    std::vector<Match> out;
    int total = 0;
    for (auto it = std::wsregex_iterator(wide.begin(), wide.end(), pattern); it != std::wsregex_iterator(); ++it) {
        out.push_back({static_cast<int>(it->position(0)), static_cast<int>(it->length(0))});
        total += static_cast<int>(it->length(0));
    }
    lengthWithoutTags = static_cast<int>(line.size()) - total;
    return out;
}

void expectSameAsReference(const std::u16string& line) {
    int expectedLength = -1, length = -2;
    std::vector<Match> expected = referenceMatches(line, expectedLength);
    std::vector<Match> got = LetterSpacingTS::GetRegexMatchedTagCollection(line, length);
    std::string shown = toUtf8(line);
    ASSERT_EQ(length, expectedLength) << "line: " << shown;
    ASSERT_EQ(got.size(), expected.size()) << "line: " << shown;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].index, expected[i].index) << "line: " << shown << ", match " << i;
        EXPECT_EQ(got[i].length, expected[i].length) << "line: " << shown << ", match " << i;
    }
}

TEST(TagSearch, HandPickedLinesMatchTheRegularExpression) {
    const char16_t* lines[] = {
        u"",
        u"plain letters only",
        u"<b>ab</b>",
        u"<b><i>x</i></b>",
        u"<size=20>big</size> <color=#ff0000>red</color> <material=glow>m</material>",
        u"<size=>empty value</size>",
        u"<size=a>b>c",      // the lazy part stops at the first ">"
        u"<color=<b>x</b>",  // a tag inside a value: the value ends at the first ">"
        u"<size=20 never closed",
        u"<size=2\r0>",  // the value takes any character, line terminators too
        u"<color=\u2028>",
        u"<color=\u2029>x",
        u"<size=\n20>",
        u"<u>underline</u> <B>caps</B> < b>",  // not in the pattern
        u"<<b>>",
        u"</size=20>",
        u"<material=\u00e9\u4e2d\U0001F600>emoji",  // non-ASCII values, a surrogate pair
        u"<b",
        u"<",
        u"text <b>bold</b",
    };
    for (const char16_t* line : lines) expectSameAsReference(line);
}

TEST(TagSearch, RandomLinesFromTagFragmentsMatchTheRegularExpression) {
    const char16_t* fragments[] = {
        u"<",        u">",          u"/",           u"=",       u"b",          u"i",      u"size",    u"color",
        u"material", u"<b>",        u"</b>",        u"<i>",     u"</i>",       u"<size=", u"</size>", u"<color=",
        u"</color>", u"<material=", u"</material>", u"#ff00aa", u"12",         u" ",      u"x",       u"\r",
        u"\u2028",   u"\u2029",     u"\n",          u"\u00e9",  u"\U0001F600", u"\t",
    };
    std::mt19937 random(20261223);
    std::uniform_int_distribution<size_t> pick(0, std::size(fragments) - 1);
    std::uniform_int_distribution<int> count(0, 14);
    for (int n = 0; n < 4000; ++n) {
        std::u16string line;
        for (int k = count(random); k > 0; --k) line += fragments[pick(random)];
        expectSameAsReference(line);
        if (HasFailure()) return;  // one failing line is enough to show the difference
    }
}

}  // namespace
}  // namespace survexa
