#pragma once

#include <functional>

#include "core/services/core_service.h"
#include "engine/async/routine.h"

namespace Halvenir::Engine {

/// Gives plain objects what only components have: the frame's hooks, routines and delayed calls.
class IFrameHookHostService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IFrameHookHostService>& type);

    /// Each frame, before the main-thread queue is drained.
    engine::Event<> Update;
    engine::Event<> LateUpdate;
    engine::Event<bool> ApplicationPause;
    engine::Event<bool> ApplicationFocus;
    engine::Event<> ApplicationQuit;
    engine::Event<> Disable;

    /// Runs the routine up to its first wait within this call, and then frame by frame until it ends, is stopped, or
    /// the host is deinitialized. The callback comes only when it ends by itself, and never within this call.
    /// Without a host nothing runs.
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine, std::function<void()> callback = {}) = 0;
    virtual void StopRoutine(const engine::RoutineHandle& routine) = 0;

    /// Calls back after some seconds of game time or of real time, and never before the next frame.
    virtual engine::RoutineHandle InvokeAfter(std::function<void()> callback, float time) = 0;
    virtual engine::RoutineHandle InvokeAfterRealtime(std::function<void()> callback, float time) = 0;

    /// Takes what InvokeAfter gave. Warns when that call is no longer pending.
    virtual void CancelInvokeAfter(const engine::RoutineHandle& invocation) = 0;
};

}  // namespace Halvenir::Engine
