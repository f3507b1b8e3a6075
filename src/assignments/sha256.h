#pragma once
// SHA-256 of a byte string, as a digest or as 64 lower-case hex digits. Our own, small
// implementation: the same code builds for the desktop and for the browser, where the host's
// crypto libraries cannot be linked.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace survexa::assignments {

using Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    Digest digest();  // ends the hash; the object is spent afterwards

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes hashed so far
};

Digest sha256(std::string_view bytes);
std::string sha256Hex(std::string_view bytes);
std::string toHex(const Digest& digest);

}  // namespace survexa::assignments
