#pragma once

#include "engine/physics/contact.h"
#include "game/flow/traps/trap.h"

namespace engine {
class Camera;
}

/// The finish: a trigger across the road that ends the lap. It also has the camera and the place of the pit stop.
class TrapMeta : public engine::Component, public ITrap, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TrapMeta>& type);

    void OnTrapEnter() override;
    float GetDistOnPath() override;

    /// Arms or disarms it, after a delay in real time.
    void EnableMeta(bool state, float delay);
    engine::Routine DisableForTime(float realSeconds);
    /// Stands the player's car at the pit stop, and readies the effects for the next lap.
    void MoveCarsToMetaPoint();
    void StartEffects();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine Arm();
    engine::Routine EnableLater(bool state, float delay);

    engine::Ref<engine::Camera> metaCamera;
    engine::Ref<engine::Object> playerPoint;
    std::vector<engine::Ref<engine::Object>> effectsOnEnter;
    engine::Ref<engine::Collider> collider;
    float distAtPath = 0;
    bool isUsed = false;
};
