#pragma once

#include "game/flow/traps/trap.h"

class Destroyable;
class Train;
class TrainLocation;

namespace engine {
class AnimationPlayer;
class Body;
}  // namespace engine
namespace QNRagdoll {
class RagdollCtrl;
}

/// Lets rocks fall.
class TrapElementRocks : public TrapElement {
public:
    static void Describe(engine::Type<TrapElementRocks>& type);

    void OnResetTrap() override;

private:
    struct Rock {
        engine::Ref<engine::Body> body;
        engine::Vec3 position;
        engine::Quat rotation;
    };

    void OnFirstFrame() override;
    void Activate() override;

    std::vector<engine::Ref<engine::Body>> rigidbodies;
    std::vector<Rock> atRest;
};

/// Starts a train, from a place that may depend on the lap.
class TrapElementTrain : public TrapElement {
public:
    static void Describe(engine::Type<TrapElementTrain>& type);

    void OnPrepare() override { TryMoveTrain(); }
    void OnTrapExit() override;
    void OnResetTrap() override;

private:
    void Activate() override;
    void TryMoveTrain();

    engine::Ref<Train> train;
    bool stopTrainOnExit = false;
    bool useSpecialLoc = false;
    std::vector<engine::Ref<TrainLocation>> trainLocationList;
};

/// Animates ragdolls from the time that its trap is prepared until it is left.
class TrapElementRagdoll : public TrapElement {
public:
    static void Describe(engine::Type<TrapElementRagdoll>& type);

    void OnPrepare() override;
    void OnTrapExit() override;
    void OnResetTrap() override;
    bool CheckIf_CanBeActivated() const override { return true; }

private:
    void Activate() override {}

    std::vector<engine::Ref<QNRagdoll::RagdollCtrl>> ragdollList;
};

/// Plays an animation once, and arms a breakable prop while the player is in the trap.
class TrapElementDestroyableAnim : public TrapElement {
public:
    static void Describe(engine::Type<TrapElementDestroyableAnim>& type);

    void OnTrapExit() override;
    void OnResetTrap() override;

private:
    void OnFirstFrame() override;
    void Activate() override;

    engine::Ref<Destroyable> destroyable;
    engine::Ref<engine::AnimationPlayer> animation;
    engine::Vec3 initAnimPos{};
    engine::Quat initAnimRot{};
    bool animUsed = false;
};
