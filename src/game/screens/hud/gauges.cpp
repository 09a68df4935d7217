/*
 * Drives two gauges of the HUD: a warning for low health or fuel, and the needle of the
 * speedometer. For the warning, OnLevelStarted fetches the maximum, and each SetValue then decides
 * whether it shows, which stage it is in and whether the splash is active. The speedometer is not
 * told of changes; it reads the player's car every frame and turns the speed into an angle.
 */
#include "game/screens/hud/gauges.h"

#include <array>

#include "engine/animation/animation_player.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/vehicles/car/vehicle.h"

using Managers::LevelManager;

namespace {

// The highest index into both the threshold rows and the animation clips, which must therefore
// match one to one from 0 to 3.
constexpr int LastStage = 3;
constexpr int FirstSplashStage = 2;
/// How far above the input speed the dial ends, in km/h.
constexpr float TopZoneWidth = 5;

}  // namespace

void ValueDisplayStages::Describe(engine::Type<ValueDisplayStages>& type) {
    type.Field("valueDisplayType", &ValueDisplayStages::valueDisplayType);
    type.Field("stages", &ValueDisplayStages::stages);
    type.Field("warningImage", &ValueDisplayStages::warningImage);
    type.Field("textValue", &ValueDisplayStages::textValue).Attribute(engine::Required{});
    type.Field("anim", &ValueDisplayStages::anim);
    type.Field("splash", &ValueDisplayStages::splash);
    type.Field("animStage0", &ValueDisplayStages::animStage0);
    type.Field("animStage1", &ValueDisplayStages::animStage1);
    type.Field("animStage2", &ValueDisplayStages::animStage2);
    type.Field("animStage3", &ValueDisplayStages::animStage3);
    type.Field("valueToTest", &ValueDisplayStages::valueToTest);
    type.Method("Tests", &ValueDisplayStages::Tests);
}

// Needs the level manager and the player's car to exist already. For the type None the maximum
// stays 0.
void ValueDisplayStages::OnLevelStarted() {
    if (valueDisplayType == ValueDisplayType::None) return;
    AttributeHolder& attributes = *LevelManager::Instance->GetPlayer()->AttHolder();
    maxValue = valueDisplayType == ValueDisplayType::HP ? attributes.GetHealthMaxValue() : attributes.GetFuelMaxValue();
}

void ValueDisplayStages::SetValue(float value) {
    const bool isShown = CheckIf_Enable(value);
    Owner().SetActive(isShown);
    if (isShown) {
        textValue->SetText(std::to_string(engine::ToInt(std::round(value))));
        EnterStageOf(value);
    }
    // Reads the stage, so it has to follow EnterStageOf. The visibility is tested too, because a
    // hidden warning still remembers its last stage.
    if (splash) splash->SetActive(isShown && currentStateIndex >= FirstSplashStage);
}

// The maximum is kept, so percentages go on working without another OnLevelStarted.
void ValueDisplayStages::Reset() {
    currentStateIndex = NoStage;
    textValue->SetText("0");
    anim->PlayClip(animStage0);
    warningImage->Owner().SetActive(false);
    Owner().SetActive(false);
    if (splash) splash->SetActive(false);
}

// Without a maximum the result is infinite, which avoids a division by zero and lies below no
// finite threshold. With a maximum of 200, a value of 30 gives 15.
float ValueDisplayStages::PercentOf(float value) const {
    return maxValue > 0 ? value / maxValue * 100 : engine::Infinity;
}

// Either threshold is enough. With limits of 20 and 25 percent and a maximum of 200, a value of 40
// is not below 20 but is 20 percent, so the warning shows. A value exactly on a limit does not
// count here, whereas in CheckCondition it does.
bool ValueDisplayStages::CheckIf_Enable(float value) const {
    return value < stages.at(0).valueToStart || PercentOf(value) < stages.at(0).percentToStart;
}

bool ValueDisplayStages::CheckCondition(float value, int stageID) const {
    return value <= stages.at(stageID).valueToStart || PercentOf(value) <= stages.at(stageID).percentToStart;
}

void ValueDisplayStages::EnterStageOf(float value) {
    const std::array clips{&animStage0, &animStage1, &animStage2, &animStage3};
    // Goes from the most urgent stage down, since a low value meets the milder conditions as well.
    // If only percentages decide and rows 1 to 3 hold 30, 20 and 10, then 15 percent fails row 3
    // and enters stage 2. When no row matches, the stage and the clip stay as they are.
    for (int stage = LastStage; stage > 0; --stage) {
        if (!CheckCondition(value, stage)) continue;
        currentStateIndex = stage;
        // SetValue may come again within one stage; the comparison keeps a clip that is already
        // set from being started anew.
        if (anim->Clip() != *clips[stage]) anim->PlayClip(*clips[stage]);
        return;
    }
}

namespace UI {

void Speedometr::Describe(engine::Type<Speedometr>& type) {
    type.Field("angle_0", &Speedometr::angle_0);
    type.Field("angle_min", &Speedometr::angle_min);
    type.Field("angle_default", &Speedometr::angle_default);
    type.Field("angle_inputSpeed", &Speedometr::angle_inputSpeed);
    type.Field("angle_100", &Speedometr::angle_100);
    type.Field("arrow", &Speedometr::arrow);
    type.Field("speedLabel", &Speedometr::speedLabel);
}

// Expects the limits in rising order. Neighbouring zones share the angle at their border, so the
// needle does not jump there. With limits of 40, 80 and 120, a speed of 60 lies halfway through
// the second zone and gives the angle midway between angle_min and angle_default.
float Speedometr::AngleAt(float speed, const Limits& limits) const {
    const auto within = [speed](float startSpeed, float endSpeed, float startAngle, float endAngle) {
        return engine::Lerp(startAngle, endAngle, engine::InverseLerp(startSpeed, endSpeed, speed));
    };
    const auto [slow, usual, fast] = limits;
    if (speed <= slow) return within(0, slow, angle_0, angle_min);
    if (speed <= usual) return within(slow, usual, angle_min, angle_default);
    if (speed <= fast) return within(usual, fast, angle_default, angle_inputSpeed);
    return within(fast, fast + TopZoneWidth, angle_inputSpeed, angle_100);
}

void Speedometr::OnFrame() {
    if (!LevelManager::Instance || !LevelManager::Instance->GetPlayer()) return;
    const QNVehiclePhysics::Vehicle& car = *LevelManager::Instance->GetPlayer();
    const float speed = car.GetCurrSpeedINT();
    if (speedLabel) speedLabel->SetText(std::to_string(engine::ToInt(std::max(speed, 0.0f))));
    // At a standstill or in reverse the label reads 0, and the needle keeps its last rotation.
    if (speed <= 0) return;
    const Limits limits{static_cast<float>(car.GetMinSpeed()), static_cast<float>(car.GetCurrDefaultSpeed()),
                        static_cast<float>(car.GetCurrSpeedInput())};
    arrow->SetLocalRotation(engine::FromEuler({0, 0, AngleAt(speed, limits)}));
}

}  // namespace UI
