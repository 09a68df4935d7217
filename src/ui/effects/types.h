#pragma once

namespace Halvenir::Effects {

void RegisterEffectTypes();

}  // namespace Halvenir::Effects
