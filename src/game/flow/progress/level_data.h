#pragma once

#include "core/properties/smart_property.h"

namespace Levels {

/// What has changed about a level since the map last showed it, as flags.
enum class UpdateMask : std::int16_t { None = 0, Interactive = 1, Unlocked = 2, FinishLoop = 4, Completed = 8 };

constexpr UpdateMask operator|(UpdateMask a, UpdateMask b) {
    return static_cast<UpdateMask>(static_cast<int>(a) | static_cast<int>(b));
}

/// Whether the mask has any of the flags.
constexpr bool HasFlags(UpdateMask mask, UpdateMask flags) {
    return (static_cast<int>(mask) & static_cast<int>(flags)) != 0;
}

/// The player's saved progress in one level.
class LevelData {
    template <class T>
    using Saved = std::shared_ptr<Halvenir::SmartProperty<T>>;

public:
    explicit LevelData(const std::string& id);

    bool IsInteractive() const { return isInteractive->Value(); }
    bool IsUnlocked() const { return isUnlocked->Value(); }
    void MarkInteractive();
    void MarkUnlocked();

    int StartsCount() const { return startsCount->Value(); }
    void SetStartsCount(int count) { startsCount->SetValue(count); }
    int CompletionCount() const { return finishedCount->Value(); }
    int FailCount() const { return failCount->Value(); }
    /// Whether it has been won as often as it has stars.
    bool IsCompleted() const { return CompletionCount() >= countTarget; }
    /// True until the last star has been won and shown.
    bool ShouldBeFullReward() const;
    void OnLevelComplete();
    void OnLevelUnComplete();

    /// Metres from the spawn.
    int GetDrivenRecord() const { return drivenRecord->Value(); }
    void SetDrivenRecord(int value) { drivenRecord->SetValue(value); }

    UpdateMask Mask() const { return static_cast<UpdateMask>(updateMask->Value()); }
    void SetMask(UpdateMask mask) { updateMask->SetValue(static_cast<int>(mask)); }
    /// Whether this star, counted from 0, was won since the changes were last cleared.
    bool HasCompletionChange(int completion) const;
    void ClearChanges();

    std::string ToString() const;

    /// Whether the doubled reward has been paid.
    bool IsRewardTaken() const { return rewardTaken->Value(); }
    void MarkRewardTaken() { rewardTaken->SetValue(true); }

private:
    Saved<bool> rewardTaken;
    Saved<bool> isInteractive;
    Saved<bool> isUnlocked;
    Saved<int> startsCount;
    Saved<int> drivenRecord;
    Saved<int> finishedCount;
    Saved<int> failCount;
    Saved<int> updateMask;
    Saved<std::vector<int>> completionHistory;
    int countTarget = 1;
};

}  // namespace Levels
