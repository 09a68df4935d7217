#pragma once

/// The reward that an end screen offers, kept in the store from the moment it is known until it is paid, so that a game
/// closed on that screen pays it at the next start, and pays it once.
namespace UnclaimedReward {

/// Keeps the gold on offer, on disk at once. It replaces what an earlier end screen left.
void Offer(float gold);
/// Pays the gold on offer, and forgets it by the same save.
void Pay(float gold);
/// Pays what the last game left on its end screen, unless no gold can be kept now.
void PayLeftOver();

}  // namespace UnclaimedReward
