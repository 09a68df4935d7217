#pragma once

#include "engine/scene/component.h"
#include "game/flow/boot/screen_hub.h"

namespace engine {
class Image;
}

/// The warning lamp of one part of the player's car.
class PartIcon final : public engine::Component {
public:
    static void Describe(engine::Type<PartIcon>& type);

    void SetActive(bool state) { Owner().SetActive(state); }
    /// The layout's own colour stands for yellow until another one has been asked for.
    void SetColorImage(ColorType colorType);

private:
    engine::Ref<engine::Image> imageColor;
    ColorType lastColorType{};
};

/// The player's health bar, with a lamp each for the engine, the steering, the bumper and the brakes.
class PlayerBar final : public engine::Component, public IPartIcons {
public:
    static void Describe(engine::Type<PlayerBar>& type);

    void HideAllIcons();
    // A part without a lamp is ignored; a value outside the enumeration throws.
    void SetActivePartIcon(bool state, AttributeTypeVehicle typeVehicle) override;
    void SetColorPartIcon(AttributeTypeVehicle typeVehicle, ColorType colorType) override;
    void SetFill(float value, float max);

private:
    engine::Ref<PartIcon> IconOf(AttributeTypeVehicle typeVehicle) const;

    engine::Ref<engine::Image> hpImage;
    engine::Ref<PartIcon> partIconEngine;
    engine::Ref<PartIcon> partIconHandling;
    engine::Ref<PartIcon> partIconBumper;
    engine::Ref<PartIcon> partIconBrakes;
};
