/*
 * Splits hosting into a component that receives the engine's hooks and a service that plain
 * objects talk to. The service creates the component and hands itself over through `SetService`;
 * from then on frames and pauses flow from component to service events, while routines go from the
 * service to the component.
 */
#pragma once

#include "core/host/frame_hook_host.h"
#include "engine/scene/component.h"

namespace Halvenir::Engine {

/// Passes the engine's hooks on to the host service's events, and drains the main-thread queue.
class HostFrameHook : public engine::Component {
public:
    void SetService(engine::Ref<IFrameHookHostService> newService) { service = newService; }

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
    void OnDisable() override;

    // Tested before each event is raised, since the component can exist without a service.
    engine::Ref<IFrameHookHostService> service;
};

/// Hosts on one scene object, "FrameHookHost", that survives scene loads.
class FrameHookHostService : public CoreService, public IFrameHookHostService {
public:
    static void Describe(engine::Type<FrameHookHostService>& type);

    FrameHookHostService();
    ~FrameHookHostService() override;

    engine::RoutineHandle StartRoutine(engine::Routine routine, std::function<void()> callback) override;
    void StopRoutine(const engine::RoutineHandle& routine) override { routine.Stop(); }
    engine::RoutineHandle InvokeAfter(std::function<void()> callback, float time) override;
    engine::RoutineHandle InvokeAfterRealtime(std::function<void()> callback, float time) override;
    void CancelInvokeAfter(const engine::RoutineHandle& invocation) override;

private:
    void OnInitialize() override;
    // The destructor calls `DestroyHost` too, so that has to tolerate being called twice.
    void OnDeinitialize() override { DestroyHost(); }
    void DestroyHost();

    // Null before initialization and after the host is destroyed; starting a routine depends on
    // it.
    engine::Ref<HostFrameHook> behaviour;
};

}  // namespace Halvenir::Engine
