#pragma once

#include <memory>
#include <vector>

#include "engine/content/assets.h"
#include "game/vehicles/damage/base_deformable.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace QNVehiclePhysics {

/// How wide and how deep a car's dents are.
class MeshDeformerSetup : public engine::Asset {
public:
    static void Describe(engine::Type<MeshDeformerSetup>& type);

    float Radius() const { return radius; }
    float DeformMultiplier() const { return deformMultiplier; }

private:
    /// The distance from a hit at which the dent is half as deep.
    float radius = 0.2f;
    float deformMultiplier = 1;
};

/// Pushes a dent into its mesh at each hit. Dents add up, and any repair removes them all.
class MeshDeformer final : public BaseDeformable {
public:
    static void Describe(engine::Type<MeshDeformer>& type);

    void OnVehicleCollision(const CollisionInfo& info) override;
    void Repair(float value) override;

private:
    void OnCreate() override;

    float forceMod = 1;
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<engine::Vec3> intactVertices;
};

/// Blends its mesh towards a damaged one as its condition falls.
class MeshMorpher final : public BaseDeformable {
public:
    static void Describe(engine::Type<MeshMorpher>& type);

    void Damage(float force) override;
    void Repair(float value) override;
    void Recalculate() override;

    /// The fully damaged shape.
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return morphMesh; }

private:
    void OnCreate() override;

    /// Without one, the blend shape of its own mesh serves.
    std::shared_ptr<engine::Mesh> morphMesh;
    /// Null when it has nothing to morph.
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vec3> intactVertices;
    bool isPrepared = false;
};

/// Shows its condition by the blend shape of its mesh.
class MeshBlendShape final : public BaseDeformable {
public:
    static void Describe(engine::Type<MeshBlendShape>& type);

    void Damage(float force) override;
    void Repair(float value) override;
    void Recalculate() override;

private:
    void OnCreate() override;
};

}  // namespace QNVehiclePhysics
