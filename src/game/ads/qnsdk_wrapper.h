#pragma once

#include <string>

enum class EndReason;

/// Turns what happens in a level into analytics events.
class QNSDKWrapper {
public:
    /// Whether the player has reached the level from which interstitials may be shown.
    static bool IsInterstitialsAvailable();

    /// Call it after the start has been counted.
    static void SendStartEvent();
    static void SendEndEvent(EndReason reason);
    static void SendEventUpgrade(const std::string& upgradeName, int currentLvl, int cost, const std::string& currency);
    static void GameOverByRedTrigger();
};
