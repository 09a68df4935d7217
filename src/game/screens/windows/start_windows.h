#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "game/flow/progress/level_presentation.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Levels {
class LevelItem;
}

namespace UI::Windows {

/// A screen that presents the current level and starts its run.
class LevelStartWindow : public Halvenir::UI::StandardWindow {
public:
    static void Describe(engine::Type<LevelStartWindow>& type);

    void OnButtonClick_Start();

protected:
    void Initialize() override;
    void Deinitialize() override;
    void OnWillShow() override;

    /// Shows all but the title. The level is null when the catalogue does not have it.
    virtual void Present(Levels::LevelItem* level) = 0;

private:
    engine::Ref<engine::Button> buttonStart;
    engine::Ref<engine::Text> levelText;
};

/// The start screen with the picture of the level's type.
class StartWindow final : public LevelStartWindow {
public:
    static void Describe(engine::Type<StartWindow>& type);

private:
    void Present(Levels::LevelItem* level) override;

    engine::Ref<engine::Image> titleSprite;
};

/// The start screen of a score level, with its stars and rewards. A newly won star lights up once the screen has shown.
class StartWindowGetScore final : public LevelStartWindow {
public:
    static void Describe(engine::Type<StartWindowGetScore>& type);

private:
    void Initialize() override;
    void OnShown() override;

    void Present(Levels::LevelItem* level) override;
    void ShowStars(Levels::LevelItem& level);

    Levels::Data::CurrencySpriteProvider spriteProvider;
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Color disabledStarColor;
    engine::Color activeStarColor;

    std::vector<engine::Ref<Levels::Rewards::IRewardPresentation>> rewardPresentations;
};

}  // namespace UI::Windows
