#pragma once

#include "core/config/config_node.h"
#include "core/services/core_service.h"
#include "engine/scene/component.h"
#include "states/state.h"

/// Starts the framework once the boot scene has been drawn.
class Initializer : public engine::Component {
private:
    void OnFirstFrame() override { Start(IETimerOfMinTime()); }
    static engine::Routine IETimerOfMinTime();
};

/// Replaces the boot scene with the game's as soon as the framework is up. When the saved data cannot be read, it
/// first lets the player choose between resetting it and playing without it. When the framework or the game scene
/// cannot start, it ends the program.
class GameInitializer : public engine::Component {
public:
    static void Describe(engine::Type<GameInitializer>& type);

    void LoadScene();

private:
    void OnFirstFrame() override;
    void OnCoreInitialized();
    void OnCoreFailed();
    void AskAboutUnreadableSave();
    static engine::Routine ResetSavedData();

    std::string sceneToLoad;
};

namespace States {

/// Names the state that follows the first.
class InitializationConfig : public Halvenir::Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "InitializationConfig";

    static void Describe(engine::Type<InitializationConfig>& type);

    std::string Key() const override { return ConfigKey; }
    const std::string& StateAfterInitState() const { return stateAfterInitState; }

private:
    std::string stateAfterInitState;
};

/// The first state. It has the device measured, and then goes on to the configured state.
class InitState : public Halvenir::States::State {
public:
    static void Describe(engine::Type<InitState>& type);

private:
    void OnActivated(State* other) override;
    // The benchmark's own state replaces this one, so what follows it must not depend on this object.
    static void RunNextState();
    static engine::Routine LoadNextStage();
};

/// The state of play, which the game never leaves.
class GameplayState : public Halvenir::States::State {
public:
    static void Describe(engine::Type<GameplayState>& type);
};

}  // namespace States

namespace Managers {

/// Keeps the screen awake from the start of a run to its end screen.
class ScreenSleepService : public Halvenir::CoreService {
public:
    static void Describe(engine::Type<ScreenSleepService>& type);

private:
    void OnInitialize() override;
    void OnDeinitialize() override;
    void SetNoSleepTimeout();
    void SetDefaultSleepTimeout();
};

}  // namespace Managers
