/*
 * Fills, places and plays from the two popups of the level map, and draws the small widgets inside
 * them. When a popup is about to show, it settles on a target level and runs SetWindow, which sets
 * texts, buttons and rewards and then asks for placement. Placement waits a frame, or until the
 * popup is enabled, because it measures the panel. A press of play reaches the virtual Play, which
 * loads the target and runs the queued handlers, unless a locked special level sends the player to
 * the unlock video instead. Target, label override and handler queue live in the shared base.
 */
#include "game/screens/map/level_popups.h"

#include <stdexcept>

#include "engine/async/waits.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rectangle.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/map/level_buttons.h"
#include "game/screens/widgets/number_text.h"
#include "game/screens/windows/chapter_window.h"
#include "ui/windows/ui_service.h"

namespace Levels::UI {
namespace {

/// Runs the handlers of a list that is emptied first, so that a handler may fill it again.
void RunOnce(std::vector<std::function<void()>>& handlers) {
    // The loop keeps the taken list alive until its end, so a handler added meanwhile lands in the
    // emptied member and waits for the next run.
    for (const auto& handler : std::exchange(handlers, {})) handler();
}

}  // namespace

void PresentRewards(const LevelItem& level,
                    const std::vector<engine::Ref<Rewards::IRewardPresentation>>& presentations) {
    for (std::size_t i = 0; i < presentations.size(); ++i) {
        // With three presentations and two rewards, slots 0 and 1 are filled and slot 2 is hidden.
        // The loop counts presentations, so a third reward facing two slots is never reached.
        if (i < level.Rewards().size()) {
            level.Rewards()[i]->UpdatePresentation(*presentations[i]);
            presentations[i]->Show();
        } else {
            presentations[i]->Hide();
        }
    }
}

// The lists of requirement and reward presentations are absent here because Initialize collects
// them from the children.
void LevelPopupBase::Describe(engine::Type<LevelPopupBase>& type) {
    type.Base<FreeWindow>();
    type.Field("title", &LevelPopupBase::title).Attribute(engine::Required{});
    type.Field("titleBackground", &LevelPopupBase::titleBackground);
    type.Field("panelTransform", &LevelPopupBase::panelTransform);
    type.Field("validPanelRect", &LevelPopupBase::validPanelRect);
    type.Field("levelText", &LevelPopupBase::levelText).Attribute(engine::Required{});
    type.Field("conditions", &LevelPopupBase::conditions);
    type.Field("rewardsPanel", &LevelPopupBase::rewardsPanel);
    type.Field("playButton", &LevelPopupBase::playButton).Attribute(engine::Required{});
    type.Field("playLabel", &LevelPopupBase::playLabel).Attribute(engine::Required{});
    type.Field("playText", &LevelPopupBase::playText);
    type.Field("repeatText", &LevelPopupBase::repeatText);
    type.Field("playInactiveButton", &LevelPopupBase::playInactiveButton);
    type.Field("spriteProvider", &LevelPopupBase::spriteProvider);
    type.Field("spriteProviderBonus", &LevelPopupBase::spriteProviderBonus);
    type.Field("levelTypeDescriptor", &LevelPopupBase::levelTypeDescriptor);
    type.Field("styleProvider", &LevelPopupBase::styleProvider);
    type.Method("Play", &LevelPopupBase::Play);
}

void LevelPopupBase::Initialize() {
    FreeWindow::Initialize();
    using engine::Inactive;
    // Hide switches these objects off, so the search has to include inactive ones or a
    // presentation that starts hidden would never be found.
    requirementPresentation = Owner().GetAllInChildren<Requirements::IRequirementPresentation>(Inactive::Include);
    rewardPresentations = Owner().GetAllInChildren<Rewards::IRewardPresentation>(Inactive::Include);
    for (const auto& presentation : rewardPresentations) {
        if (const auto icons = presentation.As<Rewards::ISpriteRewardPresentation>()) {
            // RewardItem keeps the addresses of both providers, so these have to be members that
            // live as long as the popup, not temporaries.
            icons->Initialize(spriteProvider, &spriteProviderBonus);
        }
    }
    // Play is virtual, so the press lands in the popup's own override. Deinitialize takes the
    // subscription off again.
    playButton->Clicked.Add(this, &LevelPopupBase::Play);
}

void LevelPopupBase::Deinitialize() {
    if (playButton) playButton->Clicked.RemoveAll(this);
    FreeWindow::Deinitialize();
}

// The description is returned rather than written, since the caller may put a timer or an
// announcement in its place. A type without a style leaves the colours of the previous fill.
std::string LevelPopupBase::PresentTitle(const LevelItem& level) {
    const auto style = styleProvider.GetData(level.Type());
    title->SetText(level.Title());
    if (style) titleBackground->SetColor(style->background);

    std::string description = levelTypeDescriptor.GetData(level.Type());
    if (const auto formatter = levelText->Owner().Get<Data::ITextFormatter>()) {
        description = formatter->Format(description);
    }
    if (style) levelText->SetColor(style->label);
    return description;
}

// Only stores the target and offset; the panel moves when MoveToTargetPosition reads them. As that
// happens a frame after SetWindow, aiming right after a fill still counts.
void LevelPopupBase::AimAt(const engine::Object& opener) {
    const engine::Ref<engine::Object> space = panelTransform->Owner().Parent();
    // The target has to be in the space of the panel's parent, where the panel is positioned.
    // Without a parent the position is taken as it is.
    const engine::Vec3 centre = space ? space->PointToLocal(opener.Position()) : opener.Position();
    SetTargetPosition({centre.x, centre.y});
    const auto rectangle = engine::Rectangle::Of(const_cast<engine::Object&>(opener));
    // A control 80 high gives an offset of 40, so the panel starts at its lower edge and not at
    // its centre. A control without a rectangle gives no offset.
    SetOffsetYPosition(rectangle ? rectangle->Size().y / 2 : 0);
}

void LevelPopupBase::HideRequirements() {
    SetActive(conditions.Get(), false);
    for (const auto& presentation : requirementPresentation) presentation->Hide();
}

void LevelPopupBase::ShowRewards(const LevelItem& level) {
    // An empty list hides the whole panel and leaves the single presentations untouched; the next
    // level with rewards sets each of them anew.
    if (level.Rewards().empty()) return SetActive(rewardsPanel.Get(), false);
    SetActive(rewardsPanel.Get(), true);
    PresentRewards(level, rewardPresentations);
}

void LevelPopupBase::OnEnable() {
    FreeWindow::OnEnable();
    // The flag is cleared before the move is requested, so one request made while inactive leads
    // to one placement.
    if (std::exchange(isPlacementPending, false)) MoveWhenLaidOut();
}

void LevelPopupBase::MoveWhenLaidOut() {
    // An inactive popup only notes the request, and OnEnable picks it up.
    if (!Owner().IsActiveInHierarchy()) {
        isPlacementPending = true;
        return;
    }
    // A second fill before the move replaces the waiting routine, so the panel is placed once,
    // with the latest target.
    placement.Stop();
    // The popup owns the routine, so it outlives it.
    placement = Start([](LevelPopupBase* popup) -> engine::Routine {
        // The popup comes in as a parameter, which the coroutine frame copies. A lambda capture
        // would be gone by the time the routine resumes, since the lambda itself is a temporary.
        co_await engine::NextFrame();
        popup->MoveToTargetPosition();
    }(this));
}

// Hangs the panel below the target, then compares its world corners with those of the allowed area
// and shifts it back inside. For a height of 200, an offset of 40 and a target at y 0, the panel
// is first set to y -140.
void LevelPopupBase::MoveToTargetPosition() {
    engine::Object& panel = panelTransform->Owner();
    // World corners grow and shrink with the scale, so it is set to 1 before anything is measured.
    panel.SetLocalScale(engine::Vec3(1));
    const engine::Vec2 size = panelTransform->Size();
    panelTransform->SetAnchoredPosition({targetPosition.x, targetPosition.y - (size.y / 2 + offsetYPosition)});

    const auto valid = validPanelRect->WorldCorners();
    const auto corners = panelTransform->WorldCorners();
    const engine::Vec3& low = corners[0];
    const engine::Vec3& high = corners[2];
    // World units per panel unit. A panel without width or height counts as 1, which avoids a
    // division by zero.
    const float scaleX = size.x > 0 ? (high.x - low.x) / size.x : 1;
    const float scaleY = size.y > 0 ? (high.y - low.y) / size.y : 1;

    float dx = 0;
    // The left edge is tested first, so a panel wider than the area is aligned with its left side.
    if (low.x < valid[0].x) {
        dx = valid[0].x - low.x;
    } else if (high.x > valid[2].x) {
        dx = valid[2].x - high.x;
    }
    float dy = 0;
    // Too low, the panel is lifted by its height plus twice the offset: 200 + 80 = 280 takes it
    // from y -140 to 140, as far above the target as it was below. At a scale of 2 that is 560
    // world units, divided back to 280 when applied.
    if (low.y < valid[0].y) {
        // Turned over, it stands above the target instead.
        dy = (size.y + 2 * offsetYPosition) * scaleY;
    } else if (high.y > valid[2].y) {
        dy = valid[2].y - high.y;
    }
    // A parent scaled to zero gives the corners no width, and dividing by that scale would give no
    // usable position, so the first placement stands.
    if (scaleX > 0)
        panelTransform->SetAnchoredPosition(panelTransform->AnchoredPosition() + engine::Vec2(dx, dy) / scaleX);
}

// Accepts null, so optional parts can be passed straight from their references, and skips objects
// already in the wanted state.
void LevelPopupBase::SetActive(engine::Object* object, bool state) {
    if (object && object->IsActive() != state) object->SetActive(state);
}

void LevelPopupBase::RunOnPressPlay() {
    RunOnce(OnPressPlay);
}

bool LevelPopupBase::ShowsSpecialLevel() const {
    // The config marks a level outside the main sequence with a negative index; that sign alone
    // decides.
    return LevelsHelper::Instance().Config().GetMainIndex(targetLevelIdentifier) < 0;
}

void LevelPopupBase::LoadTarget() const {
    if (ShowsSpecialLevel()) {
        LevelLoader::Instance->LoadLevel_Special(targetLevelIdentifier);
    } else {
        LevelLoader::Instance->LoadLevel(targetLevelIdentifier);
    }
}

void LevelPopupWindow::Describe(engine::Type<LevelPopupWindow>& type) {
    type.Base<LevelPopupBase>();
    type.Field("videoIcon", &LevelPopupWindow::videoIcon);
    type.Field("timerPanel", &LevelPopupWindow::timerPanel);
    type.Field("timerText", &LevelPopupWindow::timerText).Attribute(engine::Required{});
}

void LevelPopupWindow::OnWillShow() {
    FreeWindow::OnWillShow();
    // Shown without a target, it offers the level at hand, as the info popup tells of it.
    if (targetLevelIdentifier.empty()) targetLevelIdentifier = LevelsHelper::Instance().CurrentLevelId();
    SetWindow();
}

void LevelPopupWindow::OnWillHide() {
    FreeWindow::OnWillHide();
    // Handlers for a press that never came are dropped with the popup, before the hide handlers
    // run and may queue new ones.
    OnPressPlay.clear();
    RunOnce(OnHide);
}

// Resetting here and not in OnWillHide keeps the lock flags and the label override in force while
// the hide handlers run. They have to be set again for the next show.
void LevelPopupWindow::OnHidden() {
    FreeWindow::OnHidden();
    Reset();
}

void LevelPopupWindow::SetWindow() {
    const auto level = LevelsHelper::Instance().GetLevel(targetLevelIdentifier);
    if (!level) return;
    const std::string description = PresentTitle(*level);
    // The same window is filled again and again, so the parts start from a known state before the
    // branches below change them.
    SetActive(conditions.Get(), false);
    SetActive(&levelText->Owner(), true);
    SetActive(&playButton->Owner(), true);
    SetActive(&playInactiveButton->Owner(), false);

    if (blockByVideo) {
        SetActive(&playButton->Owner(), false);
        SetActive(&playInactiveButton->Owner(), true);
    } else {
        if (showTimer) {
            SetActive(&levelText->Owner(), false);
            SetActive(timerPanel.Get(), true);
        } else {
            levelText->SetText(description);
        }
        // An override wins over both standard texts; without one, a completed level offers a
        // replay.
        if (!customPlayLabel_text.empty()) {
            playLabel->SetText(customPlayLabel_text);
        } else {
            playLabel->SetText(level->Data()->IsCompleted() ? repeatText : playText);
        }
        HideRequirements();
        SetActive(videoIcon.Get(), showVideoIcon);
    }
    ShowRewards(*level);
    // Comes last, because the texts and rewards set above can change the size that placement
    // measures.
    MoveWhenLaidOut();
}

// Ends the state of one showing. The target stays, and so do handlers still queued.
void LevelPopupWindow::Reset() {
    showVideoIcon = blockByVideo = isSpecial = showTimer = false;
    customPlayLabel_text.clear();
    SetActive(timerPanel.Get(), false);
    SetActive(&levelText->Owner(), true);
}

void LevelPopupWindow::Play() {
    const auto map = Core::UI()->GetWindow<ChapterWindow>();
    const auto special = map ? map->LevelButtonSpecial() : nullptr;
    // Locked means that the map's special button stands for this very target and its timer has not
    // yet run out. Without the map window or the button, the level counts as open.
    const bool isLocked = special && special->Id() == targetLevelIdentifier && !special->IsAvailableByTimer();
    // Returns before the handlers and Hide, so the popup stays open and the handlers wait for the
    // press that really starts the level.
    if (ShowsSpecialLevel() && isLocked) return special->UnlockForVideo();

    LoadTarget();
    // Has to come before Hide, as OnWillHide empties this queue.
    RunOnPressPlay();
    Hide();
    if (const auto info = Core::UI()->GetWindow<InfoPopupWindow>()) info->Hide();
}

void LevelPopupWindow::SetPlayInteractable(bool value) {
    playButton->SetInteractable(value);
}

// Writes the text only; SetWindow decides whether the timer panel is seen.
void LevelPopupWindow::UpdateTimer(float seconds) {
    timerText->SetText(NumberText::Clock(seconds));
}

void InfoPopupWindow::Describe(engine::Type<InfoPopupWindow>& type) {
    type.Base<LevelPopupBase>();
    type.Field("customPlayLabel_text", &InfoPopupWindow::customPlayLabel_text);
    type.Field("Text_SpecialMissionAvailable", &InfoPopupWindow::Text_SpecialMissionAvailable);
}

void InfoPopupWindow::Initialize() {
    // Takes the bonus sprites from the level popup before the base hands the provider to the
    // reward presentations. Without that popup, its own provider stays.
    if (const auto popup = Core::UI()->GetWindow<LevelPopupWindow>())
        spriteProviderBonus = popup->GetSpriteProviderBonus();
    LevelPopupBase::Initialize();
}

void InfoPopupWindow::OnWillShow() {
    FreeWindow::OnWillShow();
    // Shown without a target, it tells of the level at hand.
    if (targetLevelIdentifier.empty()) targetLevelIdentifier = LevelsHelper::Instance().CurrentLevelId();
    SetWindow();
}

// Unlike the level popup, this one keeps its unpressed play handlers, which wait for a later
// press.
void InfoPopupWindow::OnWillHide() {
    FreeWindow::OnWillHide();
    Reset();
}

void InfoPopupWindow::SetWindow() {
    const auto level = LevelsHelper::Instance().GetLevel(targetLevelIdentifier);
    if (!level) return;
    const std::string description = PresentTitle(*level);
    // Unmet requirements show the conditions and the inactive button; met ones show the text and
    // the play button instead.
    const bool isDone = level->AreRequirementsCompleted();
    SetActive(conditions.Get(), !isDone);
    SetActive(&levelText->Owner(), isDone);
    SetActive(&playButton->Owner(), isDone);
    SetActive(&playInactiveButton->Owner(), !isDone);
    if (isDone) {
        // An announcement set through the other SetWindow before showing is kept; the type's
        // description only fills an empty text.
        if (text.empty()) text = description;
        levelText->SetText(text);
        if (!customPlayLabel_text.empty()) {
            playLabel->SetText(customPlayLabel_text);
        } else {
            playLabel->SetText(level->Data()->IsCompleted() ? repeatText : playText);
        }
        HideRequirements();
    }
    ShowRewards(*level);
    MoveWhenLaidOut();
}

// Prepares an announcement ahead of showing. Only the text is written at once, while the play
// label takes effect when the parameterless SetWindow runs. None keeps the stored text.
void InfoPopupWindow::SetWindow(InfoType infoType) {
    currentInfoType = infoType;
    switch (infoType) {
        case InfoType::SpecialMissionAvailable:
            isSpecial = true;
            text = Text_SpecialMissionAvailable;
            customPlayLabel_text = "Play";
            break;
        case InfoType::None: break;
        default: throw std::out_of_range("infoType");
    }
    levelText->SetText(text);
}

void InfoPopupWindow::Reset() {
    text.clear();
    customPlayLabel_text.clear();
    isSpecial = false;
    SetActive(&levelText->Owner(), true);
}

void InfoPopupWindow::Play() {
    // The map window is looked up on each press until it is found, then kept.
    if (!chapterWindow) chapterWindow = Core::UI()->GetWindow<ChapterWindow>();
    // Read before loading, because a play handler may give the popup another target.
    const bool isSpecialLevel = ShowsSpecialLevel();
    LoadTarget();
    RunOnPressPlay();
    if (isSpecialLevel && chapterWindow && chapterWindow->LevelButtonSpecial())
        chapterWindow->LevelButtonSpecial()->UpdateLevelsOrder();
    // A handler may already have hidden the popup.
    if (IsVisible()) Hide();
}

void RewardItem::Describe(engine::Type<RewardItem>& type) {
    type.Field("image", &RewardItem::image);
    type.Field("textMesh", &RewardItem::textMesh).Attribute(engine::Required{});
}

// Keeps addresses only, so both providers must outlive the item. The second may be null.
void RewardItem::Initialize(const Data::ISpriteProvider& provider, const Data::ISpriteProvider* provider2) {
    currencySprites = &provider;
    bonusSprites = provider2;
}

void RewardItem::Show() {
    if (!Owner().IsActive()) Owner().SetActive(true);
}

void RewardItem::Hide() {
    if (Owner().IsActive()) Owner().SetActive(false);
}

// A reward without an amount uses the bonus sprites and shows its type as the text. Without a
// bonus provider the icon stays as it was.
void RewardItem::SetReward(const std::string& type) {
    if (bonusSprites) image->SetSprite(bonusSprites->GetData(type));
    textMesh->SetText(type);
    Show();
}

// A counted reward takes its icon from the first provider and shows the amount with its digits
// grouped.
void RewardItem::SetReward(const std::string& type, int amount) {
    if (currencySprites) image->SetSprite(currencySprites->GetData(type));
    textMesh->SetText(NumberText::Grouped(amount));
    Show();
}

void LevelRequirementPresentation::Describe(engine::Type<LevelRequirementPresentation>& type) {
    type.Field("background", &LevelRequirementPresentation::background);
    type.Field("title", &LevelRequirementPresentation::title).Attribute(engine::Required{});
    type.Field("condition", &LevelRequirementPresentation::condition).Attribute(engine::Required{});
    type.Field("appendSpriteText", &LevelRequirementPresentation::appendSpriteText);
}

void LevelRequirementPresentation::Show() {
    if (!Owner().IsActive()) Owner().SetActive(true);
}

void LevelRequirementPresentation::Hide() {
    if (Owner().IsActive()) Owner().SetActive(false);
}

void LevelRequirementPresentation::SetTitle(const std::string& text) {
    title->SetText(text);
}

void LevelRequirementPresentation::SetRequirement(const std::string& requirement, bool isCompleted) {
    // The appended rich text tag draws sprite 0 behind the requirement, when the field asks for
    // it.
    condition->SetText(appendSpriteText ? requirement + "<sprite=0>" : requirement);
    condition->SetColor(isCompleted ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
}

void LevelRequirementPresentation::ApplyStyle(const Data::Style& style) {
    background->SetColor(style.background);
}

}  // namespace Levels::UI

namespace UI {

void LevelTypePresenter::Describe(engine::Type<LevelTypePresenter>& type) {
    type.Field("setNativeSize", &LevelTypePresenter::setNativeSize);
}

// Looks the sprite up by the id of the current level, not by the target of a popup.
void LevelTypePresenter::UpdateSprite(const Levels::Data::ISpriteProvider& provider) {
    if (!cachedImage) cachedImage = Get<engine::Image>();
    cachedImage->SetSprite(provider.GetData(Levels::LevelsHelper::Instance().CurrentLevelId()));
    // Has to follow SetSprite, since the native size is that of the sprite just set.
    if (setNativeSize) cachedImage->SetNativeSize();
}

}  // namespace UI
