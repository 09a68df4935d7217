#pragma once

namespace Halvenir::Localization {

void RegisterLocalizationTypes();

}  // namespace Halvenir::Localization
