#pragma once

#include <cstdint>

namespace engine::simulation {

/// A box in the whole numbers that a mesh's tree measures in, each corner packed into one word: three lanes of 21 bits,
/// the top bit of each left free, so that one subtraction compares all three axes.
struct PackedBox {
    static constexpr int LaneBits = 21;
    static constexpr std::uint64_t FreeBit = std::uint64_t{1} << (LaneBits - 1);
    static constexpr std::uint64_t FreeBits = FreeBit | FreeBit << LaneBits | FreeBit << 2 * LaneBits;

    static std::uint64_t Pack(const unsigned short* corner) {
        return std::uint64_t{corner[0]} | std::uint64_t{corner[1]} << LaneBits |
               std::uint64_t{corner[2]} << 2 * LaneBits;
    }

    PackedBox() = default;
    PackedBox(const unsigned short* lowCorner, const unsigned short* highCorner)
        : low(Pack(lowCorner)), high(Pack(highCorner)) {}

    /// Whether the two overlap or touch, as the tree's own test tells: in every lane at once, a low corner no greater
    /// than the other's high one leaves the lane's free bit set.
    bool Overlaps(const PackedBox& other) const {
        return (((high | FreeBits) - other.low) & ((other.high | FreeBits) - low) & FreeBits) == FreeBits;
    }

    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

}  // namespace engine::simulation
