#pragma once
// Field practice's entry on the main menu. It stands beside the exercises' table rather than in
// it: it opens a scene of its own and sets no selection flag.
#include <string_view>

namespace survexa {

struct FieldPracticeEntry {
    std::string_view menuButton;   // the main menu's button that opens it
    std::string_view menuCaption;  // that button's caption
};
inline constexpr FieldPracticeEntry kFieldPracticeEntry{"FieldPracticeBtn", "FIELD PRACTICE"};

}  // namespace survexa
