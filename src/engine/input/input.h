#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/runtime/system.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// A finger on the screen, or the mouse while its button is down.
struct Touch {
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Pixels from the screen's bottom left corner.
    Vec2 position{};
    /// The pixels moved since the frame before.
    Vec2 delta{};

    bool IsLifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

/// The keys that the game knows. `Escape` is also a phone's back key.
enum class Key {
    Escape,
    Space,
    Enter,
    Backspace,
    Delete,
    Home,
    End,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    Q,
    RightControl,
    Digit0,
    Digit9 = Digit0 + 9,
    Count
};

constexpr Key DigitKey(int digit) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + digit);
}

/// Touches, keys and typed text. The window, a test or a scripted player feeds them in at any time; they can be read
/// from the next frame on, and hold still throughout a frame.
class Input {
public:
    /// The finger that stands for the mouse.
    static constexpr int MouseFinger = -1;

    /// This frame's touches, the oldest first. Each is seen to begin and to lift, in separate frames, however quick.
    static std::span<const Touch> Touches();
    /// The oldest touch, or null.
    static const Touch* FirstTouch();

    static bool IsHeld(Key key);
    static bool WasPressed(Key key);
    static bool WasReleased(Key key);
    /// Whether the key was pressed in this frame or repeated itself while held.
    static bool WasTyped(Key key);
    /// This frame's typed characters, in UTF-8.
    static const std::string& TypedText();

    static void PressTouch(Vec2 position, int finger = 0);
    /// Does nothing for a finger that is not down, so every motion of the mouse may be passed on.
    static void MoveTouch(Vec2 position, int finger = 0);
    static void ReleaseTouch(int finger = 0);
    /// Pressing a key that is held repeats it.
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void TypeText(std::string_view text);
    /// Cancels every touch and releases every key, for when the window loses the focus.
    static void CancelAll();
};

/// Makes what was fed into `Input` readable, once a frame. It follows the window's system, which does the feeding.
class InputSystem final : public System {
public:
    ~InputSystem() override;
    void BeginFrame() override;
};

}  // namespace engine
