#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "game/vehicles/damage/vehicle_part.h"

namespace engine {
class Mesh;
}

namespace MeshBlend {

class PersistentBlendDataObject;

/// A mesh, and the fully damaged position of each of its vertices. Without those it takes the mesh's blend shape.
struct MeshBlendData {
    static void Describe(engine::Type<MeshBlendData>& type);

    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> deformedVertices;
};

/// The damaged shapes of a car's meshes.
class MeshBlendDataObject : public engine::Asset {
public:
    static void Describe(engine::Type<MeshBlendDataObject>& type);

    /// The first entry whose mesh has that name, or null.
    const MeshBlendData* Find(std::string_view id) const;

private:
    void OnLoaded() override;

    std::vector<MeshBlendData> blendData;
};

/// Shows its mesh between the intact and the damaged shape, by a weight for each vertex.
class MeshBlendWorker final : public engine::Component {
public:
    static void Describe(engine::Type<MeshBlendWorker>& type);

    /// Counts only before its creation.
    void SetBlendData(std::shared_ptr<MeshBlendDataObject> data, std::string id);
    const std::string& DataId() const { return dataId; }
    std::span<const float> Weights() const { return blendWeights; }
    /// The mean weight; 1 until the weights have first been applied.
    float DamageFactor() const { return damageFactor; }

    bool IsInAffectedRange(const engine::Vec3& point, float radius) const;
    /// Raises the weights around a point in the world: by `forceFactor` there, and by nothing at the radius.
    void Deform(const engine::Vec3& point, float radius, float forceFactor);
    /// Takes that share off every weight.
    void Repair(float repairFactor);
    /// Weights of another count are logged and taken as zeros.
    void SetDeformedState(std::span<const float> weights);
    /// Shows the intact mesh, and leaves the weights.
    void SetInitialState();
    /// Shows the weights as they are.
    void Refresh();

private:
    void OnCreate() override;
    /// Gives each vertex the weight that the function, which runs on several threads, has for its index.
    void Reweigh(const std::function<float(std::size_t)>& weightOf);

    std::shared_ptr<MeshBlendDataObject> blendData;
    std::string dataId;

    /// Null when the set-up is faulty.
    std::shared_ptr<const MeshBlendData> entry;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> currentVertices;
    std::vector<float> blendWeights;
    float damageFactor = 1;
};

/// Keeps a car's lasting damage: it applies the saved weights to its workers, and saves them when the car goes.
class MeshBlendManager final : public engine::Component {
public:
    static void Describe(engine::Type<MeshBlendManager>& type);

    const std::vector<engine::Ref<MeshBlendWorker>>& Workers() const { return workers; }
    void Deform(const engine::Vec3& hitPoint, float radius, float forceFactor);
    /// Takes that share off the damage; 1 is all of it.
    void Repair(float percent);
    void ApplyPersistentState();
    void SavePersistentState();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override { SavePersistentState(); }
    void OnRepair() { Repair(1); }
    void UpdatePersistentData(const MeshBlendWorker& worker);

    std::vector<engine::Ref<MeshBlendWorker>> workers;
    engine::Ref<QNVehiclePhysics::Vehicle> vehicle;
    std::shared_ptr<PersistentBlendDataObject> savedState;
};

/// The part that goes with a blend worker. Hits do not reach it, and it never falls off.
class VehicleDeformablePart final : public engine::Component, public QNVehiclePhysics::IVehiclePart {
public:
    static void Describe(engine::Type<VehicleDeformablePart>& type);

    AttributeTypeVehicle PartType() const override { return partType; }
    bool IsDetached() const override { return false; }
    bool IsDetachable() const { return isDetachable; }
    /// Throws.
    void Attach() override;
    void Damage(float value) override;
    float GetHealth() const override { return health; }
    void SetHealth(float value);
    float GetHealthPercent() const override;
    void OnVehicleCollision(const CollisionInfo& /*info*/) override {}
    void Repair() override { Repair(100); }
    /// Gives back that percentage of its health; 100 is all of it.
    void Repair(float percent) override;

private:
    void OnCreate() override;

    AttributeTypeVehicle partType{};
    bool isDetachable = false;
    float health = 0;
    float healthMax = 0;
};

}  // namespace MeshBlend
