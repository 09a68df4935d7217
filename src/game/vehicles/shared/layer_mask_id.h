#pragma once

#include "engine/scene/layers.h"

/// The numbers of the layers that cars and hazards ask for; -1 for one that the content lacks.
namespace LayerMaskID {

int Default();
int Vehicle();
int Track();
int PartsCollider();

/// The same as masks.
namespace BitLayer {

engine::LayerMask Default();
engine::LayerMask Track();
engine::LayerMask Vehicle();

}  // namespace BitLayer
}  // namespace LayerMaskID
