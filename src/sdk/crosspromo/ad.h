#pragma once

#include "engine/runtime/event.h"

namespace Halvenir::CrossPromo {

enum class AdUnit { EmbeddedSquare, Banner, Interstitial, Rewarded };

/// An advertisement for another of our games, ready to show itself. It raises its events on the main thread, and every
/// `Show` of a full-screen ad ends in `Hidden` or `ShowFailed`.
class IAd {
public:
    virtual ~IAd() = default;

    virtual void Show() = 0;
    virtual void Click() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    /// Reports an impression, for an ad that does not do so by itself.
    virtual void Impress() = 0;

    engine::Event<> Shown;
    engine::Event<> Hidden;
    engine::Event<> ShowFailed;
    engine::Event<> Clicked;
};

/// An ad of the unit `Rewarded`.
class IRewardedAd : public virtual IAd {
public:
    /// Whether it earned its reward. Decided by the time that `Hidden` is raised.
    virtual bool GrantReward() const = 0;
};

}  // namespace Halvenir::CrossPromo
