#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/reflection/containers.h"

namespace Halvenir::Assets {

/// Named files that travel as one. The format is "SLB1" and then texts, each behind its length in four little-endian
/// bytes: the bundle's name, and for each file its name and its bytes.
struct AssetBundle {
    /// None when the bytes are no whole bundle.
    static std::optional<AssetBundle> Unpack(std::string_view bytes);
    std::string Pack() const;

    std::string name;
    engine::OrderedMap<std::string, std::string> files;
};

}  // namespace Halvenir::Assets
