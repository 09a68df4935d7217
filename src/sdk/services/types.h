#pragma once

namespace Halvenir {

/// Registers the services for metadata, the advertising identifier, consent, analytics and remote values.
void RegisterSdkServiceTypes();

}  // namespace Halvenir
