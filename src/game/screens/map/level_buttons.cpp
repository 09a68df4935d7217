/*
 * Runs the map's special-level button and fills its roads. BindLevels reads two saved lists, the
 * levels to come and those used, and offers the first one to come. SetLevelPopup sets up the popup
 * for that level and attaches handlers: pressing play moves the offer on, and hiding the popup
 * deselects the button. A rewarded video that succeeds sets isAvailableByTimer, the flag that the
 * lock, the highlight and the popup's contents follow.
 */
#include "game/screens/map/level_buttons.h"

#include <algorithm>
#include <set>

#include "core/core.h"
#include "data/data.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rectangle.h"
#include "engine/canvas/text/text.h"
#include "engine/math/scalar.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/map/level_popups.h"
#include "ui/windows/ui_service.h"

namespace Levels::UI {

using Managers::AdsManager;
using Managers::AdState;

void LevelButton::Describe(engine::Type<LevelButton>& type) {
    type.Base<Button>();
    type.Field("id", &LevelButton::id);
    type.Field("label", &LevelButton::label);
}

void LevelButtonSpecial::Describe(engine::Type<LevelButtonSpecial>& type) {
    type.Base<Button>();
    type.Field("id", &LevelButtonSpecial::id);
    type.Field("highlight", &LevelButtonSpecial::highlight);
    type.Field("highlightEnabled", &LevelButtonSpecial::highlightEnabled);
    type.Field("lockedState", &LevelButtonSpecial::lockedState);
    type.Field("typeImage", &LevelButtonSpecial::typeImage);
    type.Field("useNativeSize", &LevelButtonSpecial::useNativeSize);
    type.Field("highlightColor", &LevelButtonSpecial::highlightColor);
    type.Field("selectedColor", &LevelButtonSpecial::selectedColor);
    type.Field("levelTypeSpriteProvider", &LevelButtonSpecial::levelTypeSpriteProvider);
    type.Method("SetLevelPopup", &LevelButtonSpecial::SetLevelPopup);
}

void LevelButtonSpecial::OnCreate() {
    Button::OnCreate();
    Clicked.Add(this, [this] { OnSelect(); });
}

// The video event is static and can outlive the button, so a subscription left behind would call
// into a destroyed object. The base class is torn down last, in the reverse of OnCreate.
void LevelButtonSpecial::OnDestroy() {
    Clicked.RemoveAll(this);
    AdsManager::VideoStateChanged.RemoveAll(this);
    Button::OnDestroy();
}

// The order matters: the fitting works on the bound lists, and the offer is taken from the fitted
// result.
void LevelButtonSpecial::BindLevels() {
    const auto data = Core::Data();
    specialLevels = data->GetProperty<LevelList>(ListKey);
    specialLevelsUsed = data->GetProperty<LevelList>(UsedListKey);
    FitLevelsToCatalogue();
    FindNewLevelID();
}

void LevelButtonSpecial::FitLevelsToCatalogue() {
    // A save outlives updates of the game: a special level that is gone leaves the lists, and a new one joins the
    // levels still to come. Each is named once.
    const auto& catalogue = LevelsHelper::Instance().GetSpecialLevels();
    const auto isInCatalogue = [&](const std::string& level) {
        return std::ranges::any_of(catalogue, [&](const auto& item) { return item->Id() == level; });
    };
    // Shared by both lists and the catalogue loop, so the first place that names a level keeps it.
    // The used list goes first: with a catalogue of A, B and C, used levels A and X and coming
    // levels B and A, the result is A as used, and B and C to come.
    std::set<std::string> named;
    const auto keep = [&](const LevelList& list) {
        LevelList kept;
        for (const std::string& level : list) {
            if (isInCatalogue(level) && named.insert(level).second) kept.push_back(level);
        }
        return kept;
    };
    LevelList used = keep(specialLevelsUsed->Value());
    LevelList left = keep(specialLevels->Value());
    for (const auto& item : catalogue) {
        if (named.insert(item->Id()).second) left.push_back(item->Id());
    }
    // The rotation goes round once the levels to come are used up.
    if (left.empty()) std::swap(left, used);
    // Each list is written back only if the fitting changed it.
    if (used != specialLevelsUsed->Value()) specialLevelsUsed->SetValue(std::move(used));
    if (left != specialLevels->Value()) specialLevels->SetValue(std::move(left));
}

const LevelButtonSpecial::LevelList& LevelButtonSpecial::SpecialLevels() const {
    // Stands in until BindLevels has run, so that a reference can be returned and callers simply
    // find no levels.
    static const LevelList none;
    return specialLevels ? specialLevels->Value() : none;
}

void LevelButtonSpecial::SetIsSelected(bool value) {
    isSelected = value;
    highlight->SetColor(value ? selectedColor : highlightColor);
    highlight->SetEnabled(value || highlightEnabled);
}

void LevelButtonSpecial::OnSelect() {
    // A locked button cannot be selected, though its popup can still be opened through
    // SetLevelPopup.
    if (!isAvailableByTimer) return;
    SetIsSelected(LevelsHelper::Instance().IsLevelInteractive(id));
    RefreshButtonState();
}

void LevelButtonSpecial::OnDeselect() {
    SetIsSelected(false);
    RefreshButtonState();
}

void LevelButtonSpecial::UpdatePresentation() {
    const LevelsHelper& levels = LevelsHelper::Instance();
    // An identifier without a level leaves the button as it is.
    if (!levels.GetLevel(id)) return;
    targetTypeSprite = levelTypeSpriteProvider.GetData(id);
    typeImage->SetSprite(levelTypeSpriteProvider.GetData(id, levels.ChangeMask(id)));
    // Has to follow SetSprite, because the native size is that of the sprite now set.
    if (useNativeSize) typeImage->SetNativeSize();
    RefreshButtonState();
}

void LevelButtonSpecial::RefreshButtonState() {
    highlight->SetEnabled(isAvailableByTimer);
    highlightEnabled = isAvailableByTimer;
    highlight->SetColor(highlightColor);

    const auto popup = LevelPopup();
    if (popup && popup->IsVisible() && popup->IsSpecial()) {
        const bool isLocked = !isAvailableByTimer;
        // The lock image still shows the state of the previous refresh, so comparing it with the
        // flag reveals a change. That is why SetLockState comes last. On a fresh lock the popup is
        // only redrawn; on an unlock it is reset and filled again.
        if (!lockedState->IsEnabled() && isLocked) {
            popup->SetWindow();
        } else if (lockedState->IsEnabled() && !isLocked) {
            popup->Reset();
            SetLevelPopup();
            popup->SetWindow();
        }
    }
    SetLockState();
}

void LevelButtonSpecial::SetLevelPopup() {
    const auto popup = LevelPopup();
    if (!popup || id.empty()) return;
    const bool isLocked = !isAvailableByTimer;
    // SetIsSpecial marks the popup as this button's, which RefreshButtonState checks before
    // touching it. The video is asked about only while the level is locked.
    popup->SetTargetLevelIdentifier(id);
    popup->SetIsSpecial(true);
    popup->PresentLock(isLocked, isLocked && VideoIsAvailable());
    popup->OverridePlayLabel("Play now");
    // The button and the popup lie on different objects, so the target is its centre in the popup's space.
    popup->AimAt(Owner());
    popup->AddOnPressPlay([this] { OnPressPlay(); });
    popup->AddOnHide([this] { OnHideLevelPopup(); });
    if (popup->IsVisible()) {
        popup->SetWindow();
    } else {
        popup->Show();
    }
}

bool LevelButtonSpecial::VideoIsAvailable() {
    isVideoPlacementReady = AdsManager::IsVideoPlacementReady(UnlockPlacement);
    return isVideoPlacementReady;
}

void LevelButtonSpecial::OnPressPlay() {
    UpdateLevelsOrder();
}

void LevelButtonSpecial::OnHideLevelPopup() {
    // The popup empties its lists of handlers as it runs them.
    OnDeselect();
}

// Moves the offered level to the used list. With B and C to come and A used, a start of B leaves C
// to come and A and B used. After C nothing is left, so A, B and C are all to come again and the
// used list is empty.
void LevelButtonSpecial::UpdateLevelsOrder() {
    if (SpecialLevels().empty()) return;
    LevelList used = specialLevelsUsed->Value();
    used.push_back(id);
    LevelList left(SpecialLevels().begin() + 1, SpecialLevels().end());
    if (left.empty()) {
        left = std::move(used);
        // A list that has been moved from has no specified contents, so it is emptied explicitly.
        used = {};
    }
    // New lists, so that each change is saved.
    specialLevelsUsed->SetValue(std::move(used));
    specialLevels->SetValue(std::move(left));
    FindNewLevelID();
    UpdatePresentation();
}

// Removing first keeps a repeated call from subscribing twice. The subscription precedes the
// video, so no state reported during the call is missed, and play stays disabled until the video
// ends.
void LevelButtonSpecial::UnlockForVideo() {
    AdsManager::VideoStateChanged.RemoveAll(this);
    AdsManager::VideoStateChanged.Add(this, &LevelButtonSpecial::UnlockForVideoStateChanged);
    if (const auto popup = LevelPopup()) popup->SetPlayInteractable(false);
    AdsManager::Instance->ShowRewardedVideo(UnlockPlacement);
}

void LevelButtonSpecial::UnlockForVideoStateChanged(AdState state) {
    // Opened is not an outcome, so the subscription stays. Any other state ends it and enables
    // play again, but only Success unlocks the level and, if the popup is still visible, starts it
    // straight away.
    if (state == AdState::Opened) return;
    AdsManager::VideoStateChanged.RemoveAll(this);
    const auto popup = LevelPopup();
    if (popup) popup->SetPlayInteractable(true);
    if (state != AdState::Success) return;
    isAvailableByTimer = true;
    if (popup && popup->IsVisible()) popup->Play();
}

const std::string& LevelButtonSpecial::GetCurrLevelID() const {
    return SpecialLevels().at(0);
}

void LevelButtonSpecial::FindNewLevelID() {
    // With an empty list the previous identifier stays.
    if (!SpecialLevels().empty()) id = SpecialLevels().front();
}

void LevelButtonSpecial::SetLockState() {
    lockedState->SetEnabled(!isAvailableByTimer);
}

void LevelButtonSpecial::Delete() {
    Core::Data()->DeleteProperty(ListKey);
    Core::Data()->DeleteProperty(UsedListKey);
}

// Looked up on first use and then kept. A lookup that finds nothing is repeated at the next call,
// and callers check for null.
engine::Ref<LevelPopupWindow> LevelButtonSpecial::LevelPopup() {
    if (!levelPopupWindow) levelPopupWindow = Core::UI()->GetWindow<LevelPopupWindow>();
    return levelPopupWindow;
}

void Road::Describe(engine::Type<Road>& type) {
    type.Field("segments", &Road::segments);
    type.Field("progress", &Road::progress);
}

// The value is stored as given and limited only per segment, so 1.5 fills the road just as 1 does,
// while Progress still returns 1.5.
void Road::SetProgress(float value) {
    progress = value;
    UpdateRoad();
}

void Road::UpdateRoad() {
    const auto count = static_cast<float>(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Progress times the number of segments tells how many are full. With four segments and
        // 0.6 that is 2.4, so the fills are 1, 1, 0.4 and 0.
        segments[i]->SetFillAmount(engine::Clamp(progress * count - static_cast<float>(i), 0, 1));
    }
}

void RoadConnection::Describe(engine::Type<RoadConnection>& type) {
    type.Field("sourceNode", &RoadConnection::sourceNode);
    type.Field("destinationNode", &RoadConnection::destinationNode);
    type.Field("road", &RoadConnection::road);
}

}  // namespace Levels::UI
