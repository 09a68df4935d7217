/*
 * Chooses which campaign a placement shows next and has the files of coming campaigns downloaded
 * early. A controller turns the source's entries into one ring per placement, then starts the
 * downloads; later calls pick from a ring or advance it. A campaign becomes ready when the
 * download manager writes local paths into the AdData that the ring shares with it. The rings
 * depend on the current service: without one no campaign is allowed and nothing is downloaded.
 */
#include "sdk/crosspromo/ad_queue.h"

#include "core/exceptions.h"
#include "core/log.h"
#include "sdk/crosspromo/cross_promo_service.h"

namespace Halvenir::CrossPromo {

namespace {

constexpr int PrefetchPriority = 2;

bool IsAllowed(const AdData& campaign) {
    const auto service = CrossPromoService::Current();
    return service && service->CanShowAd(campaign.FilterArgs());
}

AssetsDownloadManager* DownloadManager() {
    const auto service = CrossPromoService::Current();
    return service ? &service->GetAssetsDownloadManager() : nullptr;
}

std::string_view NameOf(AdUnit unit) {
    switch (unit) {
        case AdUnit::EmbeddedSquare: return "EmbeddedSquare";
        case AdUnit::Banner: return "Banner";
        case AdUnit::Interstitial: return "Interstitial";
        case AdUnit::Rewarded: return "Rewarded";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace

DisplayedAdInfo AdData::InfoFor(const std::string& placement) const {
    return {.placementIdentifier = placement,
            .creationId = creationId,
            .promotedAppId = internalIdentifier,
            .promotedAppName = name,
            .clickTrackingUrl = clickUrl,
            .impressionTrackingUrl = impressionUrl,
            .promotedMediaType = mediaType,
            .appStoreProductPageId = appStoreProductPageId,
            .alternativeClickUrl = alternativeClickUrl};
}

AdFilterArgs AdData::FilterArgs() const {
    // The campaign has a single identifier, which fills both id fields.
    return {.bundleId = internalIdentifier, .numericId = internalIdentifier, .name = name};
}

bool AdQueue::IsReady(int index, bool requireHost, bool requireContent, bool isListing) {
    const AdData& campaign = *queue[index];
    // A required file must have an address at all. A campaign refused here is not listed as
    // waiting, since no download would change the answer.
    if ((requireHost && campaign.remoteHostAssetUrl.empty()) ||
        (requireContent && campaign.remoteContentAssetUrl.empty()) || !IsAllowed(campaign)) {
        return false;
    }
    // Both files count here whatever was required: a file with an address must have arrived, and
    // one without an address counts as ready.
    const bool isReady = campaign.HostAssetReady() && campaign.ContentAssetReady();
    if (!isReady && isListing) notReadyElements.push_back(index);
    return isReady;
}

std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent) {
    const int length = static_cast<int>(queue.size());
    // The flag stays set once a campaign was found ready, so later calls skip this scan. Until
    // then the call returns null and neither moves the cursor nor lists anything.
    for (int index = 0; !isAnyAdReady && index < length; ++index) {
        isAnyAdReady = IsReady(index, requireHostContent, requireAssetContent, false);
    }
    if (!isAnyAdReady) return nullptr;
    // Advance may leave the cursor one past the end; it wraps here.
    if (currentAdIndex >= length) currentAdIndex = 0;

    // Passed campaigns come first. With 0 still loading and 1 ready, a call from cursor 0 lists 0,
    // moves to 1 and returns 1. Once 0 has its files, the next call returns 0 and the cursor stays
    // at 1.
    for (auto waiting = notReadyElements.begin(); waiting != notReadyElements.end(); ++waiting) {
        const int index = *waiting;
        if (IsReady(index, requireHostContent, requireAssetContent, false)) {
            // Erasing invalidates the iterator, so the loop must be left at once.
            notReadyElements.erase(waiting);
            return queue[index];
        }
    }
    for (int step = 0; step < length; ++step) {
        // The count comes first, so an index already listed is not tested again and cannot be
        // listed twice.
        if (std::ranges::count(notReadyElements, currentAdIndex) == 0 &&
            IsReady(currentAdIndex, requireHostContent, requireAssetContent, true)) {
            return queue[currentAdIndex];
        }
        // After a full round without a hit the cursor is back where it began.
        currentAdIndex = (currentAdIndex + 1) % length;
    }
    return nullptr;
}

void AdQueue::Advance() {
    ++currentAdIndex;
    QueueNextAdForDownload();
}

void AdQueue::StartDownloadingAssets(int count) {
    Log::InfoFormat("[CP] Starting assets prewarm for placement {0}", placementId);
    // Caps the walks at the ring's size: a count of 3 with 2 campaigns gives 2 walks.
    const int walks = std::min(count, static_cast<int>(queue.size()));
    for (int walk = 0; walk < walks; ++walk) QueueNextAdForDownload();
}

// Walks from the start, not from the cursor. A file that is downloading is asked for again and stops the walk, so a
// campaign whose file failed holds back those after it.
void AdQueue::QueueNextAdForDownload() {
    AssetsDownloadManager* manager = DownloadManager();
    if (!manager) return;
    for (const auto& campaign : queue) {
        // Campaigns that are complete or not allowed are passed over and do not use up the walk.
        if ((campaign->HostAssetReady() && campaign->ContentAssetReady()) || !IsAllowed(*campaign)) continue;
        bool hasQueued = false;
        // Content is asked for before the host file, and one walk may queue both. If all missing
        // files of a campaign still wait in the queue, the walk goes on to the next campaign.
        if (!campaign->ContentAssetReady() && !manager->IsQueued(campaign->remoteContentAssetUrl)) {
            manager->QueueAssetDownload(campaign->remoteContentAssetUrl, true, campaign, PrefetchPriority);
            hasQueued = true;
        }
        if (!campaign->HostAssetReady() && !manager->IsQueued(campaign->remoteHostAssetUrl)) {
            manager->QueueAssetDownload(campaign->remoteHostAssetUrl, false, campaign, PrefetchPriority);
            return;
        }
        if (hasQueued) return;
    }
}

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
    const std::string_view unit = NameOf(SupportedAdUnit());
    Log::InfoFormat("[CP] Received waterfalls for {0}. Entries: {1}", unit, entries.size());
    placementQueues.clear();
    for (const WaterfallEntry& entry : entries) {
        const auto content = entry.contentAssetsUrl.find("video");
        if (content == entry.contentAssetsUrl.end()) {
            throw std::out_of_range("The campaign " + entry.internalId + " has no \"video\" content address.");
        }
        // Makes the ring at the placement's first entry; later entries for it join the same ring
        // in the source's order.
        AdQueue& ring = placementQueues.try_emplace(entry.targetPlacement, entry.targetPlacement).first->second;
        ring.Add(std::make_shared<AdData>(AdData{.internalIdentifier = entry.internalId,
                                                 .name = entry.displayName,
                                                 .remoteHostAssetUrl = entry.hostAssetUrl,
                                                 .remoteContentAssetUrl = content->second,
                                                 .impressionUrl = entry.impressionUrl,
                                                 .clickUrl = entry.clickUrl,
                                                 .creationId = entry.creationId,
                                                 .mediaType = entry.mediaType,
                                                 .appStoreProductPageId = entry.appStoreProductPageId,
                                                 .alternativeClickUrl = entry.alternativeClickUrl}));
    }
    Log::InfoFormat("[CP] Finished setting waterfalls data for {0}", unit);

    const auto service = CrossPromoService::Current();
    const auto configuration = service ? service->GetAdUnitConfiguration(SupportedAdUnit()) : nullptr;
    // One walk per ring when the unit has no configuration.
    const int inAdvance = configuration ? configuration->adsDownloadedInAdvance : 1;
    for (auto& [placement, ring] : placementQueues) ring.StartDownloadingAssets(inAdvance);
    // Set last, so a first list that ends in an error leaves the controller unavailable.
    isAvailable = true;
}

bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::string& placement) {
    AdQueue* ring = QueueOf(placement);
    // Asks for content but not for a host file, so a campaign without a host address can count.
    return isAvailable && ring && ring->IsNextAdAvailable(false, true);
}

void AdUnitControllerBase::AdvanceQueue(const std::string& placement) {
    if (placement.empty()) {
        Exceptions::Throw(std::invalid_argument("Value cannot be null. (Parameter 'placement')"));
        // Keeps an empty name from the lookup below if Throw comes back.
        return;
    }
    if (AdQueue* ring = QueueOf(placement)) ring->Advance();
}

AdQueue* AdUnitControllerBase::QueueOf(const std::string& placement) {
    const auto found = placementQueues.find(placement);
    // The pointer leads into the map and holds until SetWaterfallsData clears the rings.
    return found == placementQueues.end() ? nullptr : &found->second;
}

std::shared_ptr<AdData> AdUnitControllerBase::NextCampaign(const std::string& placement, bool requireHostContent) {
    AdQueue* ring = QueueOf(placement);
    // The shared pointer keeps the campaign alive for its ad even after the rings are replaced.
    return isAvailable && ring ? ring->GetNextReadyQueueElement(requireHostContent, true) : nullptr;
}

}  // namespace Halvenir::CrossPromo
