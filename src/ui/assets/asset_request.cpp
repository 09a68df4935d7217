/*
 * Brings an asset request to its end, whether by success, failure or cancellation, through one
 * shared function that stores the result and then tells the listeners.
 */
#include "ui/assets/asset_request.h"

#include "core/log.h"

namespace Halvenir::Assets {

using Status = AssetsRequestStatusCode;

void AssetRequest::CancelDownload() {
    if (state != AssetRequestState::Downloading) {
        return Log::Warning("Cannot cancel request which is currently not downloading file.");
    }
    fileDownloadRequest->CancelDownload();
    End(Status::ClientClosedRequest, std::string(GetMessage(Status::ClientClosedRequest)));
}

void AssetRequest::SetProgress(float value) {
    progress = value;
    RaiseProgressUpdated();
}

void AssetRequest::Succeed() {
    Log::Info("Asset request has been completed.");
    End(Status::Success, {});
}

void AssetRequest::Fail(Status code, std::string message) {
    // Logged first, because the next line moves the message away.
    Log::ErrorFormat("Asset request finished with an error: \"{0}\".", message);
    End(code, std::move(message));
}

void AssetRequest::End(Status code, std::string message) {
    statusCode = code;
    error = std::move(message);
    isDone = true;
    state = AssetRequestState::Idle;
    // The result is stored before either notification, so handlers of both can read it. Progress
    // goes to 1 after a failure too.
    SetProgress(1);
    RaiseFinished();
}

}  // namespace Halvenir::Assets
