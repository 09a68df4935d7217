/*
 * Plays promotional videos through a video player on the caller's host object. Show stores
 * texture, host and handler, then InnerShow sets up the player on the main thread and, if so
 * flagged, reports the impression. When a video ends, OnLoopPointReached moves on through Next,
 * hides the square, or lets it loop. Next copies the data of a fresh square and runs InnerShow
 * again, so the caller keeps one object through a series of videos. Hide is final: isDestroyed is
 * never cleared, and CanBeUsed refuses from then on.
 */
#include "sdk/crosspromo/embedded_square.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/exceptions.h"
#include "core/host/thread_utility.h"
#include "core/log.h"
#include "engine/scene/object.h"
#include "sdk/crosspromo/cross_promo_service.h"
#include "sdk/plugins/web_views/video_player.h"

namespace Halvenir::CrossPromo {

namespace {

// Read anew at each click. Without a configuration the answer is ShowNextVideo, the same as the
// setting's own default.
EmbeddedSquareBehaviourOnClick BehaviourOnClick() {
    const auto config = Core::Config();
    const auto node =
        config ? config->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigNodeKey)
               : nullptr;
    return node && node->embeddedSquareConfiguration ? node->embeddedSquareConfiguration->behaviourOnClick
                                                     : EmbeddedSquareBehaviourOnClick::ShowNextVideo;
}

}  // namespace

EmbeddedSquare::~EmbeddedSquare() {
    if (videoPlayer) videoPlayer->Destroy();
}

bool EmbeddedSquare::CanBeUsed() const {
    if (!isDestroyed) return true;
    Exceptions::Throw(std::logic_error(DisposedAdMessage));
    return false;
}

void EmbeddedSquare::Show() {
    Exceptions::Throw(std::logic_error(
        "This method is not supported for EmbeddedSquare. Cast your IAdUnit to EmbeddedSquare and invoke "
        "Show(RenderTexture, SceneObject)."));
}

void EmbeddedSquare::Show(std::shared_ptr<engine::Texture> targetTexture, engine::Ref<engine::Object> host,
                          HideHandler hideElementDisplayingAdHandler) {
    if (!CanBeUsed()) {
        ShowFailed.Raise();
        return;
    }
    for (const auto& [isMissing, name] : {std::pair{!hideElementDisplayingAdHandler, "hideElementDisplayingAdHandler"},
                                          std::pair{!host, "host"}, std::pair{!targetTexture, "targetTexture"}}) {
        if (isMissing) {
            Exceptions::Throw(std::invalid_argument(fmt::format("Value cannot be null. (Parameter '{}')", name)));
            return;
        }
    }
    renderTexture = std::move(targetTexture);
    hostSceneObject = host;
    hideElementDisplayingAd = std::move(hideElementDisplayingAdHandler);
    isShown = true;
    // The lambda does not keep the square alive, so it tests the handle before it touches this.
    Utility::ThreadUtility::ExecuteOnMainThread([square = GetHandle(), this] {
        if (square.IsAlive()) InnerShow();
    });
}

void EmbeddedSquare::InnerShow() {
    // Hide clears the host, so a Show that is still pending at that moment starts no player.
    if (!hostSceneObject) return;
    if (!videoPlayer) videoPlayer = hostSceneObject->Add<plugins::VideoPlayer>();
    videoPlayer->SetTargetTexture(renderTexture);
    // Show and Next both come through here with the same player. Removing first keeps a single
    // subscription; otherwise one end of a video would call the handler twice.
    videoPlayer->LoopPointReached.RemoveAll(this);
    videoPlayer->LoopPointReached.Add(this, &EmbeddedSquare::OnLoopPointReached);
    // Loops only in manual mode with LoopCreationInManualMode set. With the defaults, both flags
    // true, this gives false, and the end of the video leads to Next.
    videoPlayer->SetLooping(!AutoDisplayNextCreation && LoopCreationInManualMode);
    videoPlayer->SetUrl(assetUrl);
    Shown.Raise();
    Log::Info("[CP] Show embedded square with promoted app id " + currentlyDisplayedAdInfo.promotedAppId + ".");
    if (AutoExecuteImpression) {
        if (const auto service = CrossPromoService::Current())
            service->ExecuteImpression(Unit, currentlyDisplayedAdInfo);
    }
}

void EmbeddedSquare::OnLoopPointReached() {
    if (AutoDisplayNextCreation) {
        videoPlayer->LoopPointReached.RemoveAll(this);
        Next();
    } else if (!LoopCreationInManualMode) {
        Hide();
    }
}

void EmbeddedSquare::Next() {
    if (!isShown) return;
    if (!CanBeUsed()) {
        ShowFailed.Raise();
        return;
    }
    const auto service = CrossPromoService::Current();
    const auto next = service ? service->GetAd<EmbeddedSquare>(currentlyDisplayedAdInfo.placementIdentifier) : nullptr;
    if (!next) {
        Hide();
        return;
    }
    // The new square only carries data and is dropped without being shown. It has no player, so
    // its destructor leaves the one in use here alone.
    assetUrl = next->assetUrl;
    isVideo = next->isVideo;
    currentlyDisplayedAdInfo = next->currentlyDisplayedAdInfo;
    InnerShow();
}

void EmbeddedSquare::Click() {
    try {
        // A click made while the last one is still being resolved is dropped, and Clicked is not
        // raised for it.
        if (!CanBeUsed() || !currentClickTask.IsDone()) return;
        // Started before the switch, because Next overwrites the info that this click has to
        // report.
        currentClickTask = RunClick();
        Clicked.Raise();
        switch (BehaviourOnClick()) {
            case EmbeddedSquareBehaviourOnClick::DoNothing: return;
            case EmbeddedSquareBehaviourOnClick::Hide: Hide(); return;
            case EmbeddedSquareBehaviourOnClick::ShowNextVideo: Next(); return;
        }
        Exceptions::Throw(std::out_of_range("behaviourOnClick"));
    } catch (const std::exception& error) {
        Log::ErrorFormat("[CP] Exception during click.\n{0}", error.what());
    }
}

engine::Task<> EmbeddedSquare::RunClick() {
    if (const auto service = CrossPromoService::Current()) {
        co_await service->ExecuteClickAsync(Unit, currentlyDisplayedAdInfo);
    }
}

void EmbeddedSquare::Hide() {
    if (!isShown || !CanBeUsed()) return;
    // Set before the callbacks below, so one that calls Hide or Next again meets the disposed
    // error instead of running the teardown twice.
    isDestroyed = true;
    if (videoPlayer) {
        videoPlayer->Stop();
        videoPlayer->Destroy();
        videoPlayer = nullptr;
    }
    if (hideElementDisplayingAd) hideElementDisplayingAd(*this);
    hostSceneObject = nullptr;
    renderTexture.reset();
    Hidden.Raise();
    Hidden.Clear();
    hideElementDisplayingAd = nullptr;
}

void EmbeddedSquare::Impress() {
    // With automatic reporting on, InnerShow reports each video itself; a second report would also
    // move the placement on twice. After Hide this returns quietly, without the disposed error.
    if (isDestroyed || AutoExecuteImpression) return;
    if (const auto service = CrossPromoService::Current()) service->ExecuteImpression(Unit, currentlyDisplayedAdInfo);
}

std::shared_ptr<IAd> EmbeddedSquareController::GetAdForPlacement(const std::string& placement) {
    const auto campaign = NextCampaign(placement, false);
    if (!campaign) return nullptr;
    return std::make_shared<EmbeddedSquare>(campaign->localContentAssetUrl, true, campaign->InfoFor(placement));
}

}  // namespace Halvenir::CrossPromo
