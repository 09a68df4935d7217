#pragma once

#include <string_view>

#include "engine/reflection/type_info.h"

namespace Kestrow::Serialization {

/// Builds the graph that an image holds, trusting none of it: memory and time stay in proportion to the image's size.
/// Several C++ types can go by one stored name, so the root is read as `preferredRoot` when it has that type's name.
engine::Boxed ReadImage(std::string_view image, const engine::TypeInfo& preferredRoot);

}  // namespace Kestrow::Serialization
