#pragma once

#include "engine/physics/contact.h"

/// A zone that flings a car which enters its trigger along the car's own up and forward axes.
class AddForce : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<AddForce>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void Push(engine::Object& car) const;

    bool detectPlayer = true;
    bool detectBot = false;
    /// The push also leads a little away from this.
    engine::Ref<engine::Object> goal;
    /// Both in thousands of newton seconds: metres a second for a car of a tonne.
    float forceForward = 0;
    float forceUp = 0;

    /// The real time until which the player is not pushed again.
    double cooldownEnd = 0;
};
