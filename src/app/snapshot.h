#pragma once
// The state snapshot that `dump` prints: one JSON object. Lists hold what happened since the
// previous snapshot.
#include <nlohmann/json.hpp>

namespace survexa {

class Engine;

nlohmann::ordered_json takeSnapshot(Engine& engine);

}  // namespace survexa
