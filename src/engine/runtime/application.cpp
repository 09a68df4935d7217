/*
 * Sets up the engine, turns one frame at a time and takes everything down again. `RunFrame` waits
 * for the clock, runs as many fixed steps as `Time` asks for, then the frame hooks, drawing and
 * the removal of doomed objects. Systems, hooks and fibers take turns in a fixed order, so moving
 * a line changes what later phases see.
 */
#include "engine/runtime/application.h"

#include <atomic>

#include "engine/content/assets.h"
#include "engine/content/content_node.h"
#include "engine/math/random.h"
#include "engine/platform/paths.h"
#include "engine/platform/screen.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

namespace engine {

namespace {

constexpr int PausedFrameRate = 10;

std::atomic<bool> quitRequested = false;

}  // namespace

Application::Application(ApplicationOptions givenOptions) : options(std::move(givenOptions)) {
    // Thrown before `current` changes and outside the `try`, so the running application is not
    // torn down by a second one.
    if (current) throw std::logic_error("An application is running already.");
    if (!options.clock) options.clock = std::make_shared<RealClock>();
    // Set before the systems are added, so that their start can already call `Current`.
    current = this;
    try {
        Paths::Set(options.dataFolder, options.contentFolders);
        Time::Reset(options.clock.get());
        Random = RandomStream(options.seed);
        Screen::SetSize(options.screenSize);
        Layers::Load();
        AddStandardSystems();
    } catch (...) {
        TearDown();
        throw;
    }
}

Application::~Application() {
    Quit();
    TearDown();
}

Application& Application::Current() {
    if (!current) throw std::logic_error("No application is running.");
    return *current;
}

void Application::RunFrame() {
    options.clock->WaitForFrame(paused ? PausedFrameRate : Time::TargetFrameRate());
    if (paused) {
        // As on a phone, a paused game stands still; only the news that ends the pause is gathered.
        ForEachSystem(&System::BeginFrame);
        return;
    }

    Time::BeginFrame();
    ForEachSystem(&System::BeginFrame);
    // A frame may hold several steps or none, so code in this loop does not run once per frame.
    while (Time::NextStep()) {
        ForEachSystem(&System::BeginStep);
        Lifecycle::RunStepHooks();
        ForEachSystem(&System::Simulate);
        Fiber::ResumeAll(ResumePoint::PhysicsStep);
    }
    ForEachSystem(&System::EndSteps);
    Lifecycle::RunFirstFrameHooks();
    Lifecycle::RunFrameHooks();
    Fiber::ResumeAll(ResumePoint::Frame);
    Lifecycle::RunLateHooks();
    ForEachSystem(&System::PrepareDrawing);
    ForEachSystem(&System::Draw);
    Fiber::ResumeAll(ResumePoint::EndOfFrame);
    Lifecycle::DestroyDoomed();
    // `exchange` empties `failure`, so one message is thrown once, after the frame has been
    // completed.
    if (failure) throw Failure(*std::exchange(failure, std::nullopt));
}

void Application::Fail(std::string message) {
    std::optional<std::string>& failure = Current().failure;
    if (!failure) failure = std::move(message);
}

void Application::RequestQuit() {
    quitRequested = true;
}

bool Application::IsQuitRequested() {
    return quitRequested;
}

void Application::Quit() {
    if (quitting) return;
    // Pausing comes before `quitting` is set, so pause hooks still find `IsQuitting` false.
    SetPaused(true);
    quitting = true;
    Lifecycle::RaiseQuit();
}

void Application::SetPaused(bool newPaused) {
    if (paused == newPaused) return;
    paused = newPaused;
    Time::SetPaused(paused);
    Lifecycle::RaisePause(paused);
    for (const auto& system : systems) Contain("the engine", [&] { system->OnPause(paused); });
}

void Application::SetFocus(bool newFocused) {
    if (focused == newFocused) return;
    focused = newFocused;
    Lifecycle::RaiseFocus(focused);
}

void Application::ForEachSystem(void (System::*phase)()) {
    // By index, since a system may be added during a phase.
    for (std::size_t index = 0; index < systems.size(); ++index) {
        Contain("the engine", [&] { (*systems[index].*phase)(); });
    }
}

// Scenes and fibers go while the systems they may use still exist. Systems go in reverse order of
// adding, so a later one may rely on an earlier one to its end, and `current` is cleared last.
void Application::TearDown() {
    Scenes::UnloadAll();
    Fiber::StopAll();
    Lifecycle::Clear();
    Assets::UnloadAll();
    ContentNode::ForgetFiles();
    while (!systems.empty()) systems.pop_back();
    Time::Reset(nullptr);
    quitRequested = false;
    current = nullptr;
}

}  // namespace engine
