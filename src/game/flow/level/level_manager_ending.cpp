// How a lap and a run end.

#include "core/core.h"
#include "core/log.h"
#include "data/data.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/level_data.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/vehicles/camera/level_camera_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"
#include "ui/windows/ui_service.h"

namespace Managers {

namespace {

/// Real seconds in which the car gets clear of the finish before that counts again.
constexpr float RearmDelay = 2;

// FinishLevel_End can be handed either of these two, and RecordResult completes the level for
// both.
bool IsWin(EndReason reason) {
    return reason == EndReason::Win || reason == EndReason::FinishLap;
}

/// A run that ends for one of these counts as neither won nor lost.
bool IsAboutBot(EndReason reason) {
    return reason == EndReason::BotDestroyedByCar || reason == EndReason::BotDead ||
           reason == EndReason::BotFirstOnMeta;
}

// Gates CheckIf_Win: for a level of another type it logs an error and the run goes on.
bool CanBeWon(LevelType type) {
    using enum LevelType;
    return type == AtoB || type == Tutorial || type == GetScore || type == Special || type == Run;
}

}  // namespace

void LevelManager::RestartLevel() {
    LevelLoader::Instance->ReloadLevel();
    OnLevelRestart.Raise();
}

// The finish counts once per lap: a second crossing during the pit stop, or after the run has
// ended, returns before it touches the engine or the lap count.
void LevelManager::OnLoopEnd(LoopEndInfo info) {
    if (hasEnded || isInPitStop) return;
    playerVehicle->StopEngine();

    if (config->GetLevelType() == LevelType::GetScore) {
        CheckIf_Win(EndReason::FinishLap);
    } else if (config->GetLevelType() == LevelType::Run) {
        // In a Run level CheckIf_Win turns FinishLap into Win, so hasEnded is already set when the
        // listeners of OnLevelLoopEnd are called.
        CheckIf_Win(EndReason::FinishLap);
        OnLevelLoopEnd.Raise();
    } else if (loopCount == config->LoopCountMax()) {
        // A bot that was first overrides the level's own outcome: with WinOnEnd set and
        // botWasFirst true, the run ends as BotFirstOnMeta, not as Win.
        const EndReason own = config->WinOnEnd() ? EndReason::Win : EndReason::None;
        FinishLevel_End(info.botWasFirst ? EndReason::BotFirstOnMeta : own);
        Owner().SetActive(false);
    } else {
        EnterPitStop();
    }
}

// The flag goes up before the first wait, so that OnLoopEnd ignores the finish from here until
// StartNextLap. The distance is read here too, while the car's place on the path still belongs to
// the lap that ended; StartNextLap resets the search and sets a new lapStartDistance.
engine::Task<> LevelManager::EnterPitStop() {
    isInPitStop = true;
    drivenInEarlierLaps = DrivenSoFar(playerSplineFollow->GetDistOnPath());
    CountLap();
    TrapManager::Instance->OnLoopEnd();
    co_await SetMetaViewTask();
    // Raised after the curtain has gone again, unlike in a Run level, where OnLoopEnd raises it at
    // once.
    OnLevelLoopEnd.Raise();
}

engine::Routine LevelManager::SetMetaViewTask() {
    const auto curtain = Core::UI()->GetWindow<ICurtain>();
    curtain->ShowBlackScreen();
    curtain->Show();
    co_await engine::RealSeconds(curtain->ShowTransitionTime());

    // A car that was wrecked on the line gets the end screen instead.
    if (!hasEnded) {
        // Cameras, window and cars change between the two waits, while the curtain covers them.
        // The curtain is hidden whether or not this block runs, or the end screen would stay
        // behind it.
        LevelCameraManager::Instance->DisableCurrCamera();
        IScreenHub::Instance->OpenWindow(PanelsType::Meta);
        TrapManager::Instance->GetTrapMeta()->MoveCarsToMetaPoint();
        LevelCameraManager::Instance->EnableMetaCamera();
    }

    curtain->Hide();
    co_await engine::RealSeconds(curtain->HideTransitionTime());
}

void LevelManager::StartNextLap() {
    // The exchange comes first, so the flag is cleared even when the run has ended, and a second
    // call for the same pit stop does nothing.
    if (!std::exchange(isInPitStop, false) || hasEnded) return;

    // A search window only ever moves forward, and every path's stands at the end of the last lap.
    for (const auto& source : Owner().Root()->GetAllInChildren<Routix::RoutixSource>(engine::Inactive::Include)) {
        source->Path().ResetKDTree();
    }
    // These three lines depend on their order: the follower searches the freshly reset paths, then
    // picks its next point, and only then is its distance the start of the new lap. Read earlier,
    // it would still be that of the old lap's end.
    playerSplineFollow->UpdateDataKDTree(true);
    playerSplineFollow->ForceUpdateNextPoint();
    lapStartDistance = engine::ToInt(playerSplineFollow->GetDistOnPath());

    LevelCameraManager::Instance->EnablePlayerCamera();
    TrapManager::Instance->OnReset();
    TrapManager::Instance->OnLevelStart();
    TrapManager::Instance->GetTrapMeta()->EnableMeta(true, RearmDelay);
    playerVehicle->StartEngine();
    OnLevelNewLoop.Raise();
}

// Turns what happened into the reason the run ends with, by level type. In a GetScore level only
// the end of a lap can win: FinishLap becomes Win if the player leads the score list and stays
// FinishLap otherwise, and a plain Win is ignored. In the other types FinishLap becomes Win.
void LevelManager::CheckIf_Win(EndReason endReason) {
    if (!CanBeWon(config->GetLevelType()))
        return Halvenir::Log::Error("A level of this type can be neither won nor lost.");

    const bool isScored = config->GetLevelType() == LevelType::GetScore;
    switch (endReason) {
        case EndReason::None:
        case EndReason::BotDestroyedByCar:
        case EndReason::BotDead: return;
        case EndReason::PlayerDestroyedByObstacle:
        case EndReason::PlayerDestroyedByCar:
        case EndReason::PlayerDead: return FinishLevel_End(endReason);
        case EndReason::FinishLap: {
            const bool leads = !isScored || IScreenHub::Instance->ScoreList()->CheckIf_playerWin();
            return FinishLevel_End(leads ? EndReason::Win : EndReason::FinishLap);
        }
        case EndReason::Win:
            if (!isScored) FinishLevel_End(endReason);
            return;
        case EndReason::BotFirstOnMeta:
            if (!isScored) return FinishLevel_End(endReason);
            break;
        // CheckIf_Lose passes NoFuel straight to FinishLevel_End, so here it falls through to the
        // throw, as does BotFirstOnMeta in a GetScore level.
        case EndReason::NoFuel: break;
    }
    throw std::out_of_range("endReason");
}

void LevelManager::CheckIf_Lose() {
    // A shared fuel attribute takes precedence over the car's own tank, which is read only when
    // there is no shared one. The run goes on at 0.1 and ends at exactly 0.
    const auto sharedTank = GameManager::Instance->GeneralAttributes()->GetAttribute(AttributeType::Fuel);
    if ((sharedTank ? sharedTank->GetCurrValue() : playerVehicle->AttHolder()->GetFuelValue()) > 0) return;
    playerVehicle->StopEngine();
    FinishLevel_End(EndReason::NoFuel);
}

// The first reason to arrive decides the run, and later calls return at once. The reason is stored
// before OpenEndScreen starts, because that task reads it after its delay; the task is not
// awaited, so the steps below it don't wait for the end screen.
void LevelManager::FinishLevel_End(EndReason endReason) {
    if (std::exchange(hasEnded, true)) return;
    isResultPending = true;
    endReason_temp = endReason;
    GameManager::Instance->NoteRunEnded(endReason);
    OpenEndScreen();

    const auto firstRun = Core::Data()->GetProperty<int>(GlobalString::Tutorial_firstRun);
    // The counter stops once it is positive: 0 becomes 1, and later runs leave it at 1.
    if (firstRun->Value() <= 0) firstRun->SetValue(firstRun->Value() + 1);
    VehiclesManager::Instance->StopEngineAllVehicles();
    QNSDKWrapper::SendEndEvent(endReason);
    IScreenHub::Instance->HideWindow(PanelsType::HUD);
    UpdateDrivenRecord(engine::ToInt(playerSplineFollow->GetDistOnPath()));
}

engine::Task<> LevelManager::OpenEndScreen() {
    co_await engine::RealSeconds(GameManager::Instance->Config()->TimeToShowEndPanel());
    // The level is on its way out, and its destruction records the result.
    if (LevelLoader::Instance->IsBusy()) co_return;

    // The end screen pays the reward, and a kill after that must not take the win away.
    if (endReason_temp == EndReason::Win) LevelLoader::Instance->SaveWin();
    IScreenHub::Instance->OpenWindow(PanelsType::End);
    OnLevelFinishStatus.Raise(endReason_temp);
    GameManager::OnLevelEnded();
    // Comes last, so that the window and the listeners above still run before a win sets
    // drivenDistRecord to 0.
    RecordResult();
}

// Clearing isResultPending makes this count once per run, whoever calls it first. A reason about a
// bot uses up the result without touching the level data, while None, NoFuel and the player's
// destruction count as not completed. A win resets the distance record even when there is no level
// data.
void LevelManager::RecordResult() {
    if (!std::exchange(isResultPending, false) || IsAboutBot(endReason_temp)) return;
    if (IsWin(endReason_temp)) {
        drivenDistRecord = 0;
        if (levelData) levelData->OnLevelComplete();
    } else if (levelData) {
        levelData->OnLevelUnComplete();
    }
}

}  // namespace Managers
