/*
 * Shows one tutorial hint at a time and takes it away when the player touches the screen or
 * changes line. ShowObject clears the current hint and, perhaps after a delay, ShowAfter activates
 * the new one and starts listening to the input manager. The first event that counts stops the
 * listening and hides the hint, later if a dialog is running. A touch on something that lies above
 * this window does not count.
 */
#include "game/screens/windows/tutorial_window.h"

#include "engine/canvas/canvas.h"
#include "engine/input/input.h"
#include "game/screens/hub/hud_manager.h"
#include "game/vehicles/car/input_manager.h"

namespace UI::Windows {

void TutorialWindow::Describe(engine::Type<TutorialWindow>& type) {
    type.Base<HudWindow>();
    type.Field("delayHideIfDuringDialog", &TutorialWindow::delayHideIfDuringDialog);
    type.Field("tutorialObj", &TutorialWindow::tutorialObj);
}

void TutorialWindow::ShowObject(int id, float startDelay) {
    // A negative id changes nothing, whereas one past the end of the list still removes the
    // current hint.
    if (id < 0) return;
    StopListening();
    if (activeObject) activeObject->SetActive(false);
    if (id < std::ssize(tutorialObj) && tutorialObj[id]) ShowAfter(tutorialObj[id], startDelay);
}

engine::Task<> TutorialWindow::ShowAfter(engine::Ref<engine::Object> hint, float delay) {
    // The delay runs in real time, so a paused game does not hold the hint back.
    if (delay != 0) co_await engine::RealSeconds(delay);
    // Another hint may have come during the delay.
    StopListening();
    if (activeObject) activeObject->SetActive(false);
    activeObject = hint;
    hint->SetActive(true);
    InputManager::Instance->OnTouchBegan.Add(this, &TutorialWindow::OnTouchBegan);
    // Whoever steers with the keys never touches the screen.
    InputManager::Instance->OnChangeLine.Add(this, &TutorialWindow::HideActiveObject);
}

void TutorialWindow::OnTouchBegan() {
    const engine::Touch* touch = engine::Input::FirstTouch();
    const auto touched = touch ? engine::PointerRouter::HitAt(touch->position) : nullptr;
    // The player has not seen a hint that lies behind the privacy notice or the choice of cars.
    if (!touched || !IsCoveredBy(*touched)) HideActiveObject();
}

bool TutorialWindow::IsCoveredBy(const engine::Object& object) const {
    const auto window = object.GetInParents<Window>();
    // Outside a window there is no layer to compare, so the order of the canvases decides.
    if (!window) return object.GetInParents<engine::Canvas>()->Order() > Canvas()->Order();
    // The layer decides first and the offset only between equals: layer 6 with offset 0 covers
    // layer 5 with offset 9. Equal pairs do not cover, so a touch on this window itself hides the
    // hint.
    return std::pair(window->RenderLayer(), window->RenderOffset()) > std::pair(RenderLayer(), RenderOffset());
}

void TutorialWindow::HideActiveObject() {
    StopListening();
    HideAfterDialog();
}

engine::Task<> TutorialWindow::HideAfterDialog() {
    // Held in a local, since activeObject may point to another hint by the time the wait ends.
    const engine::Ref<engine::Object> hint = activeObject;
    if (HUDManager::Instance->IsDuringDialog()) {
        co_await engine::RealSeconds(delayHideIfDuringDialog);
        HUDManager::Instance->HideDialogForce(true);
    }
    if (hint) hint->SetActive(false);
}

bool TutorialWindow::IsObjectEnabled(int objectID) const {
    // The index must lie within the list, unlike in ShowObject. An empty slot counts as not
    // enabled.
    const auto& hint = tutorialObj.at(objectID);
    return hint && hint->IsActiveInHierarchy();
}

void TutorialWindow::OnReset() {
    StopListening();
    // Goes through the whole list rather than activeObject alone, so no hint is left active.
    for (const auto& hint : tutorialObj) {
        if (hint) hint->SetActive(false);
    }
}

void TutorialWindow::StopListening() {
    // Also reached when there is no input manager, and then there is nothing to unregister from.
    if (!InputManager::Instance) return;
    InputManager::Instance->OnTouchBegan.RemoveAll(this);
    InputManager::Instance->OnChangeLine.RemoveAll(this);
}

}  // namespace UI::Windows
