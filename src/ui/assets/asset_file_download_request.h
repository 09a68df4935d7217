#pragma once

#include <functional>

#include "core/web/file_download_request.h"

namespace Halvenir::Assets {

enum class AssetsRequestStatusCode {
    Success = 0,
    UnknownError = 1,
    ResourceSaveFailed = 100,
    NoSpaceOnDisk = 101,
    ResourceLoadFailed = 200,
    BadWebRequest = 400,
    WebRequestCanceled = 401,
    AlreadyDownloading = 402,
    ClientClosedRequest = 499,
    ServerError = 500,
};

/// Empty for a value that has no name.
std::string_view GetMessage(AssetsRequestStatusCode code);
AssetsRequestStatusCode AnalyzeFileDownloaderStatusCode(Web::FileDownloaderStatusCode code);

class AssetFileDownloadRequest;
struct CachedFile;

/// Each may be empty. All are called on the main thread, possibly inside the call that was given them.
struct DownloadCallbacks {
    using Outcome = std::function<void(const std::shared_ptr<AssetFileDownloadRequest>&)>;

    std::function<void(float)> progress{};
    Outcome succeeded{};
    /// Gets null for an empty address.
    Outcome failed{};
};

/// Downloads one file into the cache, once. Make it with std::make_shared: a running download keeps itself alive.
class AssetFileDownloadRequest : public std::enable_shared_from_this<AssetFileDownloadRequest> {
public:
    /// The timeout is in milliseconds.
    AssetFileDownloadRequest(std::string url, std::string basePath, std::uint32_t version, int timeout);

    /// Asked once the file has arrived, whether there is room for it; without room the download fails.
    void SetRoomCheck(std::function<bool(const CachedFile& file)> check) { hasRoomFor = std::move(check); }
    void StartDownload(DownloadCallbacks callbacks = {});
    /// The download fails a little later.
    void CancelDownload() { download->CancelDownload(); }
    /// Cancels it without a word to its listeners, whose hold on it would otherwise outlast a program that ends first.
    void Abandon();

    // These end it without a download.
    void ReportUpToDate(std::string location, const DownloadCallbacks& callbacks);
    void ReportRefusal(AssetsRequestStatusCode code, const DownloadCallbacks& callbacks);

    bool IsDone() const { return isDone; }
    bool IsSuccessful() const { return isDone && statusCode == AssetsRequestStatusCode::Success; }
    AssetsRequestStatusCode StatusCode() const { return statusCode; }
    const std::string& Error() const { return error; }
    const std::string& FileUrl() const { return download->FileUrl(); }
    /// The finished file, relative to the data folder; until then the place that it is downloaded to.
    const std::string& DownloadedFileLocation() const { return savePath; }
    /// The same as an absolute path.
    std::string DestinationPath() const;

private:
    void OnDownloadEnded(const DownloadCallbacks& callbacks);
    void End(AssetsRequestStatusCode code, const DownloadCallbacks& callbacks);

    std::shared_ptr<Web::FileDownloadRequest> download;
    std::string savePath;
    std::uint32_t version;
    std::function<bool(const CachedFile&)> hasRoomFor;
    AssetsRequestStatusCode statusCode = AssetsRequestStatusCode::Success;
    std::string error;
    bool isStarted = false;
    bool isDone = false;
};

}  // namespace Halvenir::Assets
