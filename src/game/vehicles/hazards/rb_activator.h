#pragma once

#include <vector>

#include "engine/physics/contact.h"
#include "game/vehicles/hazards/stored_poses.h"

namespace engine {
class Body;
class Renderer;
}  // namespace engine

/// The collider that a piece of a prop is given.
enum class ColliderType { Mesh, MeshConvex, Box, Sphere, None };

/// A prop that stands still until a car enters its trigger, and then falls into free pieces.
class RBActivator : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<RBActivator>& type);

    /// The car that an object belongs to, or else the object itself.
    static engine::Ref<engine::Object> FindRealVeh(engine::Object& object);
    /// The object's body, added if there is none, and made as light as a piece.
    static engine::Ref<engine::Body> TryFindRB(engine::Object& object);

    /// Arms it again, for the next lap.
    virtual void Restore();
    /// Gives it the usual trigger, a sphere that reaches a little into the ground.
    void AdjustTrigger();
    /// Stands it on the track below, if there is one.
    void SnapToGround();
    void Arm() { isEnabled = true; }
    void Disarm() { isEnabled = false; }
    bool WasTriggered() const { return wasTriggered; }

    engine::Event<> OnHitted;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
    /// Runs during a hit, before the pieces come loose.
    virtual void OnTriggerEnterPart2(engine::Collider& /*other*/) {}

    /// Draws a push: upwards, and to a random side.
    engine::Vec3 CalculateForce() const;
    void AddForce(const engine::Vec3& force);

    /// The car of the last hit.
    engine::Ref<engine::Object> vehTransform;
    float carVelocityReductionPercent = 0;
    /// Whether a car that runs into its solid colliders pushes it.
    bool useForceOnCollision = false;

private:
    void OnNewLap();
    bool IsOnePiece() const;
    void AddRigidBody();
    void PreparePiece(engine::Object& piece, ColliderType collider);
    void SetActiveRigidBody(bool state);
    void SetIntactShown(bool state);

    /// Whether it is armed; cars pass through one that is not.
    bool isEnabled = true;
    bool wasTriggered = false;
    /// Whether `Restore` puts it and its pieces back where they were created.
    bool useRestorePos = false;
    /// For a prop that no trap looks after.
    bool restoresEachLap = false;
    bool changeTag = true;
    /// Makes the pieces' bodies at creation, so that a hit only switches them on.
    bool cacheParts = false;
    /// Solid until the hit.
    engine::Ref<engine::Collider> optionalBaseColl;
    ColliderType colliderToAdd = ColliderType::MeshConvex;
    /// The pieces. Without any, the prop itself is the one piece.
    std::vector<engine::Ref<engine::Object>> parts;
    /// Whether the pieces show only while they are loose.
    bool showPartsOnHit = false;
    std::vector<engine::Ref<engine::Object>> partsDisableOnHit;
    std::vector<engine::Ref<engine::Component>> componentsDisabledOnHit;
    std::vector<engine::Ref<engine::Renderer>> renderDisabledOnHit;
    float spreadXZ = 200;
    float forceUp = 200;

    std::vector<engine::Ref<engine::Body>> partsRB;
    std::vector<engine::Ref<engine::Collider>> partsCollider;
    /// The body that takes the push.
    engine::Ref<engine::Body> rbBase;
    StoredPoses initPoses;
    bool rbAdded = false;
};
