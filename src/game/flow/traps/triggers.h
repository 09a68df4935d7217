#pragma once

#include <functional>

#include "engine/audio/sounds.h"
#include "engine/physics/contact.h"

class Trap;

/// Starts a trap when the player enters.
class TriggerStartAction : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerStartAction>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<Trap> trap;
    /// A trap is prepared when the one before it is left, which is too late if the two overlap.
    bool preparesTrap = false;
};

/// Deals a killing blow to the cars that enter, to each at most once a second.
class TriggerKill : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerKill>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void Strike(engine::Collider& collider);
    engine::Routine Exclude(engine::Ref<engine::Object> car);

    bool killBot = false;
    bool killPlayer = false;
    bool stopEngine = false;
    engine::SoundId soundOnKill;
    engine::Ref<engine::Object> objToActiveOnKill;
    std::vector<engine::Ref<engine::Object>> objectsExcluded;
};

/// The red trigger: it puts the player back on the road. The run goes on.
class TriggerGameOver : public engine::Component, public engine::TriggerListener {
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Celebrates once when the player passes through it beyond the level's record.
class TriggerRecord : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerRecord>& type);

    bool CheckIf_CanBeActivated() const { return !isInUse; }

private:
    void OnEnable() override { isInUse = false; }
    void OnTriggerExit(engine::Collider& other) override;
    void DoAction();

    std::vector<engine::Ref<engine::Object>> effectsOnEnter;
    std::shared_ptr<engine::SoundInstance> soundInstance;
    bool isInUse = false;
};

/// Tells other components when the player enters and leaves.
class TriggerEvent : public engine::Component, public engine::TriggerListener {
public:
    void CallOnEnter(std::function<void()> callback) { onTriggerEnterEvent = std::move(callback); }
    void CallOnExit(std::function<void()> callback) { onTriggerExitEvent = std::move(callback); }

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::function<void()> onTriggerEnterEvent;
    std::function<void()> onTriggerExitEvent;
};
