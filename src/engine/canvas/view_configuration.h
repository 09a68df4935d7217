#pragma once

namespace engine {

/// The timeouts and distances by which the taps of a finger are told apart, kept in one place as a phone keeps them.
/// Distances are shares of the screen's shorter side, times are real seconds.
struct ViewConfiguration {
    /// How far a finger may wander before its press becomes a drag, and so no tap.
    static constexpr float TouchSlop = 0.02f;
    /// How near the spot of a tap a second one must come down to be its second half: a fingertip's play.
    static constexpr float DoubleTapSlop = 0.05f;
    /// How soon after a tap lifts a second one on its spot is its second half rather than a press of its own.
    static constexpr double DoubleTapSeconds = 0.3;
    /// How soon after a tap a press may still be meant for what the player saw as it lifted: about the time a player
    /// needs to see that something changed.
    static constexpr double QuickTapSeconds = 0.5;
    /// How long a control that came up or moved since the last tap must have been in sight before a press counts as
    /// meant for it: about the time a player needs to see it and to move the finger there.
    static constexpr double SightSeconds = 0.3;
    /// How long a control that changes what a tap on it does takes no tap: a player who taps one button and then the
    /// next does so within about a second, on what they saw.
    static constexpr double ChangedMeaningSeconds = 1;
};

}  // namespace engine
