#pragma once
// Everything a frame hands the GPU, as plain bytes: two frames with equal records draw the same
// picture, so a frame equal to the last one drawn need not be drawn again. Values go in field by
// field (never a whole struct, whose padding bytes are undefined).
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace survexa::render {

class FrameRecord {
public:
    void clear() { m_bytes.clear(); }

    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void put(T value) { putBytes(&value, sizeof value); }
    // A sequence of floats (matrices, vectors, vertex lists).
    void putFloats(const float* values, size_t count) { putBytes(values, count * sizeof(float)); }
    // A text, with its length so that neighbouring texts cannot run into each other.
    void putText(std::string_view text) {
        put(text.size());
        putBytes(text.data(), text.size());
    }

    bool operator==(const FrameRecord& other) const = default;
    // Swaps contents, keeping both buffers' room: a steady frame allocates nothing.
    void swap(FrameRecord& other) noexcept { m_bytes.swap(other.m_bytes); }

private:
    void putBytes(const void* data, size_t size) {
        if (size == 0) return;
        size_t at = m_bytes.size();
        m_bytes.resize(at + size);
        std::memcpy(m_bytes.data() + at, data, size);
    }
    std::vector<std::byte> m_bytes;
};

}  // namespace survexa::render
