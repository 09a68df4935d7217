#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/host/semaphore.h"
#include "core/services/core_service.h"
#include "core/services/published.h"
#include "states/state.h"

namespace Halvenir {

/// Blocks the application while the player waits for something: the activity window covers the screen, and a substate
/// swallows the back key. Activities nest, so every `Enter` needs its `Exit`.
class IActivityService : public virtual IAsyncCoreService {
public:
    using ResultCallback = std::function<void(bool hasSucceeded)>;

    static void Describe(engine::Type<IActivityService>& type);

    virtual bool IsEntered() const = 0;
    /// Waits, if it must, until the state machine has started and no switch runs.
    virtual void Enter(bool withTransition = true, ResultCallback callback = {}) = 0;
    /// The callback waits for the last of the nested exits.
    virtual void Exit(bool withTransition = true, ResultCallback callback = {}) = 0;
};

/// Lies on top of the state stack during an activity.
class ActivitySubstate : public States::SubState {
public:
    static void Describe(engine::Type<ActivitySubstate>& type);

    // These reach the activity service, and do nothing when there is none.
    static void Enter(bool withTransition = true, std::function<void()> success = {},
                      std::function<void()> cancel = {});
    static void Exit(bool withTransition = true, std::function<void()> success = {}, std::function<void()> cancel = {});

protected:
    void BecameActive(State* other) override;
    void ProcessBackRequest() override;
};

/// Keeps the activity substate and its window up while any activity runs, also across state switches.
class ActivityService final : public AsyncCoreService, public IActivityService {
public:
    static void Describe(engine::Type<ActivityService>& type);

    bool IsEntered() const override { return entered.IsLocked(); }
    void Enter(bool withTransition = true, ResultCallback callback = {}) override;
    void Exit(bool withTransition = true, ResultCallback callback = {}) override;

private:
    /// What the entry of the activity state is put off for.
    enum class Awaiting { Nothing, StateMachineStartup, StateTransition };

    void OnInitialize(std::function<void(bool)> callback) override;
    void OnDeinitialize(std::function<void()> callback) override;

    void EnterActivityState();
    void OnStartSucceeded();
    void OnActiveStateChanged(States::State* last, States::State* next);
    void OnActivityStateActive(States::State& state);
    void OnActivityStateExited();
    void ShowWindow();
    void OnShowCancelled();
    void HideAndExit();
    void FinishEntering(bool result);
    void ReportExit(bool result);

    std::string activityStateKey;
    Semaphore entered;
    engine::Ref<States::State> activityState;
    std::vector<ResultCallback> enterCallbacks;
    std::vector<ResultCallback> exitCallbacks;
    Awaiting awaiting = Awaiting::Nothing;
    bool isEntering = false;
    bool enterWithTransition = true;
    bool exitWithTransition = true;
    bool isAwaitingStateTransitionDuringExit = false;
    bool wasActivityStateAborted = false;
};

}  // namespace Halvenir

namespace Core {

/// The activity service, or null when the core has none.
inline std::shared_ptr<Halvenir::IActivityService> Activity() {
    return Published<Halvenir::IActivityService>();
}

}  // namespace Core
