#pragma once

#include "engine/runtime/event.h"

namespace Halvenir {

/// A counter that is locked while it is above zero. It suspends work on the main thread; it is no thread primitive.
class Semaphore {
public:
    /// Raised on leaving zero, and on coming back to it.
    engine::Event<> Locked;
    engine::Event<> Unlocked;

    int Value() const { return value; }
    bool IsLocked() const { return value != 0; }
    bool IsUnlocked() const { return value == 0; }

    void Raise();

    /// Releasing at zero is reported to Exceptions and changes nothing.
    void Release();

private:
    int value = 0;
};

}  // namespace Halvenir
