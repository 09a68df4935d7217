#pragma once

#include <functional>

#include "engine/runtime/ref.h"
#include "sdk/crosspromo/ad_queue.h"

namespace engine {
class Object;
class Texture;
}  // namespace engine

namespace plugins {
class VideoPlayer;
}

namespace Halvenir::CrossPromo {

/// Plays the videos of a placement's campaigns into a texture of the caller's, inside the game's own scene: at the
/// end of each it moves on to the next, loops or hides, as its flags say.
class EmbeddedSquare final : public IAd, public engine::Tracked {
public:
    static constexpr AdUnit Unit = AdUnit::EmbeddedSquare;
    using HideHandler = std::function<void(EmbeddedSquare&)>;

    EmbeddedSquare(std::string assetUrl, bool isVideo, DisplayedAdInfo info)
        : assetUrl(std::move(assetUrl)), isVideo(isVideo), currentlyDisplayedAdInfo(std::move(info)) {}
    ~EmbeddedSquare() override;

    /// Not for a square: it needs its texture and host.
    void Show() override;
    /// Plays into the texture through a player on the host; the handler is told when the element should go.
    void Show(std::shared_ptr<engine::Texture> targetTexture, engine::Ref<engine::Object> host,
              HideHandler hideElementDisplayingAdHandler);
    /// Shows the placement's next ready campaign, or hides. Nothing before `Show`.
    void Next();
    /// One at a time.
    void Click() override;
    /// For good. Nothing before `Show`.
    void Hide() override;
    void Destroy() override { Hide(); }
    /// Only without `AutoExecuteImpression`.
    void Impress() override;

    const DisplayedAdInfo& Info() const { return currentlyDisplayedAdInfo; }

    bool AutoExecuteImpression = true;
    bool AutoDisplayNextCreation = true;
    bool LoopCreationInManualMode = true;

private:
    bool CanBeUsed() const;
    void InnerShow();
    void OnLoopPointReached();
    engine::Task<> RunClick();

    std::string assetUrl;
    bool isVideo = true;
    DisplayedAdInfo currentlyDisplayedAdInfo;
    bool isDestroyed = false;
    bool isShown = false;
    engine::Ref<plugins::VideoPlayer> videoPlayer;
    engine::Ref<engine::Object> hostSceneObject;
    std::shared_ptr<engine::Texture> renderTexture;
    HideHandler hideElementDisplayingAd;
    engine::Task<> currentClickTask;
};

/// Makes squares from the unit's rings; it needs no host page.
class EmbeddedSquareController final : public AdUnitControllerBase {
public:
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;

private:
    AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
};

}  // namespace Halvenir::CrossPromo
