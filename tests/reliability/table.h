#pragma once
// The table of hostile inputs that the reliability tests try, and what the app did with each.
// The tests add rows as they run; with SURVEXA_RELIABILITY_TABLE set to a file name the table is
// written there as Markdown when the run ends (tests/reliability/make_table.sh regenerates
// docs/reliability.md this way).
#include <string>

namespace survexa::testing {

// Adds a row to a section of the table (sections keep the order in which they first appear).
void tableRow(const std::string& section, const std::string& input, const std::string& outcome);

// Replaces every occurrence of `text` (a temporary path, say) in `line` by `with`.
std::string replaceAll(std::string line, const std::string& text, const std::string& with);

}  // namespace survexa::testing
