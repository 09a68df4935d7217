/*
 * Downloads each campaign file once per address and writes its local path into the campaigns that
 * asked for it. A new address enters a priority queue, and a limited number of downloads run at
 * once; each end, good or bad, frees a slot and starts the next. Requests stay on record
 * afterwards, so a later request for a delivered file is answered at once. Campaigns are held
 * weakly, so one that has been dropped is skipped.
 */
#include "sdk/crosspromo/assets_download_manager.h"

#include "core/core.h"
#include "core/log.h"
#include "engine/platform/url.h"
#include "sdk/crosspromo/ad_queue.h"
#include "ui/assets/assets_service.h"

namespace Halvenir::CrossPromo {

namespace {

constexpr std::uint32_t ResourceVersion = 1;

void Deliver(AdData& campaign, bool isContent, const std::string& localUrl) {
    (isContent ? campaign.localContentAssetUrl : campaign.localHostAssetUrl) = localUrl;
}

}  // namespace

// Needs http or https and a host; an empty host fails even with the right scheme.
bool IsFetchable(const std::string& url) {
    const auto parsed = engine::Url::Parse(url);
    return parsed && (parsed->scheme == "http" || parsed->scheme == "https") && !parsed->host.empty();
}

void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& element, int priority) {
    const auto known = requests.find(remoteUrl);
    if (known != requests.end()) {
        AssetRequest& request = known->second;
        request.elements.push_back(element);
        if (!request.localUrl.empty()) {
            // The file is already here, so this campaign gets its path without a download.
            Deliver(*element, isContent, request.localUrl);
        } else if (const auto waiting = queue.PriorityOf(remoteUrl); waiting && !request.isBeingDownloaded) {
            // Each repeated request halves the waiting value: with priority 2 it goes from 2 to 1,
            // then to min(0.5, 1) = 0.5.
            queue.SetPriority(remoteUrl, std::min(*waiting * 0.5f, static_cast<float>(priority) * 0.5f));
        }
    } else {
        requests.emplace(remoteUrl,
                         AssetRequest{.remoteUrl = remoteUrl, .isContent = isContent, .elements = {element}});
        queue.Push(remoteUrl, static_cast<float>(priority));
    }
    ProcessNextQueueElement();
}

bool AssetsDownloadManager::IsQueued(const std::string& assetUrl) const {
    // True only while the address waits. It turns false once the download is taken up, and stays
    // so after success or failure.
    return queue.Contains(assetUrl);
}

void AssetsDownloadManager::ProcessNextQueueElement() {
    if (activeDownloads >= maximumActiveDownloads || queue.IsEmpty()) return;
    const std::string remoteUrl = queue.Pop();
    // The entry exists because an address is recorded before it is pushed.
    requests.at(remoteUrl).isBeingDownloaded = true;
    const auto assets = Core::GetService<Assets::IAssetsService>();
    if (!assets) return;

    // Counted before the address check, because OnFailed takes one off again.
    ++activeDownloads;
    // An address from the server that is no web address fails like a download, and is never asked for again.
    if (!IsFetchable(remoteUrl)) {
        OnFailed(remoteUrl);
        return;
    }
    // The callbacks hold only a weak handle, so a download that ends after the manager is gone
    // does nothing.
    const std::weak_ptr<AssetsDownloadManager*> manager = self;
    assets->DownloadTemporaryResource(remoteUrl, ResourceVersion,
                                      {.succeeded =
                                           [manager](const auto& download) {
                                               if (const auto alive = manager.lock()) (*alive)->OnDownloaded(download);
                                           },
                                       .failed =
                                           [manager, remoteUrl](const auto&) {
                                               if (const auto alive = manager.lock()) (*alive)->OnFailed(remoteUrl);
                                           }});
}

void AssetsDownloadManager::OnDownloaded(const std::shared_ptr<Assets::AssetFileDownloadRequest>& download) {
    const std::string localUrl = download->DestinationPath();
    Log::InfoFormat("[CP] Received asset {0} {1}", download->FileUrl(), localUrl);
    if (const auto found = requests.find(download->FileUrl()); found != requests.end()) {
        AssetRequest& request = found->second;
        request.localUrl = localUrl;
        for (const auto& waiter : request.elements) {
            if (const auto campaign = waiter.lock()) Deliver(*campaign, request.isContent, localUrl);
        }
    } else {
        Log::WarningFormat("[CP] Could not find matching request for url {0}", download->FileUrl());
    }
    // Stands outside the lookup, so a download without a matching request frees its slot too.
    --activeDownloads;
    ProcessNextQueueElement();
}

void AssetsDownloadManager::OnFailed(const std::string& remoteUrl) {
    // The request stays on record without a local path, so later requests for this address only
    // add a waiter.
    --activeDownloads;
    Log::ErrorFormat("[CP] Could not download asset {0}", remoteUrl);
    ProcessNextQueueElement();
}

}  // namespace Halvenir::CrossPromo
