#pragma once
// The site generator's random numbers: SplitMix64 with our own conversions to uniform and normal
// values, so that one site number gives the same site with every compiler and standard library
// (the standard distributions differ between libraries).
#include <cstdint>

namespace survexa::survey {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next();
    // Uniform in [0, 1), from the top 53 bits.
    double uniform();
    // Uniform in [low, high).
    double uniform(double low, double high);
    // Uniform integer in [low, high], by rejection so that no value is favoured.
    std::int64_t integer(std::int64_t low, std::int64_t high);
    // Standard normal by the polar method; the second value of each pair is kept for the next call.
    double normal();
    double normal(double mean, double deviation) { return mean + deviation * normal(); }
    // -1 or +1.
    double sign() { return (next() >> 63) ? -1.0 : 1.0; }

private:
    std::uint64_t m_state;
    double m_spare = 0.0;
    bool m_hasSpare = false;
};

}  // namespace survexa::survey
