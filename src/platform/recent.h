#pragma once
// The lists of what happened since the previous snapshot (log lines, sounds, links, bridge
// calls). A session that never takes a snapshot (a window used for hours) must not grow without
// bound, so a list keeps at least the newest kRecentKept entries and drops older ones in blocks.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace survexa {

inline constexpr std::size_t kRecentKept = 1000;

template <typename T, typename U>
void appendRecent(std::vector<T>& list, U&& item) {
    if (list.size() >= 2 * kRecentKept)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kRecentKept));
    list.emplace_back(std::forward<U>(item));
}

}  // namespace survexa
