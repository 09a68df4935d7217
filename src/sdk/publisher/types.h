#pragma once

namespace Tarvex::Quenly {

/// Registers the SDK object and its parts.
void RegisterPublisherTypes();

}  // namespace Tarvex::Quenly
