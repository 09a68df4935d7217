#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/runtime/system.h"

namespace engine {

class Clock;

enum class DisplayMode {
    /// No window and no drawing; a graphics context is made only when a picture is asked for.
    Headless,
    /// Every frame is drawn, but not shown.
    Offscreen,
    Window,
};

struct ApplicationOptions {
    std::filesystem::path dataFolder;
    /// Searched in order, so an earlier folder overrides a later one.
    std::vector<std::filesystem::path> contentFolders;
    std::string title;
    DisplayMode display = DisplayMode::Headless;
    Int2 screenSize{540, 960};
    /// Whether to open a sound device.
    bool sound = false;
    std::uint64_t seed = 1;
    /// The real clock when empty.
    std::shared_ptr<Clock> clock;
};

/// What `RunFrame` throws when the program has to end because of a fault that leaves the player nothing to do.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The running engine: it owns the systems and the scenes, and turns the frame. There is one at a time.
class Application {
public:
    /// Throws when a system cannot start; the message is meant for the player.
    explicit Application(ApplicationOptions options);
    /// Raises pause and quit unless that has happened, then destroys every object and system.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Throws when there is none.
    static Application& Current();
    static bool IsRunning() { return current != nullptr; }

    const ApplicationOptions& Options() const { return options; }

    template <std::derived_from<System> T, class... Args>
    T& AddSystem(Args&&... arguments) {
        auto system = std::make_unique<T>(std::forward<Args>(arguments)...);
        T& added = *system;
        systems.push_back(std::move(system));
        registered<T> = &added;
        return added;
    }

    /// The system of this type; false outside its life.
    template <class T>
    static Ref<T> Get() {
        return registered<T>;
    }

    /// Waits until the next frame is due and runs it. Throws `Failure` after a frame in which `Fail` was called.
    void RunFrame();
    /// Ends the program with this message at the end of the frame; the first message counts.
    static void Fail(std::string message);

    /// Asks the owner of the frame loop to stop. Safe in a signal handler.
    static void RequestQuit();
    static bool IsQuitRequested();
    /// True from the quit hooks on.
    bool IsQuitting() const { return quitting; }
    /// Raises pause and then quit on every active component, once.
    void Quit();

    bool IsPaused() const { return paused; }
    void SetPaused(bool paused);
    bool HasFocus() const { return focused; }
    void SetFocus(bool focused);

private:
    void AddStandardSystems();
    void ForEachSystem(void (System::*phase)());
    void TearDown();

    template <class T>
    static inline Ref<T> registered;
    static inline Application* current = nullptr;

    ApplicationOptions options;
    std::vector<std::unique_ptr<System>> systems;
    bool paused = false;
    bool focused = true;
    bool quitting = false;
    std::optional<std::string> failure;
};

}  // namespace engine
