#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "game/flow/progress/level_presentation.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Button;
class Image;
class Rectangle;
class Text;
}  // namespace engine

namespace Levels {
class LevelItem;
}

namespace Levels::UI {

class ChapterWindow;

/// Fills one presentation for each reward of the level, in order, and hides the rest of them.
void PresentRewards(const LevelItem& level,
                    const std::vector<engine::Ref<Rewards::IRewardPresentation>>& presentations);

/// What the two popups of the map share: a level's title in the colours of its type, a line on the type, its rewards
/// and a play button, hung below the point that opened it and kept inside an area.
class LevelPopupBase : public Halvenir::UI::FreeWindow {
public:
    static void Describe(engine::Type<LevelPopupBase>& type);

    void SetTargetLevelIdentifier(std::string value) { targetLevelIdentifier = std::move(value); }
    const std::string& TargetLevelIdentifier() const { return targetLevelIdentifier; }
    bool IsSpecial() const { return isSpecial; }
    void SetIsSpecial(bool value) { isSpecial = value; }
    /// The anchored position of the control that opened it.
    void SetTargetPosition(engine::Vec2 value) { targetPosition = value; }
    /// How much further below the target the panel hangs.
    void SetOffsetYPosition(float value) { offsetYPosition = value; }
    /// Takes the centre of a control on another canvas object as the target, and half its height as the offset.
    void AimAt(const engine::Object& opener);
    void HideRequirements();
    /// Rewards beyond the last presentation are not shown.
    void ShowRewards(const LevelItem& level);
    void MoveToTargetPosition();
    /// The action of the play button.
    virtual void Play() = 0;
    const Data::CurrencySpriteProvider& GetSpriteProvider() const { return spriteProvider; }
    const Data::BonusSpriteProvider& GetSpriteProviderBonus() const { return spriteProviderBonus; }
    /// Runs once, after the next press of play.
    void AddOnPressPlay(std::function<void()> handler) { OnPressPlay.push_back(std::move(handler)); }
    /// Takes the place of the play and replay texts until the popup is reset.
    void OverridePlayLabel(std::string text) { customPlayLabel_text = std::move(text); }

protected:
    void Initialize() override;
    void Deinitialize() override;
    void OnEnable() override;
    /// Colours the title, and gives the description of the level's type, passed through a formatter on its label.
    std::string PresentTitle(const LevelItem& level);
    void MoveWhenLaidOut();
    static void SetActive(engine::Object* object, bool state);
    void RunOnPressPlay();
    /// Whether the level shown is a special one, whatever `isSpecial` says: a hidden popup keeps its target.
    bool ShowsSpecialLevel() const;
    /// Loads the level shown, in the way of its kind.
    void LoadTarget() const;

    std::vector<std::function<void()>> OnPressPlay;
    std::string customPlayLabel_text;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> titleBackground;
    engine::Ref<engine::Rectangle> panelTransform;
    engine::Ref<engine::Rectangle> validPanelRect;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Object> conditions;
    engine::Ref<engine::Object> rewardsPanel;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Text> playLabel;
    std::string playText;
    std::string repeatText;
    engine::Ref<engine::Button> playInactiveButton;
    Data::CurrencySpriteProvider spriteProvider;
    Data::BonusSpriteProvider spriteProviderBonus;
    Data::LevelTypeDescriptor levelTypeDescriptor;
    Data::LevelStyleProvider styleProvider;
    std::vector<engine::Ref<Requirements::IRequirementPresentation>> requirementPresentation;
    std::vector<engine::Ref<Rewards::IRewardPresentation>> rewardPresentations;

    std::string targetLevelIdentifier;
    bool isSpecial = false;
    engine::Vec2 targetPosition{};
    float offsetYPosition = 0;

private:
    engine::RoutineHandle placement;
    /// Filled before it was shown, it is placed once it is there.
    bool isPlacementPending = false;
};

/// The popup of a level on the map. For the locked special level it offers the unlock video instead of the start.
class LevelPopupWindow final : public LevelPopupBase {
public:
    static void Describe(engine::Type<LevelPopupWindow>& type);

    /// Fills it for the target. An unknown level leaves it as it was.
    void SetWindow();
    void Reset();
    /// Unlocks the locked special level, or else loads the level and hides the popups.
    void Play() override;
    void UpdateTimer(float seconds);
    /// Off while the unlock video is out, so that no second one is asked for before the first has its outcome.
    void SetPlayInteractable(bool value);
    /// Runs once, when the popup is about to hide.
    void AddOnHide(std::function<void()> handler) { OnHide.push_back(std::move(handler)); }
    /// Shows the video icon and the timer of a locked special level. Play waits for the video unless it is ready.
    void PresentLock(bool isLocked, bool isVideoReady) {
        showVideoIcon = showTimer = isLocked;
        if (isLocked) blockByVideo = !isVideoReady;
    }

private:
    void OnWillShow() override;
    void OnWillHide() override;
    void OnHidden() override;

    std::vector<std::function<void()>> OnHide;
    bool showVideoIcon = false;
    bool blockByVideo = false;
    bool showTimer = false;
    engine::Ref<engine::Object> videoIcon;
    engine::Ref<engine::Object> timerPanel;
    engine::Ref<engine::Text> timerText;
};

/// A popup that tells of a level, or announces a special mission.
class InfoPopupWindow final : public LevelPopupBase {
public:
    enum class InfoType : std::int32_t { None = 0, SpecialMissionAvailable = 1 };

    static void Describe(engine::Type<InfoPopupWindow>& type);

    void SetWindow();
    /// Throws for a type outside the enumeration.
    void SetWindow(InfoType infoType);
    void Reset();
    void Play() override;

private:
    void Initialize() override;
    void OnWillShow() override;
    void OnWillHide() override;

    std::string Text_SpecialMissionAvailable;
    std::string text;
    InfoType currentInfoType = InfoType::None;
    engine::Ref<ChapterWindow> chapterWindow;
};

/// One reward of a level: an icon and a line.
class RewardItem final : public engine::Component, public Rewards::ISpriteRewardPresentation {
public:
    static void Describe(engine::Type<RewardItem>& type);

    void Initialize(const Data::ISpriteProvider& provider, const Data::ISpriteProvider* provider2 = nullptr) override;
    void Show() override;
    void Hide() override;
    void SetReward(const std::string& type) override;
    void SetReward(const std::string& type, int amount) override;

private:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> textMesh;
    const Data::ISpriteProvider* currencySprites = nullptr;
    const Data::ISpriteProvider* bonusSprites = nullptr;
};

/// One condition of a level, green once it is met.
class LevelRequirementPresentation final : public engine::Component, public Requirements::IRequirementPresentation {
public:
    static void Describe(engine::Type<LevelRequirementPresentation>& type);

    void Show() override;
    void Hide() override;
    void SetTitle(const std::string& text) override;
    void SetRequirement(const std::string& requirement, bool isCompleted) override;
    void ApplyStyle(const Data::Style& style) override;

private:
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> condition;
    bool appendSpriteText = false;
};

}  // namespace Levels::UI

namespace UI {

/// The icon of the current level's type.
class LevelTypePresenter final : public engine::Component {
public:
    static void Describe(engine::Type<LevelTypePresenter>& type);

    void UpdateSprite(const Levels::Data::ISpriteProvider& provider);

private:
    bool setNativeSize = false;
    engine::Ref<engine::Image> cachedImage;
};

}  // namespace UI
