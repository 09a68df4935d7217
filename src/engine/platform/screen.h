#pragma once

#include "engine/math/geometry.h"
#include "engine/runtime/event.h"

namespace engine {

/// The surface that the game is shown on, in pixels, with the origin at the bottom left.
class Screen {
public:
    static Int2 Size() { return size; }
    static float Aspect() { return static_cast<float>(size.x) / static_cast<float>(size.y); }
    /// The part that no notch or rounded corner covers.
    static Rect SafeArea() { return safeArea; }

    /// Also makes the whole screen safe.
    static void SetSize(Int2 newSize);
    static void SetSafeArea(const Rect& area);

    static inline Event<> Changed;

private:
    static inline Int2 size{1, 1};
    static inline Rect safeArea;
};

}  // namespace engine
