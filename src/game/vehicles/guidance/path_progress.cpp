/*
 * Measures how much of the lap the car has covered and shows it on a slider, next to a second
 * slider and a road marker for the record. Init takes the path and the car from a new level
 * manager and hooks its loop event. BeginLap then sets the start, length and record distance that
 * OnFrame reads until the next lap.
 */
#include "game/vehicles/guidance/path_progress.h"

#include "engine/canvas/controls/slider.h"
#include "engine/content/content_node.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

void PathProgress::Describe(engine::Type<PathProgress>& type) {
    type.Field("progress", &PathProgress::progress).Attribute(engine::Required{});
    type.Field("progressRecord", &PathProgress::progressRecord).Attribute(engine::Required{});
}

void PathProgress::Init() {
    const auto level = Managers::LevelManager::Instance;
    path = level->PlayerRoutixSource();
    veh = level->GetPlayer();
    level->OnLevelNewLoop.Add(this, &PathProgress::BeginLap);
    BeginLap();
}

void PathProgress::BeginLap() {
    const auto level = Managers::LevelManager::Instance;
    const auto finish = Managers::TrapManager::Instance ? Managers::TrapManager::Instance->GetTrapMeta() : nullptr;
    Routix::VertexPath& road = path->Path();
    // Must be set first, as FromStart subtracts it in the next line.
    startDistance = engine::ToInt(veh->Spline()->GetDistOnPath());
    // On a closed loop of 1000 with the start at 900 and the finish at 200, the difference of -700
    // wraps to a lap of 300.
    pathLenght = FromStart(finish ? finish->GetDistOnPath() : static_cast<float>(road.GetRoadLenght()));
    // The record counts over the whole run, so it lies in the lap in which the laps before it end short of it.
    recordDistance = static_cast<float>(level->DrivenDistRecord() - level->DrivenInEarlierLaps());
    // On a loop, a record beyond this lap is left for a later one. An open road has no later lap,
    // so there it shows however far it lies.
    const bool isInLap = recordDistance > 0 && !(road.IsClosedLoop() && recordDistance > pathLenght);

    progress->SetValue(0);
    SetActiveRecordSlider(isInLap);
    SetRecordMarker(isInLap);
}

void PathProgress::SetActiveRecordSlider(bool state) {
    progressRecord->Owner().SetActive(state);
    if (state) progressRecord->SetValue(ShareOfRun(recordDistance));
}

void PathProgress::SetRecordMarker(bool state) {
    // The marker is a root, where the canvas neither scales nor hides it.
    if (state && !recordMarker) {
        recordMarker = engine::Instantiate(GameManager::Instance->References()->RecordMarkerTemplate3D(),
                                           {.scene = Owner().GetScene()});
    }
    if (recordMarker) recordMarker->SetActive(state);
    if (!state) return;
    // The record counts from the lap's start, while the path is measured from its own beginning.
    const int distance = startDistance + engine::ToInt(recordDistance);
    Routix::VertexPath& road = path->Path();
    recordMarker->SetPose(road.GetPos_AtDistKD(distance), engine::LookRotation(road.GetDir_AtDist(distance)));
}

void PathProgress::OnCreate() {
    GameManager::NewLevelManager.Add(this, &PathProgress::Init);
    GameManager::VehicleLoaded.Add(this, &PathProgress::OnPlayerLoaded);
}

void PathProgress::OnFrame() {
    if (!veh || !path || !veh->IsDriving()) return;
    const float covered = FromStart(veh->Spline()->GetDistOnPath());
    progress->SetValue(ShareOfRun(covered));
    // Hides only the slider once the record is passed; the marker on the road stays until the next
    // lap begins.
    if (recordDistance > 0 && recordDistance < covered) SetActiveRecordSlider(false);
}

void PathProgress::OnDestroy() {
    // As a root object the marker does not go away with this one.
    if (recordMarker) recordMarker->Destroy();
}

float PathProgress::FromStart(float distance) const {
    const float way = distance - static_cast<float>(startDistance);
    const Routix::VertexPath& road = path->Path();
    return road.IsClosedLoop() ? engine::Repeat(way, road.Length()) : way;
}
