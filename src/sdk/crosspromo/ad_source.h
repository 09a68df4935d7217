#pragma once

#include <memory>

#include "sdk/crosspromo/ad.h"

namespace Halvenir::CrossPromo {

/// What the cross-promotion service is to those who show its ads. They find it with `Core::GetService<IAdSource>()`,
/// which is null in a program without cross-promotion.
class IAdSource {
public:
    virtual ~IAdSource() = default;

    /// A new ad for the unit's default placement; null when no campaign is ready.
    virtual std::shared_ptr<IAd> GetAd(AdUnit unit) = 0;
};

}  // namespace Halvenir::CrossPromo
