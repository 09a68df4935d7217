#pragma once

#include "core/config/config_node.h"
#include "engine/scene/object.h"

namespace Levels {

class LevelData;

namespace Rewards {
class IReward;
}

/// One level of the catalogue.
class LevelItem {
public:
    // Qualified, since inside the class `Rewards` names the list.
    using RewardList = std::vector<std::shared_ptr<Levels::Rewards::IReward>>;

    static void Describe(engine::Type<LevelItem>& type);

    /// The player's progress in it, bound to the saved data on first use.
    const std::shared_ptr<LevelData>& Data();
    bool AreRequirementsCompleted() const { return true; }
    std::string ToString();

    const std::string& Id() const { return id; }
    const std::string& Title() const { return title; }
    const std::string& Type() const { return type; }
    const std::string& LevelScenePath() const { return levelScenePath; }
    const std::string& LevelTemplatePath() const { return levelTemplatePath; }
    int StarsToCollect() const { return starsToCollect; }
    const RewardList& Rewards() const { return rewards; }

private:
    /// Also the stem of its saved keys.
    std::string id;
    std::string title;
    /// One of the catalogue's `levelTypes`.
    std::string type;
    /// The name of its environment's scene.
    std::string levelScenePath;
    std::string levelTemplatePath;
    /// How many wins complete it.
    int starsToCollect = 1;
    RewardList rewards;

    std::shared_ptr<LevelData> data;
};

/// The catalogue of levels. A look-up gives the first match, or null.
class LevelsConfig : public Halvenir::Config::SerializedConfigNode {
public:
    using Item = std::shared_ptr<LevelItem>;

    static constexpr const char* ConfigKey = "LevelsConfig";

    static void Describe(engine::Type<LevelsConfig>& type);

    std::string Key() const override { return ConfigKey; }

    int LevelCount() const { return static_cast<int>(levels.size()); }
    Item GetLevel(int levelIndex) const;
    /// Looks among the main levels, and then among the special ones.
    Item GetLevel(std::string_view id) const;
    Item GetLevelSpecial(int index) const;
    Item GetLevelSpecial(std::string_view id) const;
    const std::vector<Item>& GetSpecialLevels() const { return specialLevels; }
    /// The place in the main list, or -1.
    int GetMainIndex(std::string_view id) const;
    /// The place in the main list, else that in the special list, else -1.
    int GetLevelIndex(std::string_view id) const;
    /// Those of the main list.
    std::vector<std::string> GetAllIdentifiers() const;
    /// Both are empty for an index outside the main list.
    std::string GetLevelTemplatePath(int levelIndex) const;
    std::string GetEnvironmentScenePath(int levelIndex) const;

    /// Makes the level current and gives its template. Empty, and nothing changes, when it names none.
    engine::Ref<engine::Object> LoadLevel(std::string_view levelID) const;

    const std::vector<Item>& Levels() const { return levels; }
    const std::vector<std::string>& TutorialLevels() const { return tutorialLevels; }

private:
    std::vector<Item> levels;
    std::vector<std::string> levelTypes;
    std::vector<std::string> tutorialLevels;
    std::vector<Item> specialLevels;
};

}  // namespace Levels

// The configuration carries these two nodes, but the game does not act on them.
namespace HealthSystem {

class SpecialLevelsConfig : public Halvenir::Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "SpecialLevelsConfig";

    static void Describe(engine::Type<SpecialLevelsConfig>& type);

    std::string Key() const override { return ConfigKey; }

private:
    float cooldown = 0;
    std::string chapterWindowKey;
    int specialLevelsKeyCode = 0;
};

class HealthConfig : public Halvenir::Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "HealthConfig";

    static void Describe(engine::Type<HealthConfig>& type);

    std::string Key() const override { return ConfigKey; }

private:
    float timeToRestoreHealthUnit = 0;
    int healthRestoreInterval = 0;
    float minimumHealthOnStartLevel = 0;
    std::string garageWindowKey;
    float restoreHealthValue = 0;
    int repairKeyCode = 0;
};

}  // namespace HealthSystem
