#pragma once

namespace engine {

/// Stops game time for as long as it lives, as when another app covers the game. The time scale is left to the game.
class TimeHold {
public:
    TimeHold() { ++count; }
    TimeHold(const TimeHold&) = delete;
    TimeHold& operator=(const TimeHold&) = delete;
    ~TimeHold() { --count; }

    static bool IsHeld() { return count > 0; }

private:
    static inline int count = 0;
};

}  // namespace engine
