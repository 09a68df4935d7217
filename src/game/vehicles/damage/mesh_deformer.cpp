/*
 * Shows damage on a panel's mesh in three ways. MeshDeformer pushes vertices at the place of a hit
 * and leaves the dents in the mesh itself, so it keeps a copy of the intact vertices for repairs.
 * MeshMorpher and MeshBlendShape remember no hits: after the base class has changed the condition,
 * Recalculate works the look out afresh from CurrentHP. A deformer or morpher without a vehicle
 * leaves its renderer or mesh null, and its later calls then leave the mesh alone.
 */
#include "game/vehicles/damage/mesh_deformer.h"

#include "engine/async/parallel.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/runtime/log.h"
#include "game/flow/enums.h"
#include "game/vehicles/car/vehicle.h"

namespace QNVehiclePhysics {
namespace {

using engine::Vec3;

/// A morpher's collider keeps its own shape when the panel has this many vertices.
constexpr std::size_t TooManyForCollider = 256;

// Acts on a mesh collider; a panel with another kind of collider, or none, is left as it is.
void ShapeColliderLike(const engine::Component& panel, const std::shared_ptr<engine::Mesh>& mesh) {
    if (const auto collider = panel.Get<engine::MeshCollider>()) {
        collider->SetConvex(true);
        collider->SetMesh(mesh);
    }
}

float BlendRadiusOf(PartType partType) {
    return partType == PartType::Body ? 5.0f : partType == PartType::Hood ? 3.0f : 2.0f;
}

}  // namespace

void MeshDeformerSetup::Describe(engine::Type<MeshDeformerSetup>& type) {
    type.Field("radius", &MeshDeformerSetup::radius);
    type.Field("deform_multiplier", &MeshDeformerSetup::deformMultiplier);
}

void MeshDeformer::Describe(engine::Type<MeshDeformer>& type) {
    type.Base<BaseDeformable>();
    type.Field("forceMod", &MeshDeformer::forceMod);
}

void MeshDeformer::OnCreate() {
    BaseDeformable::OnCreate();
    if (!vehicle) return;
    renderer = Get<engine::MeshRenderer>();
    // This copy has to be taken before the first dent, because Repair writes it back as the
    // undamaged shape.
    intactVertices = renderer->OwnMesh()->Vertices();
    ShapeColliderLike(*this, renderer->OwnMesh());
}

void MeshDeformer::OnVehicleCollision(const CollisionInfo& info) {
    if (!renderer || !vehicle || !vehicle->DeformSetup() || !IsCollisionLegit(info.collPoint)) return;
    const MeshDeformerSetup& setup = *vehicle->DeformSetup();
    // A radius of 0 turns dents off, and would otherwise divide by zero in the falloff below.
    if (setup.Radius() == 0) return;

    // The vertices are in the panel's own space, so the point and the normal of the hit are
    // brought there first.
    const Vec3 point = Owner().PointToLocal(info.collPoint);
    // The depth grows with the frame time: a force of 100 in a frame of 0.02 s, with both
    // multipliers at 1, gives 2.
    const float depth = info.hitForce * forceMod * setup.DeformMultiplier() * engine::Time::Delta();
    const Vec3 push = Owner().DirectionToLocal(info.collNormal) * depth;
    // With a radius of 0.2 this is 25. A vertex at the hit takes the whole push, one 0.2 away
    // takes 1 / (1 + 0.04 * 25), a half, and one 0.4 away a fifth. The push fades but has no edge
    // where it stops.
    const float falloff = 1 / (setup.Radius() * setup.Radius());

    std::vector<Vec3> vertices = renderer->OwnMesh()->Vertices();
    // Every index writes its own vertex alone, so the batches need no lock.
    engine::ParallelFor(vertices.size(), VertexBatch, [&](std::size_t index) {
        vertices[index] += push / (1 + engine::LengthSquared(vertices[index] - point) * falloff);
    });
    renderer->OwnMesh()->SetVertices(vertices);
}

// The value matters to the base class alone; the mesh goes back to its intact shape whatever the
// amount.
void MeshDeformer::Repair(float value) {
    BaseDeformable::Repair(value);
    if (!renderer) return;
    // A blend shape on the same mesh is another panel's business, and stays as it is.
    const float blendWeight = renderer->BlendWeight();
    // The weight is 0 just while the vertices are replaced; the weight read before is then set
    // again.
    renderer->SetBlendWeight(0);
    renderer->OwnMesh()->SetVertices(intactVertices);
    renderer->SetBlendWeight(blendWeight);
    renderer->OwnMesh()->RecalculateBounds();
}

void MeshMorpher::Describe(engine::Type<MeshMorpher>& type) {
    type.Base<BaseDeformable>();
    type.Field("morphMesh", &MeshMorpher::morphMesh);
}

void MeshMorpher::OnCreate() {
    // Recalculate calls this too, so it can run ahead of the engine's own call. The flag is set
    // before the early returns below, so a morpher that finds no vehicle or no damaged shape does
    // not look again.
    if (std::exchange(isPrepared, true)) return;
    BaseDeformable::OnCreate();
    if (!vehicle) return;

    const auto shown = Get<engine::MeshRenderer>()->OwnMesh();
    intactVertices = shown->Vertices();
    // A panel of 255 vertices gets its mesh as collider; one of 256 does not.
    if (intactVertices.size() < TooManyForCollider) ShapeColliderLike(*this, shown);
    // A mesh set in the content wins over the blend shape. The blend shape's points are taken as
    // whole positions, not as offsets.
    if (!morphMesh && !shown->BlendShape().empty()) {
        morphMesh = std::make_shared<engine::Mesh>(shown->BlendShape(), shown->Faces(), shown->Labels());
    }
    if (!morphMesh) return;

    // Recalculate pairs the vertices by index, so unequal counts would read past the end of the
    // shorter list. Leaving the mesh null turns the morphing off.
    if (morphMesh->Vertices().size() == intactVertices.size()) {
        mesh = shown;
    } else {
        engine::Log::Warning("{} vertex count not equal", Name());
        engine::Log::Warning("{}:{}, {}:{}", shown->Name(), intactVertices.size(), morphMesh->Name(),
                             morphMesh->Vertices().size());
    }
}

// The base class goes first, because Recalculate reads the condition that it has just changed.
void MeshMorpher::Damage(float force) {
    BaseDeformable::Damage(force);
    Recalculate();
}

void MeshMorpher::Repair(float value) {
    BaseDeformable::Repair(value);
    Recalculate();
}

void MeshMorpher::Recalculate() {
    OnCreate();
    if (!mesh) return;

    const std::vector<Vec3>& damaged = morphMesh->Vertices();
    // At a condition of 0.75 the share is 0.25, so a vertex at 0 whose damaged place is 0.4 moves
    // to 0.1.
    const float share = 1 - CurrentHP();
    // Starting from the intact vertices each time keeps repeated calls from adding up, and lets a
    // repair move the shape back.
    std::vector<Vec3> vertices = intactVertices;
    engine::ParallelFor(vertices.size(), VertexBatch, [&](std::size_t index) {
        vertices[index] = engine::Lerp(vertices[index], damaged[index], share);
    });
    mesh->SetVertices(vertices);
    mesh->RecalculateBounds();
}

void MeshBlendShape::Describe(engine::Type<MeshBlendShape>& type) {
    type.Base<BaseDeformable>();
}

void MeshBlendShape::OnCreate() {
    BaseDeformable::OnCreate();
    SetColRadius(BlendRadiusOf(PartType()));
}

void MeshBlendShape::Damage(float force) {
    BaseDeformable::Damage(force);
    Recalculate();
}

void MeshBlendShape::Repair(float value) {
    BaseDeformable::Repair(value);
    Recalculate();
}

void MeshBlendShape::Recalculate() {
    // The weight is the lost share of the condition: 0.3 left shows as 0.7.
    if (const auto renderer = Get<engine::MeshRenderer>()) renderer->SetBlendWeight(1 - CurrentHP());
}

}  // namespace QNVehiclePhysics
