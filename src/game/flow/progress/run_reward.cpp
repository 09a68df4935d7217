/*
 * Gathers the gold of the last run from the game and level managers, both of which must exist, and
 * computes its total.
 */
#include "game/flow/progress/run_reward.h"

#include "core/core.h"
#include "data/data.h"
#include "engine/math/scalar.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"

using Managers::LevelManager;

namespace {

// Collected and fuel gold are rounded separately, before they are summed.
float WholeGold(float gold) {
    return static_cast<float>(engine::RoundToInt(gold));
}

}  // namespace

RunReward RunReward::OfLastRun() {
    const GameManager& game = *GameManager::Instance;
    const LevelManager& level = *LevelManager::Instance;
    return {.goldMult = game.GeneralAttributes()->GetAttribute(AttributeType::GoldMult)->GetCurrMaxValue(),
            .collectedGold = WholeGold(level.Counter_collected()),
            .fuelGold = WholeGold(level.Counter_GoldFuel()),
            .recordGold = level.CheckIf_WasNewRecord() ? game.Config()->ForNewRecord() : 0};
}

// The multiplier applies to the record bonus too: 1.25 * (10 + 20 + 3) = 41.25, which gives 41.
float RunReward::Total() const {
    return WholeGold(goldMult * (collectedGold + recordGold + fuelGold));
}

// 999 gives 10, 1000 and 5000 give 20, and anything above 5000 gives 25.
int RunReward::GetAmountOfEffect(float gold) {
    return gold < 1000 ? 10 : gold <= 5000 ? 20 : 25;
}

// Without a data service the answer is true.
bool CanKeepGold() {
    const auto data = Core::Data();
    return !data || data->IsDataFormatCorrect(data->DefaultContainerKey());
}
