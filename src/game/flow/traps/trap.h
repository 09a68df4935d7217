#pragma once

#include "engine/audio/sounds.h"
#include "engine/scene/component.h"

class TrapElement;

/// What a trap and the finish have in common.
class ITrap {
public:
    virtual ~ITrap() = default;

    virtual void OnPrepare() {}
    virtual void OnTrapEnter() = 0;
    virtual void OnTrapExit() {}
    virtual void OnResetTrap() {}
    virtual void OnLoopEnd() {}
    virtual bool CheckIf_CanBePrepared() const { return true; }
    virtual bool CheckIf_CanBeActivated() const { return true; }
    /// Metres along the player's path.
    virtual float GetDistOnPath() = 0;
};

/// The laps in which something takes part. Laps count from 1.
struct LoopRange {
    bool IsAvailableForLoop(int loop) const { return activeOnLoop <= loop && loop < deactiveOnLoop; }
    bool IsAvailableNow() const;

    int activeOnLoop = 0;
    int deactiveOnLoop = 99;
};

/// A stretch of road where something happens: it is prepared ahead of the player, entered, and left.
class Trap : public engine::Component, public ITrap, public LoopRange {
public:
    static void Describe(engine::Type<Trap>& type);

    void OnPrepare() override;
    void OnTrapEnter() override;
    /// The caller tests the lap.
    void OnTrapExit() override;
    void OnResetTrap() override;
    void OnLoopEnd() override;
    bool CheckIf_CanBePrepared() const override { return IsAvailableNow(); }
    bool CheckIf_CanBeActivated() const override { return IsAvailableNow(); }
    float GetDistOnPath() override;

    void ConnectElement(engine::Ref<TrapElement> element) { trapsElementList.push_back(element); }
    const engine::Ref<engine::Object>& StartPoint() const { return startPoint; }

private:
    /// Where it begins; without one, its own place.
    engine::Ref<engine::Object> startPoint;
    std::vector<engine::Ref<TrapElement>> trapsElementList;
    bool changeCameraOffset = false;
    float backCamera = 20;
    float upCamera = 5;
    float rightCamera = 0;
    float distAtPath = 0;
};

/// One hazard of a trap, on a child of the trap's object.
class TrapElement : public engine::Component, public LoopRange {
public:
    static void Describe(engine::Type<TrapElement>& type);

    virtual void OnPrepare() {}
    void TryPrepare();
    /// Sets it off, if it can be. With a start delay that happens at once, and again when the delay is over.
    void OnTrapEnter();
    virtual void OnTrapExit() {}
    virtual void OnResetTrap() = 0;
    virtual void OnLoopEnd() {}
    virtual bool CheckIf_CanBePrepared() const;
    virtual bool CheckIf_CanBeActivated() const { return Owner().IsActiveInHierarchy(); }
    /// Whole metres along the player's path.
    float GetDistOnPath();

    void GetTrapFromParent();
    void SnapToPath();
    void SnapToEnterTrigger();

protected:
    void OnCreate() override;
    /// What this kind does when it is set off.
    virtual void Activate() = 0;
    void PlaySound() const;
    /// Stops its routines, and with them the repeat that a start delay has pending.
    void CancelDelay();

    engine::Ref<Trap> parentTrap;

private:
    engine::Routine IEOnTrapEnterDelay();

    float startDelay = 0;
    engine::SoundId soundOnTrapEnter;
    float distAtPath = 0;
    bool avoidDelay = false;
};
