/*
 * Runs routines and delayed calls for plain objects on a component of a scene object that the
 * service creates on initialization. The engine calls that component's hooks, which raise the
 * service's events, and each frame also drains the main-thread queue. Delayed calls are routines
 * that only wait, with the callback attached by `StartRoutine`. Destroying the scene object ends
 * the hosting.
 */
#include "core/host/frame_hook_host_service.h"

#include "core/host/thread_utility.h"
#include "core/log.h"
#include "engine/runtime/log.h"
#include "engine/scene/scenes.h"

namespace Halvenir::Engine {

namespace {

engine::Routine RunThenCall(engine::Routine routine, std::function<void()> callback) {
    // Made before the routine runs, so that it marks the frame of the start. A routine that ends
    // without waiting leaves it pending, and the callback waits for the next frame. After a
    // routine that took several frames it is over, and the callback follows at once.
    engine::NextFrame nextFrame;
    co_await routine;
    if (!nextFrame.IsOver()) co_await nextFrame;
    callback();
}

template <class Wait>
engine::Routine WaitFor(float seconds) {
    co_await Wait(seconds);
}

}  // namespace

void IFrameHookHostService::Describe(engine::Type<IFrameHookHostService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::FailsCoreInitialization);
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/frameHookHostServiceType",
                                           "Halvenir.Engine.FrameHookHostService"});
}

void HostFrameHook::OnFrame() {
    // A subscriber that throws every frame must not starve the queue.
    if (service) engine::Contain(Name(), [this] { service->Update.Raise(); });
    // Runs even when there is no service to notify.
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
}

void HostFrameHook::OnLateFrame() {
    if (service) service->LateUpdate.Raise();
}

void HostFrameHook::OnPause(bool paused) {
    if (service) service->ApplicationPause.Raise(paused);
}

void HostFrameHook::OnFocus(bool focused) {
    if (service) service->ApplicationFocus.Raise(focused);
}

void HostFrameHook::OnQuit() {
    if (service) service->ApplicationQuit.Raise();
}

void HostFrameHook::OnDisable() {
    if (service) service->Disable.Raise();
}

void FrameHookHostService::Describe(engine::Type<FrameHookHostService>& type) {
    type.Base<CoreService>().Base<IFrameHookHostService>().FormerName("Halvenir.Engine.FrameHookHost");
    type.Attribute(RequiredServicesAttribute{});
    type.Attribute(InitializeAfterServicesAttribute{{"Halvenir.Logging.ILoggerConfiguratorService"}});
}

FrameHookHostService::FrameHookHostService() {
    // Runs what was queued before any host existed, and marks the dispatcher as called, so that
    // work handed over on the main thread before the first frame logs no warning.
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
}

FrameHookHostService::~FrameHookHostService() {
    Expire();
    DestroyHost();
}

engine::RoutineHandle FrameHookHostService::StartRoutine(engine::Routine routine, std::function<void()> callback) {
    // There is a host only between initialization and deinitialization; outside that the caller
    // gets an empty handle.
    if (!behaviour) return {};
    return behaviour->Start(callback ? RunThenCall(std::move(routine), std::move(callback)) : std::move(routine));
}

engine::RoutineHandle FrameHookHostService::InvokeAfter(std::function<void()> callback, float time) {
    // Without a callback the wait would have no effect, so none is started.
    if (!callback) return {};
    return StartRoutine(WaitFor<engine::Seconds>(time), std::move(callback));
}

engine::RoutineHandle FrameHookHostService::InvokeAfterRealtime(std::function<void()> callback, float time) {
    if (!callback) return {};
    return StartRoutine(WaitFor<engine::RealSeconds>(time), std::move(callback));
}

void FrameHookHostService::CancelInvokeAfter(const engine::RoutineHandle& invocation) {
    // A finished call only earns the warning; the stop is still requested.
    if (!invocation.IsRunning()) Log::Warning("Could not find delegate. Impossible to cancel invokation.");
    invocation.Stop();
}

void FrameHookHostService::OnInitialize() {
    const auto host = engine::Object::Create("FrameHookHost");
    engine::Scenes::KeepAcrossLoads(*host);
    behaviour = host->Add<HostFrameHook>();
    // Until this is set, the component's hooks raise no events.
    behaviour->SetService(this);
}

void FrameHookHostService::DestroyHost() {
    // The member is cleared before the object is destroyed, so a routine started from a hook
    // during the destruction finds no host. It also makes the second call, from the destructor
    // after deinitialization, do nothing.
    if (const auto host = std::exchange(behaviour, nullptr)) host->Owner().DestroyNow();
}

}  // namespace Halvenir::Engine
