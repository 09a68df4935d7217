/*
 * Shows the current lap out of the level's lap limit, and refreshes the text on the manager's
 * new-lap event from level load until unload.
 */
#include "game/flow/level/level_elements.h"

#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_manager.h"

using Managers::LevelManager;

void LapsElement::Describe(engine::Type<LapsElement>& type) {
    type.Method("OnLevelLoad", &LapsElement::OnLevelLoad).Method("OnLevelUnLoad", &LapsElement::OnLevelUnLoad);
    type.Field("holder", &LapsElement::holder).Attribute(engine::Required{});
    type.Field("lapText", &LapsElement::lapText).Attribute(engine::Required{});
}

void LapsElement::OnLevelLoad() {
    LevelManager& level = *LevelManager::Instance;
    // A limit of 3 without winOnEnd first shows "1 / 3". A limit of 1, or NoLapLimit, hides the
    // holder and subscribes to nothing.
    const bool countsLaps = level.Config()->LoopCountMax() >= 2 && !level.Config()->WinOnEnd();
    if (countsLaps) {
        UpdateLap();
        level.OnLevelNewLoop.Add(this, &LapsElement::UpdateLap);
    }
    holder->SetActive(countsLaps);
}

void LapsElement::OnLevelUnLoad() {
    // The manager may be gone by now, hence the check. Remove also runs for levels in which
    // nothing was added.
    if (LevelManager::Instance) LevelManager::Instance->OnLevelNewLoop.Remove(this, &LapsElement::UpdateLap);
}

void LapsElement::UpdateLap() {
    const LevelManager& level = *LevelManager::Instance;
    lapText->SetText(fmt::format("{} / {}", level.LoopCount(), level.FinishOnLoop()));
}

void StartStage::Describe(engine::Type<StartStage>& type) {
    type.Field("name", &StartStage::name);
    type.Field("valueToStart", &StartStage::valueToStart);
    type.Field("percentToStart", &StartStage::percentToStart);
}
