/*
 * Opens an SDL window with an OpenGL ES context, feeds its events to the engine and presents
 * finished pictures. `PollEvents` drains SDL's queue: window events go to `Screen` and
 * `Application`, touches and keys to `Input`. `Show` matches the swap interval to the frame rate
 * cap, copies the picture in and swaps. An `Application` must be running whenever window events
 * are handled, because `Application::Current` throws without one.
 */
#include "engine/render/window.h"

#include <stdexcept>

#include <SDL.h>
#include <fmt/core.h>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/runtime/time.h"

namespace engine {
namespace {

const Int2 SmallestWindow{180, 320};

/// Where there is no display, SDL falls back on a driver that shows nothing.
bool HasDisplay() {
    // SDL names no driver until video has started, and a `string_view` cannot be made from null,
    // so `Open` calls this only after a successful start.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

std::optional<Key> KeyOf(const SDL_Keysym& key) {
    // Letters go by their place on the keyboard, so that steering lies under the same fingers in every layout.
    switch (key.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_Q: return Key::Q;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_0: return Key::Digit0;
        default: break;
    }
    // SDL numbers the keys 1 to 9 in a row but puts 0 after 9, which is why 0 has its own case
    // above. The key 3 gives 3 - 1 + 1 = 3. Keys that match nothing return none, and `FeedInput`
    // drops them.
    if (key.scancode < SDL_SCANCODE_1 || key.scancode > SDL_SCANCODE_9) return std::nullopt;
    return DigitKey(key.scancode - SDL_SCANCODE_1 + 1);
}

// SDL counts y downwards from the top, the engine upwards from the bottom. Half a pixel moves the
// point to the pixel's centre: with a height of 960, y = 0 becomes 959.5 and y = 959 becomes 0.5.
Vec2 MousePosition(int x, int y) {
    return Vec2(x, Screen::Size().y - 1 - y) + 0.5f;
}

// SDL gives fingers as fractions of the window, with y downwards. On a screen of 540 by 960, (0.5,
// 0.25) becomes (270, 720).
Vec2 FingerPosition(const SDL_TouchFingerEvent& touch) {
    return Vec2(touch.x, 1 - touch.y) * Vec2(Screen::Size());
}

int FingerOf(const SDL_TouchFingerEvent& touch) {
    // SDL's finger ids have 64 bits; the mask keeps the low 31, so the result is never negative.
    return static_cast<int>(touch.fingerId & std::numeric_limits<int>::max());
}

void FeedInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            Input::PressTouch(MousePosition(event.button.x, event.button.y), Input::MouseFinger);
            break;
        case SDL_MOUSEMOTION:
            Input::MoveTouch(MousePosition(event.motion.x, event.motion.y), Input::MouseFinger);
            break;
        case SDL_MOUSEBUTTONUP:
            // Press and release both look at the left button alone, so letting go of another
            // button does not end the touch.
            if (event.button.button == SDL_BUTTON_LEFT) Input::ReleaseTouch(Input::MouseFinger);
            break;
        case SDL_FINGERDOWN: Input::PressTouch(FingerPosition(event.tfinger), FingerOf(event.tfinger)); break;
        case SDL_FINGERMOTION: Input::MoveTouch(FingerPosition(event.tfinger), FingerOf(event.tfinger)); break;
        case SDL_FINGERUP: Input::ReleaseTouch(FingerOf(event.tfinger)); break;
        case SDL_KEYDOWN:
            // While a key is held, SDL repeats this event, and each repeat calls `PressKey` again.
            if (const auto key = KeyOf(event.key.keysym)) Input::PressKey(*key);
            break;
        case SDL_KEYUP:
            if (const auto key = KeyOf(event.key.keysym)) Input::ReleaseKey(*key);
            break;
        case SDL_TEXTINPUT: Input::TypeText(event.text.text); break;
        default: break;
    }
}

}  // namespace

Window::Window(DisplayMode mode, const std::string& title, Int2 size) {
    try {
        Open(mode, title, size);
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was opened so far is
        // released here.
        Close();
        throw;
    }
}

Window::~Window() {
    Close();
}

void Window::Open(DisplayMode mode, const std::string& title, Int2 size) {
    const bool isShown = mode == DisplayMode::Window;
    // Hints are set before video starts. Without the first, SDL would take over the interrupt
    // signals; without the second, a touch would also arrive as a mouse event and `FeedInput`
    // would count it twice; the third lets the click that focuses the window through as well.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The override priority makes this win over a driver named in the environment.
    if (!isShown) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const bool hasVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (isShown && !(hasVideo && HasDisplay())) {
        throw std::runtime_error("There is no display to open a window on. Use --headless to run without one.");
    }

    // SDL reads these attributes when it creates the window and the context, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    // `Show` only copies a picture into the window, which takes no depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    if (hasVideo) {
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                  SDL_WINDOW_OPENGL | (isShown ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN));
    }
    if (window) context = SDL_GL_CreateContext(window);
    // This one check covers a failed video start, window or context, since each leaves `context`
    // null.
    if (!context) throw std::runtime_error(fmt::format("Cannot draw with OpenGL ES 3.0: {}", SDL_GetError()));
    if (isShown) SDL_SetWindowMinimumSize(window, SmallestWindow.x, SmallestWindow.y);
}

// Also runs after a partial `Open`, hence the null checks. The handles are forgotten while the
// context still exists, and the context goes before its window.
void Window::Close() {
    GlHandle::ForgetAll();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) Application::RequestQuit();
        if (event.type == SDL_WINDOWEVENT) OnWindowEvent(event);
        FeedInput(event);
    }
}

void Window::OnWindowEvent(const SDL_Event& event) {
    Application& application = Application::Current();
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetSize({event.window.data1, event.window.data2}); break;
        // An empty `followedFrameRate` makes the next `Show` choose the swap interval again for
        // the new display.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: followedFrameRate.reset(); break;
        case SDL_WINDOWEVENT_MINIMIZED: application.SetPaused(true); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: application.SetPaused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: application.SetFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Input is cancelled before `SetFocus` raises the focus hooks.
            Input::CancelAll();
            application.SetFocus(false);
            break;
        default: break;
    }
}

bool Window::IsMinimised() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::Show(const GpuTexture& picture) {
    FollowFrameRateCap();
    Int2 size;
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    picture.CopyToWindow(size.x, size.y);
    SDL_GL_SwapWindow(window);
}

void Window::FollowFrameRateCap() {
    // A display of 59.94 Hz may report 59.
    constexpr int RateSlack = 1;
    const int cap = Time::TargetFrameRate();
    // An empty optional equals no number, so the first call always goes on.
    if (followedFrameRate == cap) return;
    followedFrameRate = cap;

    SDL_DisplayMode display{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &display);
    // A cap of 60 on a display that reports 59 waits for it, as 60 <= 59 + 1; a cap of 144 on 60
    // Hz does not, nor does a cap of 0. An unknown refresh rate stays 0, so a usual cap such as 60
    // does not wait either.
    const bool waitsForDisplay = cap > 0 && cap <= display.refresh_rate + RateSlack;
    // Where the driver can, a late frame is shown at once instead of halving the rate.
    if (!waitsForDisplay || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(waitsForDisplay ? 1 : 0);
}

void Window::SetScreenSleepAllowed(bool isAllowed) {
    (isAllowed ? SDL_EnableScreenSaver : SDL_DisableScreenSaver)();
}

}  // namespace engine
