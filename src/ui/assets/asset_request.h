#pragma once

#include "ui/assets/asset_bundle.h"
#include "ui/assets/asset_file_download_request.h"

namespace engine {
class Texture;
}

namespace Halvenir::Assets {

enum class AssetRequestState { Idle, Downloading, Loading };

/// How the fetching of one asset stands. By itself it only downloads.
class AssetRequest {
public:
    virtual ~AssetRequest() = default;

    AssetRequestState State() const { return state; }
    bool IsDone() const { return isDone; }
    bool IsSuccessful() const { return isDone && statusCode == AssetsRequestStatusCode::Success; }
    const std::string& Error() const { return error; }
    AssetsRequestStatusCode StatusCode() const { return statusCode; }
    /// From 0 to 1.
    float Progress() const { return progress; }

    /// It finishes at once, and once more when its download reports the cancellation.
    void CancelDownload();

protected:
    virtual void RaiseProgressUpdated() {}
    virtual void RaiseFinished() {}

private:
    friend class AssetsService;

    void SetProgress(float value);
    void Succeed();
    void Fail(AssetsRequestStatusCode code, std::string message);
    void End(AssetsRequestStatusCode code, std::string message);

    std::shared_ptr<AssetFileDownloadRequest> fileDownloadRequest;
    AssetRequestState state = AssetRequestState::Idle;
    AssetsRequestStatusCode statusCode = AssetsRequestStatusCode::Success;
    std::string error;
    float progress = 0;
    bool isDone = false;
};

/// A request that loads its file, and tells of that through events.
template <class Request>
class LoadRequest : public AssetRequest {
public:
    using Handler = std::function<void(Request&)>;

    engine::Event<Request&> ProgressUpdated;
    engine::Event<Request&> Finished;

private:
    void RaiseProgressUpdated() override { ProgressUpdated.Raise(static_cast<Request&>(*this)); }
    void RaiseFinished() override { Finished.Raise(static_cast<Request&>(*this)); }
};

class TextureRequest final : public LoadRequest<TextureRequest> {
public:
    std::shared_ptr<engine::Texture> loadedTexture;
};

class BundleRequest final : public LoadRequest<BundleRequest> {
public:
    /// It counts as loaded for as long as anyone holds it.
    std::shared_ptr<const AssetBundle> bundle;
};

}  // namespace Halvenir::Assets
