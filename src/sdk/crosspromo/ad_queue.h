#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/crosspromo/contracts.h"

namespace Halvenir::CrossPromo {

/// One campaign in a placement's ring. The local paths are empty until the download manager delivers the files.
struct AdData {
    std::string internalIdentifier;
    std::string name;
    std::string remoteHostAssetUrl;
    std::string remoteContentAssetUrl;
    std::string impressionUrl;
    std::string clickUrl;
    std::string localContentAssetUrl;
    std::string localHostAssetUrl;
    std::string creationId;
    std::string mediaType;
    std::string appStoreProductPageId;
    std::string alternativeClickUrl;

    bool HostAssetReady() const { return remoteHostAssetUrl.empty() || !localHostAssetUrl.empty(); }
    bool ContentAssetReady() const { return remoteContentAssetUrl.empty() || !localContentAssetUrl.empty(); }

    /// What an ad of this campaign tells its handlers.
    DisplayedAdInfo InfoFor(const std::string& placement) const;
    AdFilterArgs FilterArgs() const;
};

/// The campaigns of one placement, in the source's order. The campaign handed out stays the current one until an
/// impression moves the cursor on; those that the cursor passed while their files were missing come first once ready.
class AdQueue {
public:
    explicit AdQueue(std::string placementId) : placementId(std::move(placementId)) {}

    void Add(std::shared_ptr<AdData> campaign) { queue.push_back(std::move(campaign)); }
    std::shared_ptr<AdData> GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent);
    /// A selection like any other: it lists the campaigns that the cursor passes and moves the cursor past them.
    bool IsNextAdAvailable(bool requireHostContent, bool requireAssetContent) {
        return GetNextReadyQueueElement(requireHostContent, requireAssetContent) != nullptr;
    }
    void Advance();
    void StartDownloadingAssets(int count);
    void QueueNextAdForDownload();

private:
    bool IsReady(int index, bool requireHost, bool requireContent, bool isListing);

    std::string placementId;
    std::vector<std::shared_ptr<AdData>> queue;
    int currentAdIndex = 0;
    std::vector<int> notReadyElements;
    bool isAnyAdReady = false;
};

/// What the controllers of all units share: one ring per placement, filled from the source's lists.
class AdUnitControllerBase : public IAdUnitController {
public:
    bool IsAvailable() const final { return isAvailable; }
    void Initialize() override {}
    void Deinitialize() override {}
    std::shared_ptr<IAd> GetAdForPlacement(const std::string&) override { return nullptr; }
    /// Replaces all rings. An entry without a "video" content address ends it with an error.
    void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
    bool IsAdAvailableForPlacement(const std::string& placement) final;
    void AdvanceQueue(const std::string& placement) final;

protected:
    virtual AdUnit SupportedAdUnit() const = 0;
    /// Null when the placement has no ring.
    AdQueue* QueueOf(const std::string& placement);
    /// The ready campaign of the placement, for a controller that makes ads.
    std::shared_ptr<AdData> NextCampaign(const std::string& placement, bool requireHostContent);

private:
    std::map<std::string, AdQueue> placementQueues;
    bool isAvailable = false;
};

}  // namespace Halvenir::CrossPromo
