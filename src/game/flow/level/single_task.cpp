/*
 * Runs small actions that content attaches to moments of the game. A holder passes its enable or
 * disable moment to its tasks in list order; InvokeTask compares it with the task's own flags and
 * calls DoTask, which the derived tasks override. TaskDisableTutorial goes on after DoTask
 * returns: it listens to the stick until a drag counts, then removes itself.
 */
#include "game/flow/level/single_task.h"

#include "engine/canvas/controls/joystick.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/levels_helper.h"
#include "game/vehicles/car/vehicle.h"

namespace {

/// How far the stick must lean for a drag to count.
constexpr float LeastLean = 0.1f;

}  // namespace

void SingleTask::Describe(engine::Type<SingleTask>& type) {
    type.Field("invokeType", &SingleTask::invokeType);
}

// A task with flags 17 (OnStartLevel and OnEnable) runs when asked for 16, but not for 48, since
// 17 & 48 is 16. Asking for None runs every task that has a moment.
void SingleTask::InvokeTask(InvokeType moments) {
    const int own = static_cast<int>(invokeType);
    const int asked = static_cast<int>(moments);
    if (invokeType != InvokeType::None && (own & asked) == asked) DoTask();
}

void TaskDisableTutorial::Describe(engine::Type<TaskDisableTutorial>& type) {
    type.Base<SingleTask>();
    type.Field("activeOnUp", &TaskDisableTutorial::activeOnUp);
    type.Field("activeOnDown", &TaskDisableTutorial::activeOnDown);
    type.Field("activeOnHorizontal", &TaskDisableTutorial::activeOnHorizontal);
}

void TaskDisableTutorial::DoTask() {
    const auto stick = IScreenHub::Instance->Joystick();
    // Without a finger on the stick at this moment nothing is subscribed, and a later drag leaves
    // the hint up.
    if (stick && stick->IsFingerOnScreen()) stick->Dragged.Add(this, &TaskDisableTutorial::IsDraging);
}

bool TaskDisableTutorial::CheckIf_CanActive(engine::Vec2 direction) const {
    // One allowed direction is enough, and horizontal covers both sides. With only activeOnDown
    // set, y = -0.3 counts and y = -0.05 doesn't.
    return (activeOnUp && direction.y > LeastLean) || (activeOnDown && direction.y < -LeastLean) ||
           (activeOnHorizontal && !ExtensionMethods::IsBetween(direction.x, -LeastLean, LeastLean));
}

void TaskDisableTutorial::IsDraging(engine::Vec2 direction) {
    if (!CheckIf_CanActive(direction)) return;
    IScreenHub::Instance->Joystick()->Dragged.Remove(this, &TaskDisableTutorial::IsDraging);
    IScreenHub::Instance->TutorialHints()->HideActiveObject();
}

void TaskSetVisibleJoysick::Describe(engine::Type<TaskSetVisibleJoysick>& type) {
    type.Base<SingleTask>();
    type.Field("activeVertical", &TaskSetVisibleJoysick::activeVertical);
    type.Field("activeHorizontal", &TaskSetVisibleJoysick::activeHorizontal);
}

void TaskSetVisibleJoysick::DoTask() {
    // Each flag is passed inverted, the horizontal one first: vertical alone gives
    // SetJoystick(true, false, true). With neither flag the stick is left as it is.
    if (activeVertical || activeHorizontal) IScreenHub::Instance->SetJoystick(!activeHorizontal, !activeVertical, true);
}

void TotalRepairPlayer::Describe(engine::Type<TotalRepairPlayer>& type) {
    type.Base<SingleTask>();
    type.Field("id", &TotalRepairPlayer::id);
}

bool TotalRepairPlayer::CheckIf_CanActive() const {
    // An id without level data means no repair.
    const auto data = Levels::LevelsHelper::Instance().GetLevelData(id);
    return data && data->ShouldBeFullReward();
}

void TotalRepairPlayer::DoTask() {
    // A holder is also enabled and disabled while levels come and go, when there is no car.
    const auto level = Managers::LevelManager::Instance;
    if (level && level->GetPlayer() && CheckIf_CanActive()) level->GetPlayer()->RepairAll();
}

void SingleTaskHolder::Describe(engine::Type<SingleTaskHolder>& type) {
    type.Field("tasks", &SingleTaskHolder::tasks);
}

void SingleTaskHolder::Invoke(InvokeType moment) const {
    for (const auto& task : tasks) task->InvokeTask(moment);
}
