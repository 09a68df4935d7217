/*
 * Connects the game's events to its screens: it opens and hides windows by panel type, and passes
 * health, fuel, score and steering changes on to the HUD. A table turns each panel type into a
 * window key and says whether the hub may hide it. OnCreate subscribes to the level and vehicle
 * events, which then drive the cycle of a run: load resets the HUD, start arms the gauges, and
 * unload closes the run's windows and clears what is left. The cached car `veh` is shared by the
 * health and fuel displays and is renewed with each loaded level.
 */
#include "game/screens/hub/hud_manager.h"

#include <array>

#include "engine/animation/animation_player.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/controls/joystick.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/runtime/application.h"
#include "engine/runtime/log.h"
#include "game/ads/ads_manager.h"
#include "game/ads/fire_base_wrapper.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/helpers/task_utils.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_elements.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/screens/hud/enemies_icons.h"
#include "game/screens/hud/gauges.h"
#include "game/screens/hud/player_bar.h"
#include "game/screens/windows/general_window.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_fuel_module.h"
#include "game/vehicles/hazards/destroyable.h"
#include "ui/windows/ui_service.h"

using Managers::LevelManager;

namespace {

constexpr float FastTimeScale = 1.5f;

/// The window that a panel type stands for.
struct PanelRule {
    /// Empty when the hub does not open it.
    std::string_view key;
    // Where this is false, HideWindow ignores the request, so such a window has to be closed in
    // another way.
    bool isHiddenByHub = false;
};

/// In the order of `PanelsType`.
constexpr auto PanelRules = std::to_array<PanelRule>({
    {"StartGetScore"},
    {"End"},
    {"Win", true},
    {"Fail", true},
    {},  // Crash
    {"Meta", true},
    {},  // SlowMotion
    {},  // FullScreenDialog
    {"HudWindow", true},
    {},  // Garage
    {},  // Chapter
    {"General", true},
    {"TopHud"},
    {"Camera"},
    {"Settings"},
    {"SelectCar"},
});
// Checks only the number of entries, not their order. Two swapped rows would still compile and
// open the wrong windows, so a new panel type needs its row at the matching place.
static_assert(PanelRules.size() == static_cast<std::size_t>(PanelsType::SelectCar) + 1);

/// The plain start screen, which the hub closes but never opens.
constexpr std::string_view StartKey = "Start";

/// Nothing goes on until the main screen shows, so a window that lost its key would leave the player waiting for ever.
void FailWithoutMainScreen(std::string_view key) {
    std::string found;
    // Names a main screen that exists under another key; with several, the last one found is
    // reported. The message then ends in "one whose key is ..." or, with none, in "one that is
    // missing".
    for (const auto& screen : Core::UI()->GetWindows<Levels::UI::GeneralWindow>())
        found = " whose key is \"" + screen->Key() + '"';
    engine::Application::Fail(
        fmt::format("No window has the key \"{0}\" that the main screen opens. The windows are "
                    "the templates under \"Windows\" in ui/hub.json; the main screen is one{1}.",
                    key, found.empty() ? " that is missing" : found));
}

const PanelRule* RuleOf(PanelsType panelType) {
    // A negative value turns into a huge unsigned one, so the single comparison rejects both ends
    // of the range. With 16 rows, 15 is the last valid index.
    const auto index = static_cast<std::size_t>(panelType);
    return index < PanelRules.size() ? &PanelRules[index] : nullptr;
}

// The type must be within the table, as the rule is used without a check. Callers either test it
// with RuleOf first or pass a constant.
engine::Ref<Halvenir::UI::Window> WindowOf(PanelsType panelType) {
    const auto window = Core::UI()->GetWindow(RuleOf(panelType)->key);
    // A run cannot go on without its pit stop.
    if (!window && panelType == PanelsType::Meta) engine::Log::Error("The pit stop's window is not registered.");
    return window;
}

bool StartsWithScoreScreen() {
    const LevelManager& level = *LevelManager::Instance;
    const LevelType type = level.Config()->StartWindowType();
    // A start type set in the level's configuration takes precedence; None leaves the decision to
    // the level's own type.
    return (type == LevelType::None ? level.GetLevelType() : type) == LevelType::GetScore;
}

}  // namespace

// The fields marked Required are used in places without a null check. The others are tested before
// use, except the tutorial window, which has a lookup to fall back on.
void HUDManager::Describe(engine::Type<HUDManager>& type) {
    type.Field("joystickObj", &HUDManager::joystickObj);
    type.Field("playerHPSlider", &HUDManager::playerHPSlider);
    type.Field("enemiesIcons", &HUDManager::enemiesIcons).Attribute(engine::Required{});
    type.Field("panelDialog", &HUDManager::panelDialog);
    type.Field("hpStages", &HUDManager::hpStages).Attribute(engine::Required{});
    type.Field("fuelStages", &HUDManager::fuelStages);
    type.Field("fuelBar", &HUDManager::fuelBar);
    type.Field("laps", &HUDManager::laps);
    type.Field("PanelTutorial", &HUDManager::panelTutorial);
    type.Field("collectedCounter", &HUDManager::collectedCounter).Attribute(engine::Required{});
    type.Field("collectedCounterParent", &HUDManager::collectedCounterParent);
    type.Field("animationOnUpdateCounter", &HUDManager::animationOnUpdateCounter);
    type.Field("leftArrowAnim", &HUDManager::leftArrowAnim).Attribute(engine::Required{});
    type.Field("rightArrowAnim", &HUDManager::rightArrowAnim).Attribute(engine::Required{});
    type.Field("settingButton", &HUDManager::settingButton).Attribute(engine::Required{});
    type.Field("camerasButton", &HUDManager::camerasButton).Attribute(engine::Required{});
    type.Method("OpenWindow", &HUDManager::OpenWindow);
    type.Method("HideWindow", &HUDManager::HideWindow);
    type.Method("HideHud", &HUDManager::HideHud);
    type.Method("ChangeLine", &HUDManager::ChangeLine);
    type.Method("RestartLevel", &HUDManager::RestartLevel);
    type.Method("OnToggleChangeTimescale", &HUDManager::OnToggleChangeTimescale);
    type.Method("OnClickButtonInfo", &HUDManager::OnClickButtonInfo);
}

void HUDManager::OnCreate() {
    Instance = this;
    IScreenHub::Instance = this;
    GameManager::BeforeLevelUnload.Add(this, &HUDManager::BeforeLevelUnload);
    GameManager::AfterLevelLoad.Add(this, &HUDManager::OnAfterLevelLoad);
    GameManager::AfterLevelUnload.Add(this, &HUDManager::AfterLevelUnload);
    // The warnings are hidden when these come, so the hub listens for them.
    GameManager::LevelStarted.Add(this, &HUDManager::OnLevelStarted);
    GameManager::LevelEnded.Add(this, &HUDManager::ResetWarnings);
    // The cars and the props tell of what the hub shows.
    QNVehiclePhysics::Vehicle::HealthChanged.Add(this, &HUDManager::UpdateHp);
    QNVehiclePhysics::Vehicle::PlayerHealthReset.Add(this, &HUDManager::OnPlayerHealthReset);
    QNVehiclePhysics::Vehicle::PlayerInputBlocked.Add(this, &HUDManager::SetJoystick);
    VehicleFuelModule::FuelChanged.Add(this, &HUDManager::UpdateFuel);
    Destroyable::ScoreEarned.Add(this, &HUDManager::OnScoreEarned);
}

void HUDManager::OnPlayerHealthReset() {
    UpdateHp();
    if (playerHPSlider) playerHPSlider->HideAllIcons();
}

void HUDManager::OnScoreEarned(int vehicleId, int score) {
    enemiesIcons->AddScore(vehicleId, score);
}

// Line changes are announced by the InputManager instance rather than by a static event, so that
// instance must exist by the first frame.
void HUDManager::OnFirstFrame() {
    InputManager::Instance->OnChangeLine.Add(this, &HUDManager::OnChangeLine);
    GameManager::VehicleLoaded.Add(this, &HUDManager::OnPlayerLoaded);
}

void HUDManager::OpenWindow(PanelsType panelType) {
    // Has to come first, because WindowOf relies on a valid rule.
    if (!RuleOf(panelType)) {
        engine::Log::Error("panelType is out of range: {}", static_cast<int>(panelType));
        return;
    }
    // The table's start entry is the score screen, so the request is dropped for levels that begin
    // with another one.
    if (panelType == PanelsType::Start && !StartsWithScoreScreen()) return;
    if (panelType == PanelsType::General) HideHud();
    const auto window = WindowOf(panelType);
    if (window) return window->Show();
    // Only the main screen is indispensable here; a request for another missing window ends
    // without opening anything.
    if (panelType == PanelsType::General) FailWithoutMainScreen(RuleOf(panelType)->key);
}

// Types outside the table have no rule and are ignored like those that the hub does not hide.
void HUDManager::HideWindow(PanelsType panelType) {
    const PanelRule* rule = RuleOf(panelType);
    if (rule && rule->isHiddenByHub) HideWhenDialogHasEnded(panelType);
}

engine::Task<> HUDManager::HideWhenDialogHasEnded(PanelsType panelType) {
    if (IsDuringDialog()) {
        // Also ends the wait when the bubble itself is gone, which would otherwise hold the window
        // open.
        const auto hasLeft = [this] { return !panelDialog || panelDialog->IsNOTActiveInHierarchy(); };
        co_await TaskUtils::WaitUntil(hasLeft);
    }
    // Looked up after the wait, so the window that is registered by then gets hidden.
    if (const auto window = WindowOf(panelType)) window->Hide();
}

void HUDManager::CloseAllPanels() {
    const std::array panels{Core::UI()->GetWindow(StartKey), WindowOf(PanelsType::Fail), WindowOf(PanelsType::Win),
                            WindowOf(PanelsType::General)};
    // A panel that another screen has covered would come back when that one hides.
    for (const auto& panel : panels) {
        // Done for all panels before the first Hide below, since hiding one can bring back another
        // from the history.
        const auto screen = panel.As<Halvenir::UI::StandardWindow>();
        if (screen && screen->IsHidden()) Core::UI()->RemoveWindowFromHistory(screen);
    }
    for (const auto& panel : panels) {
        if (panel) panel->Hide();
    }
}

bool HUDManager::IsPanelOpened(PanelsType panelType) const {
    if (panelType != PanelsType::Start && panelType != PanelsType::Fail) return false;
    // Start means the plain start screen here, which has no row in the table and is looked up by
    // its own key.
    const auto window = panelType == PanelsType::Start ? Core::UI()->GetWindow(StartKey) : WindowOf(panelType);
    return window && window->IsActiveAndEnabled();
}

engine::Ref<Halvenir::UI::Window> HUDManager::TopBar() const {
    return WindowOf(PanelsType::TopHud);
}

void HUDManager::HideHud() {
    if (const auto window = WindowOf(PanelsType::HUD)) window->Hide();
}

// An attached window takes precedence. Otherwise each call searches by type, and the result is not
// stored.
engine::Ref<UI::Windows::TutorialWindow> HUDManager::PanelTutorial() const {
    return panelTutorial ? panelTutorial : Core::UI()->GetWindow<UI::Windows::TutorialWindow>();
}

engine::Ref<ITutorialHints> HUDManager::TutorialHints() const {
    return PanelTutorial();
}

engine::Ref<IPartIcons> HUDManager::PartIcons() const {
    return playerHPSlider;
}

engine::Ref<IScoreList> HUDManager::ScoreList() const {
    return enemiesIcons;
}

void HUDManager::UpdateHp() {
    if (!LevelManager::Instance) return;
    // Fetches the car only when none is cached, so an early health event can fill it before the
    // level has reported its load.
    if (!veh) veh = LevelManager::Instance->GetPlayer();
    if (!veh) return;
    if (playerHPSlider) playerHPSlider->SetFill(veh->GetHP(), veh->GetMaxHP());
    if (hpStages) hpStages->SetValue(veh->GetHP());
}

void HUDManager::UpdateFuel(float value) {
    if (!fuelStages) return;
    fuelStages->SetValue(value);
    // With a maximum of 120, a value of 30 fills a quarter of the bar. The maximum comes from the
    // stages, so without them the bar is left as it is.
    if (fuelBar) fuelBar->SetFillAmount(engine::InverseLerp(0, fuelStages->MaxValue(), value));
}

void HUDManager::UpdateCollectedCounter(int value) {
    if (!collectedCounterParent) return;
    // The counter appears with the first positive value and stays for the rest of the level, even
    // at zero; loading a level hides it.
    if (value > 0) collectedCounterParent->SetActive(true);
    collectedCounter->SetText(std::to_string(value));
}

void HUDManager::SetJoystick(bool isHorizontalBlocked, bool isVerticalBlocked, bool changeVisibility) {
    using engine::JoystickAxes;
    if (!joystickObj) return;
    const bool hasFreeAxis = !isHorizontalBlocked || !isVerticalBlocked;
    // Visibility changes only on request, so a caller can restrict the axes of a stick that is
    // hidden for another reason.
    if (changeVisibility) joystickObj->Owner().SetActive(hasFreeAxis);
    if (!hasFreeAxis) return;
    // Names the axis that stays free: blocking the horizontal one leaves Vertical. With both
    // blocked the method has already returned, and the stick keeps its former axes.
    joystickObj->SetAxes(isHorizontalBlocked ? JoystickAxes::Vertical
                         : isVerticalBlocked ? JoystickAxes::Horizontal
                                             : JoystickAxes::Both);
}

bool HUDManager::IsDuringDialog() const {
    return panelDialog && panelDialog->IsDuringDialog();
}

void HUDManager::HideDialogForce(bool resetTime) {
    if (panelDialog) panelDialog->HideDialogForce(resetTime);
}

void HUDManager::ChangeLine(int value) {
    InputManager::Instance->AddToLine(value);
}

void HUDManager::Repair(PartType partType, float repairValue) {
    LevelManager::Instance->GetPlayer()->RepairPart(partType, repairValue);
}

void HUDManager::RepairAll() {
    LevelManager::Instance->GetPlayer()->RepairAll();
}

void HUDManager::RestartLevel() {
    CloseAllPanels();
    LevelLoader::Instance->ReloadLevel();
    PanelTutorial()->OnReset();
}

void HUDManager::OnToggleChangeTimescale(bool enable) {
    const float scale = enable ? FastTimeScale : 1;
    GameManager::Instance->SetTimeScale(scale);
    // Sets the initial scale to the same value as the current one, so the two agree after each
    // toggle.
    GameManager::Instance->SetTimeScaleInit(scale);
}

void HUDManager::OnClickButtonInfo() {
    Managers::AdsManager::ShowConsentView();
}

void HUDManager::CheckIf_DisableCamerasButton() {
    camerasButton->Owner().SetActive(FireBaseWrapper::CheckIf_EnableCamerasButtons());
}

void HUDManager::BeforeLevelUnload() {
    // These belong to the run, however far that has come.
    for (const char* key : {"HudWindow", "Meta", "Garage", "End", "RateUs"}) {
        const auto window = Core::UI()->GetWindow(key);
        if (window && !window->IsHidden()) window->HideWithoutTransition();
    }
    LevelManager::OnUpdateCounter.Remove(this, &HUDManager::OnUpdateCounter);
}

void HUDManager::AfterLevelUnload() {
    enemiesIcons->ForgetLevel();
    // Leaves both arrows transparent, wherever their flash had got to.
    for (const auto& arrow : {leftArrowAnim, rightArrowAnim}) arrow->Get<engine::Image>()->SetAlpha(0);
    ResetWarnings();
}

void HUDManager::OnAfterLevelLoad() {
    enemiesIcons->Prepare();
    SetJoystick(false, false, true);
    ResetWarnings();
    if (collectedCounterParent) collectedCounterParent->SetActive(false);
    if (laps) laps->OnLevelLoad();
    settingButton->SetInteractable(true);
    // Replaces the car of the level before, which UpdateHp would otherwise go on showing, as it
    // fetches a car only when it has none.
    veh = LevelManager::Instance->GetPlayer();
    // Removing first keeps a single subscription, even if a level loads without the unload event
    // in between; a double one would play the animation twice per count.
    LevelManager::OnUpdateCounter.Remove(this, &HUDManager::OnUpdateCounter);
    LevelManager::OnUpdateCounter.Add(this, &HUDManager::OnUpdateCounter);
}

void HUDManager::OnLevelStarted() {
    // The screens that the run started from stay behind it: the history must not bring one back over the road.
    for (const auto& screen : Core::UI()->GetWindowsHistory()) {
        if (screen->IsHidden() || screen->IsHiding()) Core::UI()->RemoveWindowFromHistory(screen);
    }
    hpStages->OnLevelStarted();
    // Comes after the stages have been told of the start, and also fetches the car if none is
    // cached, which the fuel reading below depends on.
    UpdateHp();
    if (!fuelStages) return;
    fuelStages->OnLevelStarted();
    UpdateFuel(veh->AttHolder()->GetFuelValue());
}

void HUDManager::ResetWarnings() {
    hpStages->Reset();
    if (fuelStages) fuelStages->Reset();
}

void HUDManager::OnChangeLine(bool toRight) {
    const auto arrow = toRight ? rightArrowAnim : leftArrowAnim;
    // Behind a hidden HUD the flash would wait, and greet the next run.
    if (arrow->IsActiveAndEnabled()) arrow->Play();
}

void HUDManager::OnUpdateCounter() {
    if (animationOnUpdateCounter) animationOnUpdateCounter->Play();
}
