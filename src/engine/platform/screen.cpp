#include "engine/platform/screen.h"

namespace engine {

void Screen::SetSize(Int2 newSize) {
    size = glm::max(newSize, Int2(1));
    SetSafeArea({Vec2(), Vec2(size)});
}

void Screen::SetSafeArea(const Rect& area) {
    safeArea = area;
    Changed.Raise();
}

}  // namespace engine
