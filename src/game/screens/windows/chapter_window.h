#pragma once

#include <vector>

#include "game/screens/map/level_buttons.h"
#include "ui/windows/window_kinds.h"

namespace Levels::UI {

/// The map of the levels. Its roads lead as far as the player has come, each level reached so far opens its popup, and
/// its special button offers the special levels. It is left by its own controls, not by the back key.
class ChapterWindow final : public Halvenir::UI::StandardWindow, public Halvenir::UI::IBackRequestHandler {
public:
    static void Describe(engine::Type<ChapterWindow>& type);

    void ProcessBackRequest() override {}
    const engine::Ref<Levels::UI::LevelButtonSpecial>& LevelButtonSpecial() const { return levelButtonSpecial; }

private:
    void Initialize() override;
    void Deinitialize() override;
    void OnWillShow() override;

    void ShowLevelPopup(const LevelButton& button);
    /// The furthest level of the main list that the player has reached.
    static int ReachedIndex();

    engine::Ref<Levels::UI::LevelButtonSpecial> levelButtonSpecial;
    std::vector<engine::Ref<LevelButton>> levelButtons;
    std::vector<RoadConnection> roads;
};

}  // namespace Levels::UI
