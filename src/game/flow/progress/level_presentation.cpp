/*
 * Turns the player's progress into what the level screens show: a sprite for a level's state, and
 * a title, a count and a style for a requirement. The two presentable requirements hold a level's
 * identifier and ask LevelsHelper for the progress at each call. Both then go through one shared
 * routine, which pushes the result into the widget passed in.
 */
#include "game/flow/progress/level_presentation.h"

#include "game/flow/progress/levels_helper.h"

namespace Levels::Data {

void Style::Describe(engine::Type<Style>& type) {
    type.Field("background", &Style::background);
    type.Field("label", &Style::label);
}

void LevelTypeSpriteProvider::Describe(engine::Type<LevelTypeSpriteProvider>& type) {
    type.Base<ISpriteProvider>();
}

// Takes a level's identifier, while the rows are keyed by level type, so the level's type is what
// the base table is asked for. An interactive level whose type has no row gives null, not the
// locked look.
SpritePointer LevelTypeSpriteProvider::GetData(std::string_view id) const {
    if (Items().empty()) return nullptr;
    const LevelsHelper& levels = LevelsHelper::Instance();
    // IsLevelInteractive is false for an unknown level, so GetLevel is dereferenced just for one
    // that exists.
    return levels.IsLevelInteractive(id) ? ISpriteProvider::GetData(levels.GetLevel(id)->Type())
                                         : Items().front().value;
}

SpritePointer LevelTypeSpriteProvider::GetData(std::string_view id, UpdateMask mask) const {
    return HasFlags(mask, UpdateMask::Interactive) && !Items().empty() ? Items().front().value : GetData(id);
}

}  // namespace Levels::Data

namespace Levels::Rewards {

void IReward::Describe(engine::Type<IReward>& type) {
    type.Interface();
}

void BonusReward::Describe(engine::Type<BonusReward>& type) {
    type.Base<IReward>();
    type.Field("id", &BonusReward::id);
}

void CurrencyReward::Describe(engine::Type<CurrencyReward>& type) {
    type.Base<IReward>();
    type.Field("id", &CurrencyReward::id);
    type.Field("amount", &CurrencyReward::amount);
}

}  // namespace Levels::Rewards

namespace Levels::Requirements {

namespace {

// The count is not capped: 5 wins of 3 asked show as "5/3" and as met. An unknown level gets an
// empty title but still a count. Without a level, a provider or a row for the level's type,
// ApplyStyle is not called.
void Present(IRequirementPresentation& presentation, const Data::StyleProvider* styles, const std::string& levelId,
             int reached, int asked) {
    const auto level = LevelsHelper::Instance().GetLevel(levelId);
    presentation.SetTitle(level ? level->Title() : "");
    presentation.SetRequirement(fmt::format("{}/{}", reached, asked), reached >= asked);
    if (!level || !styles) return;
    if (const auto style = styles->GetData(level->Type())) presentation.ApplyStyle(*style);
}

}  // namespace

void IRequirement::Describe(engine::Type<IRequirement>& type) {
    type.Interface();
}

void LevelPassRequirement::Describe(engine::Type<LevelPassRequirement>& type) {
    type.Base<IRequirement>();
    type.Field("id", &LevelPassRequirement::id);
    type.Field("count", &LevelPassRequirement::count);
}

// An unknown level counts as 0 wins, so it fails a count of 1 but meets the default count of 0.
bool LevelPassRequirement::IsConditionMeet() const {
    return LevelsHelper::Instance().CompletionCount(id) >= count;
}

void LevelPassRequirement::UpdatePresentation(IRequirementPresentation& presentation,
                                              const Data::StyleProvider* styleProvider) const {
    Present(presentation, styleProvider, id, LevelsHelper::Instance().CompletionCount(id), count);
}

void LevelSuccessRequirement::Describe(engine::Type<LevelSuccessRequirement>& type) {
    type.Base<IRequirement>();
    type.Field("id", &LevelSuccessRequirement::id);
    type.Field("spriteIndex", &LevelSuccessRequirement::spriteIndex);
}

bool LevelSuccessRequirement::IsConditionMeet() const {
    return LevelsHelper::Instance().IsLevelCompleted(id);
}

// Shows a yes-or-no condition as "0/1" or "1/1", so the flag that Present derives agrees with
// IsConditionMeet.
void LevelSuccessRequirement::UpdatePresentation(IRequirementPresentation& presentation,
                                                 const Data::StyleProvider* styleProvider) const {
    Present(presentation, styleProvider, id, IsConditionMeet() ? 1 : 0, 1);
}

void VehicleRequirement::Describe(engine::Type<VehicleRequirement>& type) {
    type.Base<IRequirement>();
    type.Field("vehicleId", &VehicleRequirement::vehicleId);
}

void VehicleRequirement::UpdatePresentation(IRequirementPresentation&, const Data::StyleProvider*) const {
    throw std::logic_error("A vehicle requirement cannot be presented.");
}

}  // namespace Levels::Requirements
