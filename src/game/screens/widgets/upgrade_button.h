#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace QNVehiclePhysics {
class Vehicle;
}

class AttributeBasic;
enum class AttributeType;

/// Shows a level as a row of lit marks.
class ProgressLevelsUI final : public engine::Component {
public:
    static void Describe(engine::Type<ProgressLevelsUI>& type);

    int MaxLevel() const { return static_cast<int>(activeElements.size()); }
    /// The level is clamped to the marks that there are.
    void SetLevel(int newLevel);
    void IncreaseLevel() { SetLevel(currentLevel + 1); }
    void DecreaseLevel() { SetLevel(currentLevel - 1); }

private:
    int currentLevel = 0;
    std::vector<engine::Ref<engine::Image>> activeElements;
};

namespace Levels::UI {

/// The garage's button for one attribute of a car. It sells the next level for gold.
class UpgradeButton final : public engine::Component {
public:
    static void Describe(engine::Type<UpgradeButton>& type);

    /// After each press, when the garage refreshes all its buttons.
    engine::Event<> Pressed;

    void Initialize(engine::Ref<QNVehiclePhysics::Vehicle> vehicle);
    void UpdateVisuals();
    void OnUpgradePressed();

private:
    /// Binds the attribute of the player's present car when the last car has gone. Answers whether there is one.
    bool EnsureBound();
    void Bind(QNVehiclePhysics::Vehicle& vehicle);

    AttributeType partType{};
    engine::Ref<ProgressLevelsUI> progress;
    /// These two may be left out.
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Button> button;

    engine::Ref<AttributeBasic> attribute;
};

}  // namespace Levels::UI

/// Gives an object a punch in scale when a control asks for one.
class UIEventsElement final : public engine::Component {
public:
    static void Describe(engine::Type<UIEventsElement>& type);

    void PunchScaleAnimation();

private:
    engine::Ref<engine::Object> transform;
    engine::Vec3 punchScale{0.9f};
    float duration = 1;
    int vibration = 1;
    float elasticity = 1;

    engine::RoutineHandle punch;
};
