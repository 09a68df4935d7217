#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "core/core.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/scene/scenes.h"
#include "engine/support/sandbox.h"
#include "game/ads/ads_manager.h"
#include "game/support/test_track.h"
#include "sdk/publisher/qnsdk.h"

namespace {

using Managers::AdsManager;

/// The packaged configuration without a first state, so that the services start but the game does not.
void LeaveOutTheGame(Sandbox& sandbox) {
    std::string config = engine::Paths::ReadContent("Core/config.json").value();
    const std::string first = "\"initialState\": \"init\"";
    config.replace(config.find(first), first.size(), "\"initialState\": \"\"");
    sandbox.WriteContent("Core/config.json", config);
    if (engine::WriteFileAtomically(sandbox.DataFolder() / "stand_ins.json", R"({"acceptsPrivacyPopup": true})")) {
        throw std::runtime_error("The data folder cannot be written.");
    }
    sandbox.Restart();
}

bool StartAds(Sandbox& sandbox) {
    AdsManager::Initialize();
    return sandbox.RunUntil([] { return AdsManager::IsVideoPlacementReady("ANY"); });
}

/// An upper bound for the SDK's share: the whole framework starts too, and frames run until a video has loaded.
void StartCoreAndSdk(benchmark::State& state) {
    Sandbox sandbox;
    LeaveOutTheGame(sandbox);
    for (auto _ : state) {
        state.PauseTiming();
        // A first start of the framework loads its pictures, which are none of the SDK's business.
        sandbox.Restart();
        Core::Initialize();
        sandbox.RunUntil(&Core::IsInitialized);
        Core::Deinitialize();
        sandbox.RunUntil([] { return !Core::IsDeinitializing(); });
        state.ResumeTiming();
        if (!StartAds(sandbox)) return state.SkipWithError("Ads did not start.");
    }
}
GUARDED_BENCHMARK(StartCoreAndSdk)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A frame of driving, with the banner up: its refresh is the only work that the SDK does in every frame.
void FrameOfDrivingWithSdkRunning(benchmark::State& state) {
    Sandbox sandbox;
    LeaveOutTheGame(sandbox);
    if (!StartAds(sandbox)) return state.SkipWithError("Ads did not start.");
    Tarvex::Quenly::QNSDK::ShowBanner();
    TestTrack track(sandbox);
    track.player->StartEngine();
    sandbox.RunFor(3);
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) sandbox.RunFrames(1);
    }
    if (track.player->GetCurrSpeed() < 50) state.SkipWithError("The player did not drive.");
    if (!engine::Scenes::FindObject("BannerClick")) state.SkipWithError("The banner is not up.");
}
GUARDED_BENCHMARK(FrameOfDrivingWithSdkRunning)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
