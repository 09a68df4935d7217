/*
 * Takes the program from the boot scene into the game. One component starts the framework after a
 * short wait, while another listens for the outcome, checks the saved data and then loads the
 * game's scene, asks the player, or ends the program. Within the framework, the first state runs
 * the benchmark and afterwards switches to the state named in the configuration. A separate
 * service follows the level events of GameManager and holds the screen awake between them. The
 * steps are linked by events and callbacks, so much of the order depends on who has subscribed by
 * when.
 */
#include "game/flow/boot/initializers.h"

#include "core/config/config.h"
#include "core/config/config_tools.h"
#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "data/data.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/graphics.h"
#include "engine/runtime/application.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "states/benchmarking/benchmark.h"
#include "states/state_service.h"
#include "ui/localization/message_dialog_content.h"
#include "ui/windows/predefined_windows.h"

// Lets two frames finish before the framework starts, since work done earlier could hold up the
// first picture of the boot scene.
engine::Routine Initializer::IETimerOfMinTime() {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    Core::Initialize();
}

void GameInitializer::Describe(engine::Type<GameInitializer>& type) {
    type.Field("sceneToLoad", &GameInitializer::sceneToLoad);
}

void GameInitializer::OnFirstFrame() {
    Core::InitializationSucceeded.Add(this, &GameInitializer::OnCoreInitialized);
    Core::InitializationFailed.Add(this, &GameInitializer::OnCoreFailed);
    // The framework may already be up when this component gets its first frame. The success event
    // has then passed, and without this direct call the boot scene would wait for it in vain.
    if (Core::IsInitialized()) OnCoreInitialized();
}

// Nothing starts the framework again, so the player would wait on the boot screen for ever.
void GameInitializer::OnCoreFailed() {
    engine::Application::Fail(
        fmt::format("The framework did not start, for the reason logged above. Its settings are in {0}.",
                    Halvenir::Config::ConfigTools::RelativeConfigPath));
}

void GameInitializer::OnCoreInitialized() {
    const auto data = Core::Data();
    if (data->IsDataFormatCorrect(data->DefaultContainerKey())) return LoadScene();
    AskAboutUnreadableSave();
}

// This is the one moment at which the framework can restart: nothing of the game holds a property or a window yet.
void GameInitializer::AskAboutUnreadableSave() {
    using namespace Halvenir::UI::PredefinedWindows;
    // The values are the positions of the buttons in content.buttons: 0 resets and 1 plays on.
    // Reordering one without the other would make the harmless button erase the save.
    enum Answer { ResetAnswer, PlayOnAnswer };

    MessageDialogContent content;
    content.title = "unreadable_save_title";
    // After the store has mended its file, the main screen tells what of the level and the upgrades is left.
    content.text =
        engine::KeyValueStore::Damage().empty() ? "unreadable_save_text" : "unreadable_save_text_after_repair";
    content.buttons = {"unreadable_save_reset", "unreadable_save_play_on"};
    // Closing the dialog without pressing a button counts as playing on, so the data is erased
    // only by a deliberate choice.
    content.buttonToPressWhenHiding = PlayOnAnswer;
    PredefinedWindows::MessageDialogWindow()->ShowMessage(std::move(content), [self = engine::Ref(this)](int answer) {
        if (!self) return;
        // Any answer other than PlayOnAnswer falls through to the reset.
        if (answer == PlayOnAnswer) return self->LoadScene();
        self->Start(ResetSavedData());
    });
}

engine::Routine GameInitializer::ResetSavedData() {
    // The restart takes the window manager away, which is still in the middle of hiding the dialog.
    co_await engine::NextFrame();
    // No scene is loaded here. The boot goes on through the framework's success or failure event,
    // to which this component is still subscribed.
    Core::Data()->ClearAllAndReinitialize();
}

void GameInitializer::LoadScene() {
    // A failed load arrives as an exception. Catching it here covers both ways in, the direct one
    // and the dialog's callback, and passes the reason on to the message that ends the program.
    try {
        engine::Scenes::Load(sceneToLoad);
    } catch (const std::exception& error) {
        engine::Application::Fail(fmt::format("The game cannot start: {0}", error.what()));
    }
}

namespace States {

void InitializationConfig::Describe(engine::Type<InitializationConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("stateAfterInitState", &InitializationConfig::stateAfterInitState);
}

void InitState::Describe(engine::Type<InitState>& type) {
    type.Base<State>();
}

void InitState::OnActivated(State* other) {
    State::OnActivated(other);
    if (!Core::IsInitialized()) return Halvenir::Log::Info("Core not initialized");
    // The routine runs on the framework's host and not on this state, so it carries on after the
    // state has been replaced.
    Core::FrameHookHost()->StartRoutine(Benchmarking::Benchmark::RunBenchmarking(&InitState::RunNextState));
}

void InitState::RunNextState() {
    Core::FrameHookHost()->StartRoutine(LoadNextStage());
}

// The benchmark may call back while a change of state is still under way. Waiting a frame at a
// time until that is over keeps two switches from overlapping.
engine::Routine InitState::LoadNextStage() {
    while (Core::States()->IsSwitchingState()) co_await engine::NextFrame();
    const auto node =
        Core::Config()->GetDeserializedPropertyTree<InitializationConfig>(InitializationConfig::ConfigKey);
    Core::States()->SwitchState(node->StateAfterInitState());
}

void GameplayState::Describe(engine::Type<GameplayState>& type) {
    type.Base<State>();
}

}  // namespace States

namespace Managers {

void ScreenSleepService::Describe(engine::Type<ScreenSleepService>& type) {
    type.Base<CoreService>();
}

void ScreenSleepService::OnInitialize() {
    GameManager::LevelStarted.Add(this, &ScreenSleepService::SetNoSleepTimeout);
    GameManager::LevelEnded.Add(this, &ScreenSleepService::SetDefaultSleepTimeout);
}

// The events are static and can outlive this service, so a subscription left behind would call an
// object that is gone.
void ScreenSleepService::OnDeinitialize() {
    GameManager::LevelStarted.RemoveAll(this);
    GameManager::LevelEnded.RemoveAll(this);
}

void ScreenSleepService::SetNoSleepTimeout() {
    engine::Graphics::SetScreenSleepAllowed(false);
}

void ScreenSleepService::SetDefaultSleepTimeout() {
    engine::Graphics::SetScreenSleepAllowed(true);
}

}  // namespace Managers
