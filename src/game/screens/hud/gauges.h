#pragma once

#include <memory>
#include <vector>

#include "game/flow/level/level_elements.h"

namespace engine {
class AnimationClip;
class AnimationPlayer;
class Image;
class Text;
}  // namespace engine

enum class ValueDisplayType { None, Fuel, HP };

/// A warning that appears when the player's health or fuel runs low, and grows more urgent in three stages.
class ValueDisplayStages final : public engine::Component {
public:
    static constexpr int NoStage = -1;

    static void Describe(engine::Type<ValueDisplayStages>& type);

    /// Takes its maximum from the player's car. Until then only the absolute thresholds act.
    void OnLevelStarted();
    /// A value that rises again hides the warning, but leaves its stage.
    void SetValue(float value);
    void Reset();

    float MaxValue() const { return maxValue; }
    int CurrentStage() const { return currentStateIndex; }

private:
    float PercentOf(float value) const;
    bool CheckIf_Enable(float value) const;
    bool CheckCondition(float value, int stageID) const;
    void EnterStageOf(float value);
    void Tests() { SetValue(valueToTest); }

    ValueDisplayType valueDisplayType = ValueDisplayType::None;
    /// Four rows: below the first it shows, and the others begin the stages.
    std::vector<StartStage> stages;
    engine::Ref<engine::Image> warningImage;
    engine::Ref<engine::Text> textValue;
    engine::Ref<engine::AnimationPlayer> anim;
    /// Active in the last two stages. It may be left out.
    engine::Ref<engine::Object> splash;
    std::shared_ptr<engine::AnimationClip> animStage0;
    std::shared_ptr<engine::AnimationClip> animStage1;
    std::shared_ptr<engine::AnimationClip> animStage2;
    std::shared_ptr<engine::AnimationClip> animStage3;
    float valueToTest = 0;

    int currentStateIndex = NoStage;
    float maxValue = 0;
};

namespace UI {

/// Turns a needle through four zones, which end at the car's minimum, default and input speeds and a little beyond.
class Speedometr final : public engine::Component {
public:
    /// In km/h.
    struct Limits {
        float minSpeed = 0;
        float defaultSpeed = 0;
        float inputSpeed = 0;
    };

    static void Describe(engine::Type<Speedometr>& type);

    /// The needle's angle in degrees.
    float AngleAt(float speed, const Limits& limits) const;

private:
    void OnFrame() override;

    float angle_0 = 0;
    float angle_min = 0;
    float angle_default = 0;
    float angle_inputSpeed = 0;
    float angle_100 = 0;
    engine::Ref<engine::Object> arrow;
    /// It may be left out.
    engine::Ref<engine::Text> speedLabel;
};

}  // namespace UI
