/*
 * Start screens that present the current level and launch its run. The base class binds the
 * button, sets the title and hands the level to Present, which each screen fills in its own way.
 * The score screen draws its stars twice: before it appears, with newly won ones still dark, and
 * again once it is up, after the level's changes are cleared.
 */
#include "game/screens/windows/start_windows.h"

#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/level_data.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/map/level_popups.h"

namespace UI::Windows {

using Levels::LevelItem;
using Levels::LevelsHelper;

void LevelStartWindow::Describe(engine::Type<LevelStartWindow>& type) {
    type.Base<StandardWindow>();
    type.Field("buttonStart", &LevelStartWindow::buttonStart).Attribute(engine::Required{});
    type.Field("levelText", &LevelStartWindow::levelText).Attribute(engine::Required{});
}

void LevelStartWindow::Initialize() {
    buttonStart->Clicked.Add(this, &LevelStartWindow::OnButtonClick_Start);
}

void LevelStartWindow::Deinitialize() {
    // The button may have been destroyed before the window.
    if (buttonStart) buttonStart->Clicked.RemoveAll(this);
}

void LevelStartWindow::OnWillShow() {
    StandardWindow::OnWillShow();
    // Without a loader the title and the rest stay as they were.
    if (!LevelLoader::Instance) return;
    const auto level = LevelsHelper::Instance().GetLevel();
    levelText->SetText(level ? level->Title() : "");
    // Called even when no level was found, so each Present must cope with null.
    Present(level.get());
}

void LevelStartWindow::OnButtonClick_Start() {
    // The panels and this screen are told to close before the run starts.
    HUDManager::Instance->CloseAllPanels();
    Hide();
    Managers::LevelManager::Instance->StartLevel();
}

void StartWindow::Describe(engine::Type<StartWindow>& type) {
    type.Base<LevelStartWindow>();
    type.Field("titleSprite", &StartWindow::titleSprite);
}

// Ignores the level, since the picture comes from the game's references; a null level thus does no
// harm here.
void StartWindow::Present(LevelItem*) {
    titleSprite->SetSprite(GameManager::Instance->References()->GetCurrLevelTitle());
}

void StartWindowGetScore::Describe(engine::Type<StartWindowGetScore>& type) {
    type.Base<LevelStartWindow>();
    type.Field("spriteProvider", &StartWindowGetScore::spriteProvider);
    type.Field("stars", &StartWindowGetScore::stars);
    type.Field("disabledStarColor", &StartWindowGetScore::disabledStarColor);
    type.Field("activeStarColor", &StartWindowGetScore::activeStarColor);
}

void StartWindowGetScore::Initialize() {
    using namespace Levels::Rewards;
    // The base binds the start button, so leaving this out would make it dead.
    LevelStartWindow::Initialize();
    rewardPresentations = Owner().GetAllInChildren<IRewardPresentation>(engine::Inactive::Include);
    for (const auto& slot : rewardPresentations) {
        // Slots that show a sprite need the provider before Present fills them; the others are
        // left as they are.
        if (const auto spriteSlot = slot.As<ISpriteRewardPresentation>()) spriteSlot->Initialize(spriteProvider);
    }
}

void StartWindowGetScore::OnShown() {
    LevelStartWindow::OnShown();
    const auto level = LevelsHelper::Instance().GetLevel();
    if (!level) return;
    // Clearing must come before the redraw, because ShowStars keeps changed stars dark.
    level->Data()->ClearChanges();
    ShowStars(*level);
}

void StartWindowGetScore::Present(LevelItem* level) {
    // With no level, the stars and rewards keep their former look.
    if (!level) return;
    ShowStars(*level);
    Levels::UI::PresentRewards(*level, rewardPresentations);
}

void StartWindowGetScore::ShowStars(LevelItem& level) {
    const Levels::LevelData& data = *level.Data();
    for (int i = 0; i < std::ssize(stars); ++i) {
        // With two completions, the second of them new, star 0 is lit and star 1 dark at first.
        // Once the changes are cleared, star 1 lights up too.
        const bool isLit = i < data.CompletionCount() && !data.HasCompletionChange(i);
        stars[i]->SetColor(isLit ? activeStarColor : disabledStarColor);
        // Images beyond the number of stars the level offers are hidden: with three images and two
        // stars, the third goes.
        stars[i]->Owner().SetActive(i < level.StarsToCollect());
    }
}

}  // namespace UI::Windows
