#pragma once
// `--grade PACK RESULTS...`: the class's results graded again against the pack, printed as a
// table and written as CSV.
#include "app/options.h"

namespace survexa {

// The exit code: 0 when every file holds together, 1 when one is flagged, 2 when the pack is refused.
int runGrading(const Options& options);

}  // namespace survexa
