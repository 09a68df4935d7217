#pragma once

#include "engine/scene/component.h"

namespace Tarvex::Quenly {

enum class AdType { interstitial, rewarded, banner };

/// Turns what happens to full-screen ads into analytics events. Banners are never tracked.
class AnalyticsTracker final : public engine::Component {
public:
    void TrackDisplay(AdType type, const std::string& placement) const;
    void TrackFill(AdType type) const;
    /// A failure counts only if the page at "connectivity_probe_url" can then be reached.
    engine::Task<> TrackAdFail(AdType type, std::string placement);
    /// Reports, once per installation, a screen of under seven inches.
    void TrackNoTablet() const;
};

}  // namespace Tarvex::Quenly
