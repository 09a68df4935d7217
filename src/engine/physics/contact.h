#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// The moment at which two colliders begin to touch, as one of them sees it.
struct Contact {
    Ref<Collider> own;
    Ref<Collider> other;
    /// Where they first touch; if faces land flat on each other, the middle of what touches.
    Vec3 point;
    /// Points into the own collider.
    Vec3 normal;
    /// The other's velocity at the point less the own, before the impact changed either.
    Vec3 relativeVelocity;
};

// A component listens by deriving from one of these. It hears of the colliders on its own object and, if that object
// has a body, of all the body's colliders. It hears even while it is disabled, as long as its object is active.

class ContactListener {
public:
    virtual ~ContactListener() = default;

    /// Once for each pair of colliders, on both sides.
    virtual void OnContact(const Contact& contact) = 0;
};

/// Listens on the side of the trigger. A trigger notices solid colliders, provided that it or they have a body.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// Not called when either collider is switched off or destroyed.
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
