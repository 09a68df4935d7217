#pragma once

#include <string_view>

#include "engine/content/content_node.h"

/// Sets fields of a described object the way a content file does, from the members of a JSON record, so that a test
/// tunes an asset through the same field list as the game's content. A field that the type lacks throws.
template <class T>
void Tune(T& target, std::string_view fields) {
    engine::ContentNode::Parse(fields, "tuning").ReadFields({&engine::TypeOf<T>(), &target});
}
