/*
 * Fresh values all come from next(), which moves one 64-bit state on, so a result depends on the
 * seed and on the calls made before it.
 */
#include "survey/random.h"

#include <cassert>
#include <cmath>

namespace survexa::survey {

std::uint64_t SplitMix64::next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double SplitMix64::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double SplitMix64::uniform(double low, double high) { return low + (high - low) * uniform(); }

std::int64_t SplitMix64::integer(std::int64_t low, std::int64_t high) {
    assert(low <= high && "SplitMix64::integer(): empty range");
    std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
    if (span == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit range
    // For a span of 10, UINT64_MAX ends in 5, so limit ends in 0: the few values above it are
    // drawn again and each remainder stays equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t value;
    do value = next();
    while (value >= limit);
    return low + static_cast<std::int64_t>(value % span);
}

double SplitMix64::normal() {
    if (m_hasSpare) {
        m_hasSpare = false;
        return m_spare;
    }
    double u, v, s;
    // Points outside the unit circle are redrawn, and s == 0 too, since the logarithm and the
    // division below need s above zero.
    do {
        u = 2.0 * uniform() - 1.0;
        v = 2.0 * uniform() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    double factor = std::sqrt(-2.0 * std::log(s) / s);
    m_spare = v * factor;
    m_hasSpare = true;
    return u * factor;
}

}  // namespace survexa::survey
