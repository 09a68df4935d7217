/*
 * Answers questions about levels by joining the catalogue with the progress record of each level.
 * Nearly all calls take the same path: an identifier finds a level, the level gives its record,
 * and a missing level ends in null, 0, false or no action. The one shared instance holds the
 * catalogue and the current level's identifier, and it is filled anew when the data service it was
 * bound to is gone.
 */
#include "game/flow/progress/levels_helper.h"

#include "core/config/config.h"
#include "core/core.h"
#include "data/data.h"
#include "game/flow/progress/level_presentation.h"
#include "store/saturating.h"
#include "store/store.h"

namespace Levels {

LevelsHelper& LevelsHelper::Instance() {
    static LevelsHelper instance;
    // The records belong to one data service; what they write after a restart of the framework would not be saved.
    static engine::Ref<Halvenir::Data::IDataService> boundTo;
    if (!boundTo) {
        // Nor is the level at hand in an earlier framework's life this one's.
        instance = LevelsHelper();
        // The helper is refilled in place, so references to it stay valid across a restart, while
        // the current level's identifier is empty again.
        instance.config = Core::Config()->GetDeserializedPropertyTree<LevelsConfig>(LevelsConfig::ConfigKey);
        // Bound last: if reading the catalogue throws, the next call tries again. The data service
        // must exist by now, because with a null one every call would start over and lose the
        // current level.
        boundTo = Core::Data().get();
    }
    return instance;
}

// The first match counts and amounts are not summed: a bonus, then 100 and 50 in the default
// currency, gives 100. Null rewards and other kinds fail the cast and are passed over.
float LevelsHelper::GetDefaultRewardAmount() const {
    const Item level = GetLevel();
    if (!level) return 0;
    for (const auto& reward : level->Rewards()) {
        const auto* money = dynamic_cast<const Rewards::CurrencyReward*>(reward.get());
        if (money && money->Id() == Core::Store()->DefaultCurrency()->CurrencyID())
            return static_cast<float>(money->Amount());
    }
    return 0;
}

std::shared_ptr<LevelData> LevelsHelper::GetLevelData(std::string_view id) const {
    const Item level = GetLevel(id);
    return level ? level->Data() : nullptr;
}

void LevelsHelper::IncrementStartCount() const {
    if (const auto data = GetLevelData()) data->SetStartsCount(MurelStore::SaturatingAdd(data->StartsCount(), 1));
}

// Turns false once IncrementStartCount has run for the level, so ask before counting the start.
// Without a current level it is false as well.
bool LevelsHelper::IsFirstStart() const {
    const auto data = GetLevelData();
    return data && data->StartsCount() == 0;
}

void LevelsHelper::LevelCompleted() const {
    if (const auto data = GetLevelData()) data->OnLevelComplete();
}

void LevelsHelper::LevelUnCompleted() const {
    if (const auto data = GetLevelData()) data->OnLevelUnComplete();
}

// A result of 0 means either no wins or an unknown level.
int LevelsHelper::CompletionCount(std::string_view id) const {
    const auto data = GetLevelData(id);
    return data ? data->CompletionCount() : 0;
}

bool LevelsHelper::IsLevelCompleted(std::string_view id) const {
    const auto data = GetLevelData(id);
    return data && data->IsCompleted();
}

bool LevelsHelper::IsLevelUnlocked(std::string_view id) const {
    const auto data = GetLevelData(id);
    return data && data->IsUnlocked();
}

bool LevelsHelper::IsLevelInteractive(std::string_view id) const {
    const auto data = GetLevelData(id);
    return data && data->IsInteractive();
}

UpdateMask LevelsHelper::ChangeMask(std::string_view id) const {
    const auto data = GetLevelData(id);
    return data ? data->Mask() : UpdateMask::None;
}

void LevelsHelper::ClearChanges(std::string_view id) const {
    if (const auto data = GetLevelData(id)) data->ClearChanges();
}

// An empty tutorial list counts as completed, while an identifier that the catalogue lacks makes
// the result false.
bool LevelsHelper::AreTutorialLevelsCompleted() const {
    return std::ranges::all_of(config->TutorialLevels(),
                               [this](const std::string& id) { return IsLevelCompleted(id); });
}

// Adds losses and wins: levels with 2 and 3, and with 1 and 0, give 6. Plain int addition would be
// undefined past the maximum, hence the saturating sums. Asking for the counts also creates any
// record that a level does not have yet.
int LevelsHelper::GetTotalCountRaces() const {
    int races = 0;
    for (const Item& level : config->Levels()) {
        if (!level) continue;
        races = MurelStore::SaturatingAdd(races, level->Data()->FailCount());
        races = MurelStore::SaturatingAdd(races, level->Data()->CompletionCount());
    }
    return races;
}

}  // namespace Levels
