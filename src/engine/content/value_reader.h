#pragma once

#include "engine/content/content_node.h"

namespace engine {

// Internal to the engine: what assets and object trees share of the reading of values.

/// Runs an action and gives a failure that does not name a place yet the place of the node.
void AtPlaceOf(const ContentNode& node, const std::function<void()>& action);

/// The node with the file that its "$base" names laid under it, and its parameters filled in.
ContentNode ResolveBase(const ContentNode& node);

/// A new, unread object of the node's "$type", or else of the declared type.
Boxed CreateFor(const ContentNode& node, const TypeInfo& declared);

}  // namespace engine
