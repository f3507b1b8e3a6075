#pragma once
// A 64-bit checksum of a block of bytes, eight at a time, for files the build bakes and a start
// reads back (megabytes: a bytewise hash would cost a start milliseconds). It tells a damaged or
// cut file apart; it is no defence against a file made to pass.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace survexa {

inline uint64_t checksum64(const unsigned char* data, size_t size) {
    uint64_t hash = 0x9e3779b97f4a7c15ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
    return hash ^ (hash >> 32);
}

}  // namespace survexa
