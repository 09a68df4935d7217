#pragma once

#include <optional>

#include "engine/runtime/application.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class GpuTexture;

/// The program's window and the OpenGL ES context that comes with it. Unless the display mode is `Window`, it is one
/// that nobody sees and that needs no display.
class Window {
public:
    /// Throws, with a message for the player, when there is no display or no OpenGL ES 3.0.
    Window(DisplayMode mode, const std::string& title, Int2 size);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Passes touches, keys, resizing, focus and closing on to the engine.
    void PollEvents();
    bool IsMinimised() const;
    void Show(const GpuTexture& picture);
    void SetScreenSleepAllowed(bool isAllowed);

private:
    void Open(DisplayMode mode, const std::string& title, Int2 size);
    void Close();
    void OnWindowEvent(const SDL_Event& event);
    void FollowFrameRateCap();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::optional<int> followedFrameRate;
};

}  // namespace engine
