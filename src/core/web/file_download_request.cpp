/*
 * Downloads one file on a background thread and reports to listeners on the main thread.
 * `StartDownload` checks the destination and starts `Transfer`, which blocks in the fetch and
 * posts progress and the final response through `ThreadUtility`. `OnTransferEnded` then turns the
 * response into a status, and each outcome leaves through `End`. The worker reads the request's
 * settings without a lock, so they must be set before the start. A request must be owned by a
 * `shared_ptr`, as both the transfer and `End` take a reference to it.
 */
#include "core/web/file_download_request.h"

#include <cmath>
#include <filesystem>

#include "core/host/thread_utility.h"
#include "core/log.h"
#include "engine/platform/background.h"

namespace Halvenir::Web {

namespace {

using Code = FileDownloaderStatusCode;
using Utility::FileUtility;
using Utility::TargetDirectory;
using Utility::ThreadUtility;

constexpr std::uint64_t MaxFileSize = std::uint64_t{1} << 30;
constexpr float Percent = 100.0f;

/// Idleness is counted in half seconds, and must exceed the timeout.
std::chrono::milliseconds IdleLimit(int timeout) {
    // Rounds down to whole steps and adds one, so the limit always lies above the timeout: 1000
    // gives 1500 ms, and so does 1200.
    constexpr std::chrono::milliseconds Step(500);
    return (timeout / Step.count() + 1) * Step;
}

std::string LastSegment(const std::string& url) {
    // Without a separator npos + 1 wraps to 0 and the whole text is the name; after a final
    // separator the name is empty.
    return url.substr(url.find_last_of("/\\") + 1);
}

bool NamesAFile(const std::filesystem::path& path) {
    return path.has_filename() && path.filename() != "." && path.filename() != "..";
}

}  // namespace

std::string_view GetMessage(Code code) {
    switch (code) {
        case Code::Success: return "File has been successfully downloaded.";
        case Code::UnknownError: return "Unknown file downloading error.";
        case Code::Timeout: return "Request timed out.";
        case Code::FileSaveFailed: return "Unknown error while saving file on disk.";
        case Code::NoSpaceOnDisk: return "Not enough space on disk to save file.";
        case Code::FileAlreadyExist:
            return "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file "
                   "overwrites";
        case Code::BadWebRequest: return "Invalid web request.";
        case Code::WebRequestCanceled: return "Web request has been cancelled.";
        case Code::ServerError: return "Unknown server error.";
    }
    // For values outside the enumeration. The switch has no default label, so the compiler can
    // warn when a new code lacks a message.
    return {};
}

Code AnalyzeHttpStatusCode(int httpStatus) {
    // Goes by the hundreds: 404 gives 4 and so a bad request, as do redirects and a status of 0.
    switch (httpStatus / 100) {
        case 2: return Code::Success;
        case 5: return Code::ServerError;
        default: return Code::BadWebRequest;
    }
}

FileDownloadRequest::FileDownloadRequest(std::string url, std::string destinationPath, int timeout)
    : fileUrl(std::move(url)),
      destinationPath(std::move(destinationPath)),
      timeout(timeout >= 1 ? timeout : DefaultTimeout) {}

FileDownloadRequest::FileDownloadRequest(std::string url, std::string_view path, TargetDirectory directory, int timeout)
    : FileDownloadRequest(std::move(url), FileUtility::GetGlobalPathToFile(path, directory), timeout) {}

// The address is copied rather than moved, because `LastSegment` reads it in the same call, whose
// arguments have no fixed order of evaluation.
FileDownloadRequest::FileDownloadRequest(const std::string& url, TargetDirectory directory, int timeout)
    : FileDownloadRequest(url, LastSegment(url), directory, timeout) {}

void FileDownloadRequest::StartDownload() {
    // A request works once: further calls do nothing, even after a failure.
    if (std::exchange(isStarted, true)) return;
    if (!NamesAFile(destinationPath)) {
        // This failure and the next raise their events before `StartDownload` returns, so
        // listeners have to be added first.
        Fail(fmt::format("Destination path ({0}) does not name a file.", destinationPath), Code::FileSaveFailed);
    } else if (!overwriteIfExists && FileUtility::FileExists(destinationPath, TargetDirectory::Global)) {
        Fail(fmt::format(
                 "Destination target file ({0}) exists. Set OverwriteIfExists to true, if you want to enable file "
                 "overwrites.",
                 destinationPath),
             Code::FileAlreadyExist);
    } else {
        // The captured reference keeps the request alive while the transfer runs, even if its
        // creator lets go of it.
        transfer = engine::Background::Run(
            [self = shared_from_this()](const std::stop_token& stop) mutable { Transfer(std::move(self), stop); });
    }
}

void FileDownloadRequest::CancelDownload() {
    // Only asks the worker to stop. The outcome still arrives through `OnTransferEnded`, once the
    // fetch has returned.
    transfer.request_stop();
}

void FileDownloadRequest::Transfer(std::shared_ptr<FileDownloadRequest> self, const std::stop_token& stop) {
    const engine::HttpRequest request = {
        .url = self->fileUrl,
        .timeout = {},
        .idleTimeout = IdleLimit(self->timeout),
        .maxResponseSize = MaxFileSize,
        .maxResponseSizeFor = self->sizeLimit,
        .saveTo = self->destinationPath,
    };
    float reported = 0.0f;
    engine::HttpResponse response = engine::FetchBlocking(request, stop, [&](float share) {
        // Rounded down to whole percents, 0.537 to 0.53, and posted only on a change, so that the
        // main thread is not flooded with calls.
        const float progress = std::floor(share * Percent) / Percent;
        if (std::exchange(reported, progress) != progress) {
            ThreadUtility::ExecuteOnMainThread([self, progress] { self->OnProgress(progress); });
        }
    });
    // This thread's reference goes along, so that the request and its listeners are destroyed on the main thread.
    ThreadUtility::ExecuteOnMainThread(
        [self = std::move(self), response = std::move(response)] { self->OnTransferEnded(response); });
}

void FileDownloadRequest::OnProgress(float progress) {
    // Stored before the events, so that listeners without a parameter can read it.
    downloadProgress = progress;
    DownloadProgressChanged.Raise();
    DownloadProgressChangedTo.Raise(progress);
}

void FileDownloadRequest::OnTransferEnded(const engine::HttpResponse& transferResponse) {
    response = transferResponse;
    // Every case returns through `End` or `Fail`, so a transfer raises one outcome.
    switch (response.error) {
        case engine::HttpError::None:
            if (response.IsSuccess()) return End(Succeded);
            return Fail(fmt::format("The server answered with status {0}.", response.status),
                        AnalyzeHttpStatusCode(response.status));
        case engine::HttpError::Transport:
        case engine::HttpError::TooLarge: return Fail(response.errorText, AnalyzeHttpStatusCode(response.status));
        case engine::HttpError::TimedOut: return Fail(std::string(GetMessage(Code::Timeout)), Code::Timeout);
        case engine::HttpError::Cancelled: return Fail("Request has been cancelled.", Code::WebRequestCanceled);
        case engine::HttpError::DiskFull:
            Log::Error("Can't start download, because disk is full");
            return Fail("There is no space on the disk to download the file", Code::NoSpaceOnDisk);
        case engine::HttpError::SaveFailed:
            return Fail(fmt::format("Unhandled IO exception during file download.\n{0} ", response.errorText),
                        Code::FileSaveFailed);
    }
}

void FileDownloadRequest::Fail(std::string message, Code code) {
    error = std::move(message);
    // A transfer that breaks off after a status of 200 comes here with `Success`, which a failure
    // must not report.
    statusCode = code == Code::Success ? Code::UnknownError : code;
    End(Failed);
}

void FileDownloadRequest::End(engine::Event<>& outcome) {
    // A listener may drop the last other reference.
    const auto self = shared_from_this();
    // Set before the events, so listeners see a completed request; `Executed` follows the specific
    // outcome.
    isCompleted = true;
    outcome.Raise();
    Executed.Raise();
}

}  // namespace Halvenir::Web
