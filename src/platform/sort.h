#pragma once
// A stable sort that allocates nothing. std::stable_sort takes a temporary buffer from the heap on
// every call; the lists sorted once a frame (canvases, cameras, meshes) are short, and an insertion
// sort over them keeps a frame free of allocations.
#include <algorithm>
#include <iterator>
#include <vector>

namespace survexa {

template <typename T, typename Less>
void stableSortInPlace(std::vector<T>& items, Less less) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        // Equal items stay in their order: the new one goes after every item not greater than it.
        auto place = std::upper_bound(items.begin(), it, *it, less);
        std::rotate(place, it, std::next(it));
    }
}

}  // namespace survexa
