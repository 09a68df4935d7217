#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/contact.h"
#include "engine/runtime/system.h"
#include "engine/scene/layers.h"

namespace engine {

class Joint;

namespace simulation {
enum class MeetingKind;
struct Meeting;
class World;
}  // namespace simulation

/// Keeps the simulation and the scenes in agreement: it takes in what was written to transforms, steps, writes the
/// poses back and tells the listeners.
class PhysicsSystem final : public System {
public:
    /// Holds the layer matrix and the named materials.
    static constexpr std::string_view SettingsFile = "physics.json";

    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem& Current();

    /// The simulation, with all writes of transforms and colliders taken in.
    simulation::World& SyncedWorld();

    void BeginStep() override;
    void Simulate() override;
    void EndSteps() override;

private:
    friend class Body;
    friend class Collider;
    friend class Joint;

    struct Report {
        simulation::MeetingKind kind;
        Contact contact;
    };

    void LoadLayerMatrix();
    bool MayMeet(const Collider& first, const Collider& second) const;
    void ShowMovingBodies(float fraction);
    void ShowDisplacedBodies(float fraction);
    void Queue(const simulation::Meeting& meeting);
    void Deliver(const Report& report);

    std::unique_ptr<simulation::World> world;
    /// For each layer, those that it meets.
    std::array<LayerMask, Layers::Count> layerMatrix;

    std::vector<Ref<Body>> staleBodies;
    std::vector<Ref<Collider>> staleColliders;
    std::vector<Joint*> joints;
    bool hasLooseJoints = false;

    /// The bodies that the last step moved.
    std::vector<Ref<Body>> movingBodies;
    /// The object whose pose is being written, and the dynamic bodies below it, which must be put back.
    const Object* shownObject = nullptr;
    std::vector<Ref<Body>> displacedBodies;
    bool showsTruePoses = true;

    std::vector<Report> reports;
    std::vector<Ref<Component>> listeners;
};

}  // namespace engine
