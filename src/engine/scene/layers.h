#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class ContentNode;

/// The 32 layers that objects can be on, named by the content file "layers.json". Layer 0 is "Default".
namespace Layers {

inline constexpr int Count = 32;

/// -1 when no layer has that name.
int Find(std::string_view name);
/// Throws when no layer has that name.
int Index(std::string_view name);
/// The layer that a content file names.
int Read(const ContentNode& name);
const std::string& Name(int layer);
void Load();

}  // namespace Layers

/// A set of layers. Content writes it as a name, a list of names, or "Everything".
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask Everything() { return {~0U}; }
    /// Empty for a number that is no layer.
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < Layers::Count ? 1U << layer : 0}; }
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
