#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/reflection/type.h"
#include "sdk/crosspromo/ad.h"

namespace Halvenir::CrossPromo {

/// The error of an ad that is used after it was hidden or destroyed.
inline constexpr const char* DisposedAdMessage =
    "This ad is disposed and should no longer be used. Request new ad through the service.";

/// The error for a unit outside the four.
inline std::out_of_range UnitOutOfRange(AdUnit unit) {
    return std::out_of_range(
        "Specified argument was out of the range of valid values. (Parameter 'adUnit')\nActual value was " +
        std::to_string(static_cast<int>(unit)) + ".");
}

/// What an ad tells the handlers of its impression and its click.
struct DisplayedAdInfo {
    std::string placementIdentifier;
    std::string creationId;
    std::string promotedAppId;
    std::string promotedAppName;
    std::string clickTrackingUrl;
    std::string impressionTrackingUrl;
    std::string promotedMediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;
};

/// What the filter is asked about a campaign.
struct AdFilterArgs {
    std::string bundleId;
    std::string numericId;
    std::string advertisingIdentifier;
    std::string idfv;
    std::string name;
};

/// One campaign, as a source delivers it.
struct WaterfallEntry {
    /// The promoted app's store identifier.
    std::string internalId;
    std::string targetPlacement;
    /// May be empty.
    std::string hostAssetUrl;
    /// Content addresses by kind; the queues read "video".
    std::map<std::string, std::string> contentAssetsUrl;
    std::string impressionUrl;
    std::string clickUrl;
    std::string displayName;
    std::string creationId;
    std::string mediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;
};

/// Keeps the campaigns of one unit and makes its ads.
class IAdUnitController {
public:
    virtual ~IAdUnitController() = default;

    /// Whether campaigns have arrived.
    virtual bool IsAvailable() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
    /// Null when no campaign of the placement is ready.
    virtual std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) = 0;
    virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
    virtual bool IsAdAvailableForPlacement(const std::string& placement) = 0;
    virtual void AdvanceQueue(const std::string& placement) = 0;
};

/// An attribution signature for another platform's store; never asked for here.
class IAdSignature {
public:
    virtual ~IAdSignature() = default;

    virtual std::string Signature() const = 0;
    virtual std::string Nonce() const = 0;
    virtual std::int64_t Timestamp() const = 0;
    virtual std::uint16_t CampaignId() const = 0;
    virtual std::string PromotedAppId() const = 0;
    virtual std::string PromotingAppId() const = 0;
};

using AdControllerGetter = std::function<IAdUnitController*(AdUnit unit)>;

/// Where the campaign lists come from. The service makes it by the name in its configuration.
class IWaterfallsSource : public engine::Tracked {
public:
    static void Describe(engine::Type<IWaterfallsSource>& type) { type.Interface(); }

    virtual void Initialize(AdControllerGetter getAdController) = 0;
    virtual void Deinitialize() = 0;
    virtual engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                                     AdUnit unit,
                                                                                     std::uint32_t fidelityType) = 0;
};

/// Reports impressions of some kind. Every registered one is made at the start, and each is asked in turn, highest
/// priority first, until one takes the impression.
class IImpressionTarget : public engine::Tracked {
public:
    static void Describe(engine::Type<IImpressionTarget>& type) { type.Interface(); }

    virtual int Priority() const = 0;
    virtual void Initialize() {}
    virtual void Deinitialize() {}
    /// True when this one has reported it.
    virtual engine::Task<bool> ExecuteImpression(AdUnit unit, DisplayedAdInfo info) = 0;
};

/// Resolves clicks of some kind, in the same way.
class IClickTarget : public engine::Tracked {
public:
    static void Describe(engine::Type<IClickTarget>& type) { type.Interface(); }

    virtual int Priority() const = 0;
    virtual void Initialize() {}
    virtual void Deinitialize() {}
    virtual engine::Task<bool> ExecuteClick(AdUnit unit, DisplayedAdInfo info) = 0;
};

/// Keeps campaigns from being fetched or shown, such as those for apps that the player already has.
class IAdFilter {
public:
    virtual ~IAdFilter() = default;

    virtual void Initialize() {}
    virtual void Deinitialize() {}
    virtual bool CanShowAd(const AdFilterArgs& args) = 0;
};

}  // namespace Halvenir::CrossPromo
