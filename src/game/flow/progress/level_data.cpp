/*
 * Keeps one level's saved progress in properties whose keys start with the level's id. Unlocking
 * and winning change the counters and also add flags to a mask, which tells what has yet to be
 * shown. `ClearChanges` empties the mask and the history of stars, and this also ends the full
 * reward for the last star.
 */
#include "game/flow/progress/level_data.h"

#include "data/data.h"
#include "game/flow/progress/levels_helper.h"
#include "store/saturating.h"

namespace Levels {

namespace {

std::string Colored(bool value) {
    return value ? "<color=green>True</color>" : "<color=red>False</color>";
}

}  // namespace

LevelData::LevelData(const std::string& id) {
    const auto level = LevelsHelper::Instance().GetLevel(id);
    // An id that the helper does not know keeps the target of 1 and is locked by default.
    if (level) countTarget = level->StarsToCollect();

    const auto data = Core::Data();
    isUnlocked = data->GetProperty<bool>(id + "_isUnlocked", level != nullptr);
    // Uses the unlocked state as its default, so `isUnlocked` has to be loaded first.
    isInteractive = data->GetProperty<bool>(id + "_isInteractive", IsUnlocked());
    rewardTaken = data->GetProperty<bool>(id + "_rewardTaken");
    startsCount = data->GetProperty<int>(id + "_startsCount");
    drivenRecord = data->GetProperty<int>(id + "_drivenRecord");
    finishedCount = data->GetProperty<int>(id + "_finishedCount");
    failCount = data->GetProperty<int>(id + "_failCount");
    updateMask = data->GetProperty<int>(id + "_updateMask");
    completionHistory = data->GetProperty<std::vector<int>>(id + "_completionHistory");
}

void LevelData::MarkInteractive() {
    if (IsInteractive()) return;
    isInteractive->SetValue(true);
    SetMask(Mask() | UpdateMask::Interactive);
}

void LevelData::MarkUnlocked() {
    if (IsUnlocked()) return;
    isUnlocked->SetValue(true);
    isInteractive->SetValue(true);
    // Only the unlocking is flagged, although the level may have become interactive in the same
    // step.
    SetMask(Mask() | UpdateMask::Unlocked);
}

bool LevelData::ShouldBeFullReward() const {
    // With three stars, counts 0 to 2 give the full reward. Count 3 still does while `FinishLoop`
    // is set, and count 4 does not, even with the flag.
    return !IsCompleted() || (CompletionCount() == countTarget && HasFlags(Mask(), UpdateMask::FinishLoop));
}

void LevelData::OnLevelComplete() {
    // Read before the count rises, so that `Completed` is flagged only by the win that reaches the
    // target. With three stars that is the step from 2 to 3, which records star 2 in the history.
    const bool wasCompleted = IsCompleted();
    // The change of the count saves the history with it.
    completionHistory->MutableValue().push_back(CompletionCount());
    finishedCount->SetValue(MurelStore::SaturatingAdd(CompletionCount(), 1));
    const bool isLastStar = IsCompleted() && !wasCompleted;
    SetMask(Mask() | UpdateMask::FinishLoop | (isLastStar ? UpdateMask::Completed : UpdateMask::None));
}

void LevelData::OnLevelUnComplete() {
    failCount->SetValue(MurelStore::SaturatingAdd(FailCount(), 1));
}

bool LevelData::HasCompletionChange(int completion) const {
    return std::ranges::count(completionHistory->Value(), completion) > 0;
}

void LevelData::ClearChanges() {
    if (!completionHistory->Value().empty()) completionHistory->SetValue({});
    SetMask(UpdateMask::None);
}

std::string LevelData::ToString() const {
    return fmt::format("Completed: {}\tUnlocked: {}\tInteractive: {}\tFinishCount: <color=yellow>{}</color>",
                       Colored(IsCompleted()), Colored(IsUnlocked()), Colored(IsInteractive()), CompletionCount());
}

}  // namespace Levels
