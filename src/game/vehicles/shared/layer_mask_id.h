#pragma once

#include "engine/scene/layers.h"

/// The numbers of the layers that cars and hazards ask for; -1 for one that the content lacks.
namespace LayerMaskID {

inline int Default() {
    return engine::Layers::Find("Default");
}

inline int Vehicle() {
    return engine::Layers::Find("Vehicle");
}

inline int Track() {
    return engine::Layers::Find("Track");
}

inline int PartsCollider() {
    return engine::Layers::Find("PartsCollider");
}

/// The same as masks.
namespace BitLayer {

inline engine::LayerMask Default() {
    return engine::LayerMask::Of(LayerMaskID::Default());
}

inline engine::LayerMask Track() {
    return engine::LayerMask::Of(LayerMaskID::Track());
}

inline engine::LayerMask Vehicle() {
    return engine::LayerMask::Of(LayerMaskID::Vehicle());
}

}  // namespace BitLayer
}  // namespace LayerMaskID
