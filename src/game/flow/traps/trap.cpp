/*
 * Relays the stages of a trap, from preparing to reset, to the elements that joined it through
 * ConnectElement when they were created. The trap tests its own laps on entry and tells the
 * TrapManager, while each element decides for itself whether it can be prepared or set off. Both
 * measure their distance along the player's path on demand and keep the result, so anything that
 * moves them has to do so before the first GetDistOnPath.
 */
#include "game/flow/traps/trap.h"

#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/trap_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/path/routix_source.h"

using Managers::LevelManager;
using Managers::TrapManager;

namespace {

Routix::VertexPath& PlayerPath() {
    return LevelManager::Instance->PlayerRoutixSource()->Path();
}

template <class T>
void DescribeLoopRange(engine::Type<T>& type) {
    type.Field("activeOnLoop", &LoopRange::activeOnLoop);
    type.Field("deactiveOnLoop", &LoopRange::deactiveOnLoop);
}

}  // namespace

// The upper end is excluded: with activeOnLoop 2 and deactiveOnLoop 4, it holds on laps 2 and 3.
bool LoopRange::IsAvailableNow() const {
    return IsAvailableForLoop(LevelManager::Instance->LoopCount());
}

void Trap::Describe(engine::Type<Trap>& type) {
    type.Field("startPoint", &Trap::startPoint);
    DescribeLoopRange(type);
    type.Field("changeCameraOffset", &Trap::changeCameraOffset);
    type.Field("backCamera", &Trap::backCamera);
    type.Field("upCamera", &Trap::upCamera);
    type.Field("rightCamera", &Trap::rightCamera);
}

void Trap::OnPrepare() {
    for (const auto& element : trapsElementList) element->TryPrepare();
}

void Trap::OnTrapEnter() {
    if (!CheckIf_CanBeActivated()) return;
    TrapManager::Instance->OnTrapEnter(this);
    for (const auto& element : trapsElementList) element->OnTrapEnter();
    if (changeCameraOffset) VehicleCameraFollow::Instance->SetOffset(backCamera, upCamera, rightCamera);
}

void Trap::OnTrapExit() {
    if (changeCameraOffset) VehicleCameraFollow::Instance->Reset();
    for (const auto& element : trapsElementList) {
        if (element->Owner().IsActiveInHierarchy()) element->OnTrapExit();
    }
    TrapManager::Instance->OnTrapExit();
}

// Loops over a copy, since a push_back during the loop could invalidate its iterators; an element
// that joins meanwhile is not reset in this pass.
void Trap::OnResetTrap() {
    StopAllRoutines();
    // Activating an element can create others, which join the list.
    for (const auto& element : std::vector(trapsElementList)) {
        // Elements switched off during the run are brought back here, though OnTrapExit passes
        // over them.
        element->Owner().SetActive(true);
        element->OnResetTrap();
    }
}

void Trap::OnLoopEnd() {
    for (const auto& element : trapsElementList) element->OnLoopEnd();
}

float Trap::GetDistOnPath() {
    // Zero stands for not yet measured, so a trap at distance 0 is measured on each call.
    if (distAtPath != 0) return distAtPath;
    const engine::Vec3 position = startPoint ? startPoint->Position() : Owner().Position();
    distAtPath = GameManager::Instance->UseMethod3() ? static_cast<float>(PlayerPath().GetDistanceKDTree1(position))
                                                     : PlayerPath().GetClosestDistanceAlongPath(position);
    return distAtPath;
}

void TrapElement::Describe(engine::Type<TrapElement>& type) {
    type.Field("startDelay", &TrapElement::startDelay);
    DescribeLoopRange(type);
    type.Field("parentTrap", &TrapElement::parentTrap);
    type.Field("soundOnTrapEnter", &TrapElement::soundOnTrapEnter);
}

// An override has to call this, or the trap never relays anything to the element.
void TrapElement::OnCreate() {
    if (!parentTrap) GetTrapFromParent();
    parentTrap->ConnectElement(this);
}

void TrapElement::TryPrepare() {
    if (CheckIf_CanBePrepared()) OnPrepare();
}

void TrapElement::OnTrapEnter() {
    if (!CheckIf_CanBeActivated()) return;
    // The flag tells the entry from its repeat. With a startDelay of 2, the entry sets it and
    // starts the routine; two seconds later the routine's call finds it set, clears it and starts
    // no other. Without it the repeats would never end. The object is tested again because an
    // override of CheckIf_CanBeActivated may let an inactive one through.
    avoidDelay = startDelay > 0 && !avoidDelay && Owner().IsActiveInHierarchy();
    if (avoidDelay) Start(IEOnTrapEnterDelay());
    Activate();
}

engine::Routine TrapElement::IEOnTrapEnterDelay() {
    co_await engine::Seconds(startDelay);
    OnTrapEnter();
}

void TrapElement::CancelDelay() {
    StopAllRoutines();
    // Left set, it would make the next entry pass for the repeat and start no delay.
    avoidDelay = false;
}

bool TrapElement::CheckIf_CanBePrepared() const {
    return IsAvailableNow() && Owner().IsActiveInHierarchy();
}

float TrapElement::GetDistOnPath() {
    if (distAtPath == 0) distAtPath = static_cast<float>(PlayerPath().GetDistanceKDTree1(Owner().Position()));
    return distAtPath;
}

void TrapElement::PlaySound() const {
    engine::Sounds::Play(soundOnTrapEnter, Owner().Position());
}

void TrapElement::GetTrapFromParent() {
    parentTrap = Owner().Parent()->Get<Trap>();
}

void TrapElement::SnapToPath() {
    const auto road = engine::Scenes::FindTagged("PlayerPath")->Get<Routix::RoutixSource>();
    Owner().SetPosition(road->Path().GetClosestPointOnPath(Owner().Position()));
}

// Needs parentTrap to be set and to have a start point; there is no fallback to the trap's own
// place, as there is in Trap::GetDistOnPath.
void TrapElement::SnapToEnterTrigger() {
    Owner().SetPosition(parentTrap->StartPoint()->Position());
}
