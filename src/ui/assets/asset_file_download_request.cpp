/*
 * Takes one file download to a single final outcome and translates the downloader's codes into
 * those of the assets. StartDownload ties the caller's callbacks to the downloader, and once that
 * has ended, OnDownloadEnded checks the status, admits the file to the cache and asks whether
 * there is room. Each of its paths leads to End, as do the two Report functions, which need no
 * download. End stores the result before it calls the outcome, so the callback is handed a
 * finished request.
 */
#include "ui/assets/asset_file_download_request.h"

#include "core/log.h"
#include "ui/assets/cache.h"

namespace Halvenir::Assets {

using Status = AssetsRequestStatusCode;

std::string_view GetMessage(Status code) {
    // There is no default, so a compiler that checks switches over enumerations can point out a
    // new code without a message.
    switch (code) {
        case Status::Success: return "Loading the resource has loaded successfully.";
        case Status::UnknownError: return "Unknown assets request error.";
        case Status::ResourceSaveFailed: return "Unknown error while saving the resource on disk.";
        case Status::NoSpaceOnDisk: return "Not enough space on disk to save the resource.";
        case Status::ResourceLoadFailed: return "Unknown error while loading the resource to memory.";
        case Status::BadWebRequest: return "Invalid web request. Check settings of the resource variant in the config.";
        case Status::WebRequestCanceled: return "Web request has been cancelled.";
        case Status::AlreadyDownloading: return "Already downloading the assets resource by another request.";
        case Status::ClientClosedRequest: return "Client closed the request.";
        case Status::ServerError: return "Unknown server error.";
    }
    return {};
}

Status AnalyzeFileDownloaderStatusCode(Web::FileDownloaderStatusCode code) {
    using Download = Web::FileDownloaderStatusCode;
    switch (code) {
        case Download::Success: return Status::Success;
        case Download::FileSaveFailed:
        case Download::FileAlreadyExist: return Status::ResourceSaveFailed;
        case Download::NoSpaceOnDisk: return Status::NoSpaceOnDisk;
        case Download::BadWebRequest: return Status::BadWebRequest;
        case Download::WebRequestCanceled: return Status::WebRequestCanceled;
        case Download::ServerError: return Status::ServerError;
        default: return Status::UnknownError;
    }
}

// Members are initialized in the order of their declaration, so download reads basePath before
// savePath takes its content by move.
AssetFileDownloadRequest::AssetFileDownloadRequest(std::string url, std::string basePath, std::uint32_t version,
                                                   int timeout)
    : download(std::make_shared<Web::FileDownloadRequest>(std::move(url), Cache::AbsolutePath(basePath), timeout)),
      savePath(std::move(basePath)),
      version(version) {
    download->SetOverwriteIfExists(true);
    // The handler holds its own copy of the path, so it neither depends on the life of this
    // request nor follows later changes of savePath.
    download->SetSizeLimit([basePath = savePath](std::string_view type) { return Cache::SizeLimit(basePath, type); });
}

void AssetFileDownloadRequest::StartDownload(DownloadCallbacks callbacks) {
    if (isDone) return Log::Error("The download process has already been finalized.");
    // The exchange tests and sets the flag in one step, so a second call is refused even while the
    // first download runs. The callbacks of a refused call are not called.
    if (std::exchange(isStarted, true)) return Log::Error("The download process has already been started");

    // Copied and not moved, because the whole set of callbacks moves into the next handler.
    if (callbacks.progress) download->DownloadProgressChangedTo.AddUnowned(callbacks.progress);
    download->Executed.AddUnowned([self = shared_from_this(), callbacks = std::move(callbacks)] {
        // The handlers hold this request, which holds them.
        self->download->DownloadProgressChangedTo.Clear();
        self->download->Executed.Clear();
        self->OnDownloadEnded(callbacks);
    });
    // Started last, so that a download that ends at once finds its handlers in place.
    download->StartDownload();
}

void AssetFileDownloadRequest::Abandon() {
    // The handlers go before the cancellation, which would otherwise reach the caller as a
    // failure.
    download->DownloadProgressChangedTo.Clear();
    download->Executed.Clear();
    download->CancelDownload();
}

void AssetFileDownloadRequest::OnDownloadEnded(const DownloadCallbacks& callbacks) {
    if (const Status code = AnalyzeFileDownloaderStatusCode(download->StatusCode()); code != Status::Success) {
        Cache::DeleteFile(savePath, Cache::EmptyParents::Delete);
        error = download->Error();
        return End(code, callbacks);
    }
    const std::optional<CachedFile> file = Cache::Admit(savePath, version, download->ResponseHeader("Content-Type"));
    if (!file) {
        Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                         savePath, version);
        return End(Status::ResourceSaveFailed, callbacks);
    }
    // Without a room check the file is accepted.
    if (hasRoomFor && !hasRoomFor(*file)) {
        Cache::DeleteFile(savePath, Cache::EmptyParents::Delete);
        error = "There is no room in the cache for the file.";
        return End(Status::NoSpaceOnDisk, callbacks);
    }
    // Replaced on success only; a failed download keeps the path that the request was made with.
    savePath = file->DataPath();
    End(Status::Success, callbacks);
}

void AssetFileDownloadRequest::ReportUpToDate(std::string location, const DownloadCallbacks& callbacks) {
    savePath = std::move(location);
    // No download reports progress here, so the end value is given by hand, before the outcome.
    if (callbacks.progress) callbacks.progress(1);
    End(Status::Success, callbacks);
}

void AssetFileDownloadRequest::ReportRefusal(Status code, const DownloadCallbacks& callbacks) {
    if (callbacks.progress) callbacks.progress(1);
    End(code, callbacks);
}

void AssetFileDownloadRequest::End(Status code, const DownloadCallbacks& callbacks) {
    // This must come before IsSuccessful is asked below, which is false for as long as the request
    // is not done.
    isDone = true;
    statusCode = code;
    // A more exact message that was stored earlier stays; the general text of the code only fills
    // a gap.
    if (!IsSuccessful() && error.empty()) error = GetMessage(code);
    if (const auto& outcome = IsSuccessful() ? callbacks.succeeded : callbacks.failed) outcome(shared_from_this());
}

std::string AssetFileDownloadRequest::DestinationPath() const {
    return Cache::AbsolutePath(savePath);
}

}  // namespace Halvenir::Assets
