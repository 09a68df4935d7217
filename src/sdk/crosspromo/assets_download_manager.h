#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/priority_queue.h"

namespace Halvenir::Assets {
class AssetFileDownloadRequest;
}

namespace Halvenir::CrossPromo {

struct AdData;

/// Fetches the host pages and content files of campaigns into the assets cache, a few at a time. Each address is
/// fetched at most once for the life of the service, and every campaign that waits for it gets its local path.
/// Main thread only: the assets service calls back there, at times inside the call that asked.
class AssetsDownloadManager {
public:
    /// Records the campaign as waiting for the file, and starts the next download if a slot is free. A lower priority
    /// goes first; asking again for a waiting file moves it ahead.
    void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                            int priority);
    /// Whether a request for the address waits in the queue, not yet started.
    bool IsQueued(const std::string& assetUrl) const;
    /// Empties the queue; running downloads go on.
    void StopAllDownloads() { queue.Clear(); }

    int MaximumActiveDownloads() const { return maximumActiveDownloads; }
    void SetMaximumActiveDownloads(int value) { maximumActiveDownloads = value; }

private:
    /// One remote file.
    struct AssetRequest {
        std::string remoteUrl;
        /// Empty until the download has succeeded.
        std::string localUrl;
        bool isContent = false;
        /// Set when it leaves the queue; never cleared, so a failed file is not fetched again.
        bool isBeingDownloaded = false;
        std::vector<std::weak_ptr<AdData>> elements;
    };

    void ProcessNextQueueElement();
    void OnDownloaded(const std::shared_ptr<Assets::AssetFileDownloadRequest>& download);
    void OnFailed(const std::string& remoteUrl);

    std::map<std::string, AssetRequest> requests;
    /// Addresses, the keys of `requests`.
    engine::PriorityQueue<std::string> queue;
    int activeDownloads = 0;
    int maximumActiveDownloads = 3;
    /// Lets the assets service's late answers find out that the manager is gone.
    std::shared_ptr<AssetsDownloadManager*> self = std::make_shared<AssetsDownloadManager*>(this);
};

/// Whether an address from a server may be fetched: http and https only.
bool IsFetchable(const std::string& url);

}  // namespace Halvenir::CrossPromo
