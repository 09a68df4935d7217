/*
 * Binds the catalogue of levels to its content fields and answers look-ups in it by index or
 * identifier. The look-ups rest on two helpers: one turns an identifier into an index or -1, the
 * other turns an index into a level or null, so a failed search passes through as null. Loading a
 * level also records it as the current one in LevelsHelper, and a level's progress record is made
 * when it is first asked for.
 */
#include "game/flow/progress/levels_config.h"

#include <fmt/format.h>

#include "core/config/config_check.h"
#include "engine/content/assets.h"
#include "engine/content/content_node.h"
#include "game/flow/progress/catalogue_check.h"
#include "game/flow/progress/level_presentation.h"
#include "game/flow/progress/levels_helper.h"

namespace Levels {

namespace {

using Items = std::vector<LevelsConfig::Item>;

// Empty rows are skipped but still counted, so the result is a valid index into the same list: in
// {null, "a"}, "a" is at 1. The first of two equal identifiers wins.
int IndexIn(const Items& items, std::string_view id) {
    const auto found = std::ranges::find_if(items, [id](const auto& item) { return item && item->Id() == id; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Accepts the -1 of IndexIn and gives null for it. A row inside the range can be null too, so
// callers check the result in either case.
LevelsConfig::Item At(const Items& items, int index) {
    return index >= 0 && index < std::ssize(items) ? items[index] : nullptr;
}

}  // namespace

// `data` is left out on purpose of the described fields, since it is not content but is built from
// `id` at run time.
void LevelItem::Describe(engine::Type<LevelItem>& type) {
    type.Field("id", &LevelItem::id).Attribute(engine::Required{});
    type.Field("title", &LevelItem::title);
    type.Field("type", &LevelItem::type).Attribute(engine::Required{});
    type.Field("levelScenePath", &LevelItem::levelScenePath);
    type.Field("levelTemplatePath", &LevelItem::levelTemplatePath).Attribute(engine::Required{});
    type.Field("starsToCollect", &LevelItem::starsToCollect);
    type.Field("rewards", &LevelItem::rewards);
}

// Needs `id` to be filled in, as the record is made from it. Later calls give the same record, so
// all who ask this item share one state.
const std::shared_ptr<LevelData>& LevelItem::Data() {
    if (!data) data = std::make_shared<LevelData>(id);
    return data;
}

// Creates the progress record if there is none yet, so even logging a level binds it.
std::string LevelItem::ToString() {
    return fmt::format("'{}'\tdata: {}", id, Data()->ToString());
}

void LevelsConfig::Describe(engine::Type<LevelsConfig>& type) {
    type.Base<SerializedConfigNode>().Attribute(Halvenir::Config::PackagedCheck{&CheckCatalogue});
    type.Field("levels", &LevelsConfig::levels);
    type.Field("levelTypes", &LevelsConfig::levelTypes);
    type.Field("tutorialLevels", &LevelsConfig::tutorialLevels);
    type.Field("specialLevels", &LevelsConfig::specialLevels);
}

LevelsConfig::Item LevelsConfig::GetLevel(int levelIndex) const {
    return At(levels, levelIndex);
}

// A main level hides a special one with the same identifier. When the main list has no match, the
// index is -1, the first look-up gives null and the special list is searched.
LevelsConfig::Item LevelsConfig::GetLevel(std::string_view id) const {
    const Item level = GetLevel(GetMainIndex(id));
    return level ? level : GetLevelSpecial(id);
}

LevelsConfig::Item LevelsConfig::GetLevelSpecial(int index) const {
    return At(specialLevels, index);
}

LevelsConfig::Item LevelsConfig::GetLevelSpecial(std::string_view id) const {
    return GetLevelSpecial(IndexIn(specialLevels, id));
}

int LevelsConfig::GetMainIndex(std::string_view id) const {
    return IndexIn(levels, id);
}

// The result does not tell which list it belongs to: 0 can be the first main level or the first
// special one. For an index to pass to GetLevel, use GetMainIndex.
int LevelsConfig::GetLevelIndex(std::string_view id) const {
    const int index = GetMainIndex(id);
    return index >= 0 ? index : IndexIn(specialLevels, id);
}

// Empty rows are dropped, so places here can differ from GetMainIndex: {null, "a"} gives "a" at 0,
// while its main index is 1.
std::vector<std::string> LevelsConfig::GetAllIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const Item& level : levels) {
        if (level) identifiers.push_back(level->Id());
    }
    return identifiers;
}

std::string LevelsConfig::GetLevelTemplatePath(int levelIndex) const {
    const Item level = GetLevel(levelIndex);
    return level ? level->LevelTemplatePath() : "";
}

std::string LevelsConfig::GetEnvironmentScenePath(int levelIndex) const {
    const Item level = GetLevel(levelIndex);
    return level ? level->LevelScenePath() : "";
}

// Both early exits come before the current level is set, so a failed look-up leaves it alone. It
// is set before the template loads, so code that asks LevelsHelper during the load already gets
// the new level.
engine::Ref<engine::Object> LevelsConfig::LoadLevel(std::string_view levelID) const {
    const Item level = GetLevel(levelID);
    if (!level || level->LevelTemplatePath().empty()) return nullptr;
    LevelsHelper::Instance().SetCurrentLevelId(level->Id());
    return engine::Assets::LoadTemplate(level->LevelTemplatePath());
}

}  // namespace Levels

namespace HealthSystem {

void SpecialLevelsConfig::Describe(engine::Type<SpecialLevelsConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("cooldown", &SpecialLevelsConfig::cooldown);
    type.Field("chapterWindowKey", &SpecialLevelsConfig::chapterWindowKey);
    type.Field("specialLevelsKeyCode", &SpecialLevelsConfig::specialLevelsKeyCode);
}

void HealthConfig::Describe(engine::Type<HealthConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("timeToRestoreHealthUnit", &HealthConfig::timeToRestoreHealthUnit);
    type.Field("healthRestoreInterval", &HealthConfig::healthRestoreInterval);
    type.Field("minimumHealthOnStartLevel", &HealthConfig::minimumHealthOnStartLevel);
    type.Field("garageWindowKey", &HealthConfig::garageWindowKey);
    type.Field("restoreHealthValue", &HealthConfig::restoreHealthValue);
    type.Field("repairKeyCode", &HealthConfig::repairKeyCode);
}

}  // namespace HealthSystem
