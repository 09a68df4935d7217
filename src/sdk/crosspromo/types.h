/*
 * Declares the one call that registers the cross-promotion types.
 */
#pragma once

namespace Halvenir::CrossPromo {

void RegisterCrossPromoTypes();

}  // namespace Halvenir::CrossPromo
