/*
 * Opens and closes the levels and roads of the map each time it is about to show, and sends a
 * click on a level to the popup. Progress is reduced to one index in the main list, against which
 * both buttons and roads are compared. Clicks are subscribed on initialization under this window
 * and removed by the same key.
 */
#include "game/screens/windows/chapter_window.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/canvas/text/text.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/map/level_buttons.h"
#include "game/screens/map/level_popups.h"
#include "ui/windows/ui_service.h"

namespace Levels::UI {

void ChapterWindow::Describe(engine::Type<ChapterWindow>& type) {
    type.Base<StandardWindow>();
    type.Field("levelButtonSpecial", &ChapterWindow::levelButtonSpecial);
    type.Field("levelButtons", &ChapterWindow::levelButtons);
    type.Field("roads", &ChapterWindow::roads);
}

void ChapterWindow::Initialize() {
    StandardWindow::Initialize();
    for (const auto& button : levelButtons) {
        // The button is captured by value, since the loop's reference would be dead by the time of
        // a click.
        button->Clicked.Add(this, [this, button] { ShowLevelPopup(*button); });
    }
    if (levelButtonSpecial) levelButtonSpecial->BindLevels();
}

void ChapterWindow::Deinitialize() {
    for (const auto& button : levelButtons) {
        if (button) button->Clicked.RemoveAll(this);
    }
    StandardWindow::Deinitialize();
}

int ChapterWindow::ReachedIndex() {
    const LevelsHelper& levels = LevelsHelper::Instance();
    // Takes the higher of the loader's furthest level and the one after the last level won. With
    // five levels, a furthest of 1 and a win at index 2, the result is 3. The last level is left
    // out of the loop, having none after it.
    int reached = LevelLoader::Instance ? LevelLoader::Instance->GetFurthestLevelID() : LevelLoader::FirstLevel;
    // A win leads on to the next level, so a level won once has been passed, whatever was played since.
    const int last = levels.GetMaxLvlCount() - 1;
    for (int index = 0; index < last; ++index) {
        if (levels.CompletionCount(levels.GetLevel(index)->Id()) > 0) reached = std::max(reached, index + 1);
    }
    return reached;
}

void ChapterWindow::OnWillShow() {
    StandardWindow::OnWillShow();
    const LevelsHelper& levels = LevelsHelper::Instance();
    const int reached = ReachedIndex();
    for (const auto& button : levelButtons) {
        const int index = levels.Config().GetMainIndex(button->Id());
        // A negative index fails the first test, so such a button stays closed however far the
        // player has come.
        button->SetInteractable(index >= 0 && index <= reached && levels.IsLevelInteractive(button->Id()));
        if (button->Label()) button->Label()->SetText(fmt::to_string(index));
    }
    for (const RoadConnection& connection : roads) {
        const bool isOpen = levels.Config().GetMainIndex(connection.Destination()) <= reached;
        if (isOpen) {
            connection.GetRoad()->SetOpen();
        } else {
            connection.GetRoad()->SetClosed();
        }
    }
    if (levelButtonSpecial) {
        levelButtonSpecial->FindNewLevelID();
        levelButtonSpecial->UpdatePresentation();
    }
}

void ChapterWindow::ShowLevelPopup(const LevelButton& button) {
    const auto popup = Core::UI()->GetWindow<LevelPopupWindow>();
    if (!popup) return;
    // The target is set before the popup shows. One that is already open is not shown again but
    // refreshed for the new level.
    popup->SetTargetLevelIdentifier(button.Id());
    popup->SetIsSpecial(false);
    popup->AimAt(button.Owner());
    if (popup->IsHidden()) {
        popup->Show();
    } else {
        popup->SetWindow();
    }
}

}  // namespace Levels::UI
