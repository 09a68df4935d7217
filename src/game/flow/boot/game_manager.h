#pragma once

#include "engine/scene/component.h"
#include "game/flow/enums.h"

class AttributeHolder;
class GlobalConfigSO;
class ReferencesSO;
class SoundBankSO;

namespace QNVehiclePhysics {
class Vehicle;
}

/// Lives for the whole run of the application. It holds the settings, owns the time scale, and carries the news of
/// levels and cars to the rest of the game.
class GameManager : public engine::Component {
public:
    static void Describe(engine::Type<GameManager>& type);

    static inline engine::Ref<GameManager> Instance;

    // A level load raises these four in their order. The new level has not had its first frame by then.
    static inline engine::Event<> BeforeLevelUnload;
    static inline engine::Event<> AfterLevelUnload;
    static inline engine::Event<> AfterLevelLoad;
    static inline engine::Event<> LevelLoaded;
    /// A new level's controller has placed the player's car.
    static inline engine::Event<> NewLevelManager;
    static inline engine::Event<> LevelStarted;
    /// The end screen has been opened.
    static inline engine::Event<> LevelEnded;
    static inline engine::Event<engine::Ref<QNVehiclePhysics::Vehicle>> VehicleLoaded;
    static inline engine::Event<> VehicleUnloaded;
    static inline engine::Event<> VehicleRepaired;
    static inline engine::Event<> VehicleTeleported;

    /// Also ends slow motion and the speech bubble.
    void OnBeforeLevelUnload();
    static void OnAfterLevelUnload() { AfterLevelUnload.Raise(); }
    static void OnAfterLevelLoad() { AfterLevelLoad.Raise(); }
    static void OnLevelLoaded() { LevelLoaded.Raise(); }
    static void OnNewLevelManager() { NewLevelManager.Raise(); }
    static void OnLevelStart() { LevelStarted.Raise(); }
    static void OnLevelEnded() { LevelEnded.Raise(); }
    static void OnVehicleLoaded(engine::Ref<QNVehiclePhysics::Vehicle> vehicle) { VehicleLoaded.Raise(vehicle); }
    static void OnVehicleUnloaded() { VehicleUnloaded.Raise(); }
    static void OnVehicleRepaired() { VehicleRepaired.Raise(); }
    static void OnVehicleTeleport() { VehicleTeleported.Raise(); }

    /// What the end of a pause restores. Setting it also sets the engine's scale.
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale);
    /// Takes the normal scale from the SDK, unless a remote one has been applied already.
    void SetTimeScale();
    /// The normal scale, to which slow motion returns.
    float TimeScaleInit() const { return timeScaleInit; }
    void SetTimeScaleInit(float scale) { timeScaleInit = scale; }
    /// Fades to a share of the normal scale, in real seconds. A share of 1 does something only in slow motion.
    void SetTimeScalePercent(float percent01, float fadeTime);
    void PauseTime(float fadeTime = 0);
    void UnPauseTime(float fadeTime = 0);
    void SwitchPauseTime();
    void SetPauseTime(bool state);
    void StopGame() { SetPauseTime(true); }
    /// Also closes all panels.
    void UnStopGame();

    /// Clears the run's counters before the next level, and the upgrades too if the settings ask for that.
    void ResetLevelData();
    static void IncrementStartCount();
    void LoadData();

    /// The run has ended for this reason.
    void NoteRunEnded(EndReason reason);
    /// Slow motion holds the camera that it has chosen.
    void BlockCameraChanges() { changingCameraIsBlocked = true; }
    void UnblockCameraChanges() { changingCameraIsBlocked = false; }
    void AllowSlowMotion(bool allowed) { slowMotionOn = allowed; }
    /// For a time scale that is set from outside the fades.
    void MarkSlowMotion(bool on) { isInSlowMotion = on; }
    /// Cars take their input from the keys instead of the on-screen controls.
    void DriveByKeys() { useGUIInput = false; }

    const std::shared_ptr<ReferencesSO>& References() const { return references; }
    const std::shared_ptr<SoundBankSO>& SoundBank() const { return soundBank; }
    const std::shared_ptr<GlobalConfigSO>& Config() const { return config; }
    const engine::Ref<AttributeHolder>& GeneralAttributes() const { return generalAttributes; }
    bool UseMethod3() const { return useMethod3; }
    bool BotUseKDTree() const { return botUseKDTree; }
    bool SlowMotionOn() const { return slowMotionOn; }
    bool IsInSlowMotion() const { return isInSlowMotion; }
    bool UseGUIInput() const { return useGUIInput; }
    bool ChangingCameraIsBlocked() const { return changingCameraIsBlocked; }
    bool ShowPanelOnStart() const { return showPanelOnStart; }
    bool AutoStartsForDevelopers() const { return TESTDEV_AutoStart; }
    bool FirstRunInSession() const { return firstRunInSession; }
    bool EnableRedBlocks() const { return enableRedBlocks; }
    EndReason LastEndReason() const { return lastEndReason; }

    /// A new level's controller is about to place the player's car.
    engine::Event<> OnLevelManagerInitialized;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnRemoteConfigLoadingSucceeded();
    void ReadTimeScale();
    void StartFade(float target, float fadeTime);
    engine::Routine Fade(float target, float fadeTime);
    engine::Routine StartFirstLevel();

    std::shared_ptr<ReferencesSO> references;
    std::shared_ptr<SoundBankSO> soundBank;
    std::shared_ptr<GlobalConfigSO> config;
    /// The attributes that belong to no car: the gold multiplier.
    engine::Ref<AttributeHolder> generalAttributes;

    /// Whether the player's car, and the bots, find their place on a path by its samples instead of exactly.
    bool useMethod3 = true;
    bool botUseKDTree = true;
    /// Whether the game has slow motion at all.
    bool slowMotionOn = true;
    /// From the start of any fade until one lands on the normal scale.
    bool isInSlowMotion = false;
    bool useGUIInput = true;
    bool changingCameraIsBlocked = false;
    /// Without it there is no main screen, and the first level starts by itself.
    bool showPanelOnStart = false;
    /// For developers: the main screen starts each run by itself.
    bool TESTDEV_AutoStart = false;
    bool prewarmHeavyObjects = true;
    bool firstRunInSession = true;
    bool enableRedBlocks = true;
    EndReason lastEndReason = EndReason::None;

    float timeScale = 1;
    float timeScaleInit = 1;
    bool isGoingToNormalSpeed = false;
};
