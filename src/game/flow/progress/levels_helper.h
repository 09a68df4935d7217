#pragma once

#include "game/flow/progress/level_data.h"
#include "game/flow/progress/levels_config.h"

namespace Levels {

/// The game's one door to the catalogue and to the progress in each level. A call without an identifier is about the
/// current level. For a level that the catalogue lacks, a call gives null, 0 or false, or does nothing.
class LevelsHelper {
public:
    using Item = LevelsConfig::Item;

    /// Made on first use, and again after a restart of the framework.
    static LevelsHelper& Instance();

    const LevelsConfig& Config() const { return *config; }
    const std::string& CurrentLevelId() const { return currentLevelId; }
    void SetCurrentLevelId(std::string id) { currentLevelId = std::move(id); }

    Item GetLevel() const { return GetLevel(currentLevelId); }
    Item GetLevel(std::string_view id) const { return config->GetLevel(id); }
    Item GetLevel(int index) const { return config->GetLevel(index); }
    Item GetLevelSpecial(std::string_view id) const { return config->GetLevelSpecial(id); }
    Item GetLevelSpecial(int index) const { return config->GetLevelSpecial(index); }
    const std::vector<Item>& GetSpecialLevels() const { return config->GetSpecialLevels(); }
    /// -1 for a special level.
    int GetCurrentIndex() const { return config->GetMainIndex(currentLevelId); }
    int GetMaxLvlCount() const { return config->LevelCount(); }
    /// The current level's first reward in the store's default currency.
    float GetDefaultRewardAmount() const;

    std::shared_ptr<LevelData> GetLevelData() const { return GetLevelData(currentLevelId); }
    std::shared_ptr<LevelData> GetLevelData(std::string_view id) const;
    void IncrementStartCount() const;
    bool IsFirstStart() const;
    void LevelCompleted() const;
    void LevelUnCompleted() const;
    int CompletionCount() const { return CompletionCount(currentLevelId); }
    int CompletionCount(std::string_view id) const;
    bool IsLevelCompleted(std::string_view id) const;
    bool IsLevelUnlocked(std::string_view id) const;
    bool IsLevelInteractive(std::string_view id) const;
    UpdateMask ChangeMask(std::string_view id) const;
    void ClearChanges(std::string_view id) const;
    bool AreTutorialLevelsCompleted() const;
    /// The runs that were won or lost in the main levels.
    int GetTotalCountRaces() const;

private:
    std::shared_ptr<LevelsConfig> config;
    std::string currentLevelId;
};

}  // namespace Levels
