#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/utility/file_utility.h"
#include "engine/platform/http.h"
#include "engine/runtime/event.h"

namespace Halvenir::Web {

enum class FileDownloaderStatusCode {
    Success = 0,
    UnknownError = 1,
    Timeout = 2,
    FileSaveFailed = 100,
    NoSpaceOnDisk = 101,
    FileAlreadyExist = 102,
    BadWebRequest = 400,
    WebRequestCanceled = 401,
    ServerError = 500,
};

/// Empty for a value that has no name.
std::string_view GetMessage(FileDownloaderStatusCode code);
FileDownloaderStatusCode AnalyzeHttpStatusCode(int httpStatus);

/// Downloads one file, once. The target is replaced only by a whole download.
///
/// Make it with std::make_shared: a running download keeps itself alive. All events come on the main thread, and it
/// ends exactly once, with Succeded or Failed and then Executed.
class FileDownloadRequest : public std::enable_shared_from_this<FileDownloadRequest> {
public:
    static constexpr int DefaultTimeout = 60000;

    engine::Event<> DownloadProgressChanged;
    engine::Event<float> DownloadProgressChangedTo;
    engine::Event<> Succeded;
    engine::Event<> Failed;
    engine::Event<> Executed;

    /// The timeout is the milliseconds that may pass without progress; below 1 it is the default.
    FileDownloadRequest(std::string url, std::string destinationPath, int timeout = 0);
    FileDownloadRequest(std::string url, std::string_view path, Utility::TargetDirectory directory, int timeout = 0);

    /// Saves under the last segment of the address.
    FileDownloadRequest(const std::string& url, Utility::TargetDirectory directory, int timeout = 0);

    void SetOverwriteIfExists(bool isAllowed) { overwriteIfExists = isAllowed; }
    /// The largest file by its media type, in place of one limit for all. A larger one fails the download.
    void SetSizeLimit(std::function<std::uint64_t(std::string_view mediaType)> limit) { sizeLimit = std::move(limit); }

    void StartDownload();

    /// A running download ends, a little later, with WebRequestCanceled.
    void CancelDownload();

    const std::string& FileUrl() const { return fileUrl; }
    const std::string& DestinationPath() const { return destinationPath; }
    float DownloadProgress() const { return downloadProgress; }
    bool IsCompleted() const { return isCompleted; }
    FileDownloaderStatusCode StatusCode() const { return statusCode; }

    /// Empty unless the download has failed.
    const std::string& Error() const { return error; }

    /// A header of the answer, once the download has ended.
    std::optional<std::string> ResponseHeader(std::string_view name) const { return response.Header(name); }

private:
    static void Transfer(std::shared_ptr<FileDownloadRequest> self, const std::stop_token& stop);
    void OnProgress(float progress);
    void OnTransferEnded(const engine::HttpResponse& transferResponse);
    void Fail(std::string message, FileDownloaderStatusCode code);
    void End(engine::Event<>& outcome);

    std::string fileUrl;
    std::string destinationPath;
    int timeout;
    bool overwriteIfExists = false;
    std::function<std::uint64_t(std::string_view)> sizeLimit;

    bool isStarted = false;
    bool isCompleted = false;
    float downloadProgress = 0.0f;
    FileDownloaderStatusCode statusCode = FileDownloaderStatusCode::Success;
    std::string error;
    engine::HttpResponse response;
    std::stop_source transfer{std::nostopstate};
};

}  // namespace Halvenir::Web
