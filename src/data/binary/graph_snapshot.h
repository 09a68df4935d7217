#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflection/type_info.h"

namespace Kestrow::Serialization {

/// An object graph as it was at one moment. It points at none of the objects, so any thread can make the image.
struct GraphSnapshot {
    /// The first occurrence of an object, whose element is still in its plain form.
    struct Occurrence {
        size_t elementStart;
        size_t bodyStart;
        std::int32_t referenceId;
        bool isShared = false;
    };

    /// Throws when the graph holds something that could not be read back.
    static GraphSnapshot Take(engine::Value root);

    std::string ToImage() const;

    std::vector<std::string> names;
    std::vector<std::string> typeNames;
    std::string elements;
    /// Of the objects that can be reached twice, in the order of their elements.
    std::vector<Occurrence> occurrences;
};

}  // namespace Kestrow::Serialization
