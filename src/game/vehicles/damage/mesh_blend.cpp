/*
 * Blends car meshes between an intact and a damaged shape by a weight for each vertex, and carries
 * those weights over into saved data. A hit or a repair goes through MeshBlendManager to its
 * workers, whose changes all pass through Reweigh; the manager then copies the new weights to the
 * saved state. A worker can take weights only after its OnCreate has matched the mesh to its data.
 * VehicleDeformablePart keeps a separate health figure that does not alter the weights.
 */
#include "game/vehicles/damage/mesh_blend.h"

#include "engine/async/parallel.h"
#include "engine/render/renderer.h"
#include "engine/runtime/log.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/base_deformable.h"
#include "game/vehicles/damage/persistent_damage.h"

namespace MeshBlend {

using engine::Vec3;
using QNVehiclePhysics::Vehicle;

void MeshBlendData::Describe(engine::Type<MeshBlendData>& type) {
    type.Field("mesh", &MeshBlendData::mesh);
    type.Field("deformedVertices", &MeshBlendData::deformedVertices);
}

void MeshBlendDataObject::Describe(engine::Type<MeshBlendDataObject>& type) {
    type.Field("blendData", &MeshBlendDataObject::blendData);
}

void MeshBlendDataObject::OnLoaded() {
    for (MeshBlendData& entry : blendData) {
        // Vertices that the data already lists take precedence over the mesh's own blend shape.
        if (entry.mesh && entry.deformedVertices.empty()) entry.deformedVertices = entry.mesh->BlendShape();
    }
}

const MeshBlendData* MeshBlendDataObject::Find(std::string_view id) const {
    for (const MeshBlendData& entry : blendData) {
        if (entry.mesh && entry.mesh->Name() == id) return &entry;
    }
    return nullptr;
}

void MeshBlendWorker::Describe(engine::Type<MeshBlendWorker>& type) {
    type.Field("blendData", &MeshBlendWorker::blendData);
    type.Field("dataId", &MeshBlendWorker::dataId);
}

void MeshBlendWorker::SetBlendData(std::shared_ptr<MeshBlendDataObject> data, std::string id) {
    blendData = std::move(data);
    dataId = std::move(id);
}

void MeshBlendWorker::OnCreate() {
    const MeshBlendData* found = blendData ? blendData->Find(dataId) : nullptr;
    mesh = Get<engine::MeshRenderer>()->OwnMesh();
    const std::size_t count = mesh->Vertices().size();
    // Reweigh uses one index for the intact, damaged and shown vertices, so the three counts must
    // agree. On a mismatch the entry stays null and the weights stay empty, which turns later
    // calls into no-ops.
    if (!found || found->mesh->Vertices().size() != count || found->deformedVertices.size() != count) {
        engine::Log::Error("{}: there is no damaged shape \"{}\" of {} vertices", Owner().Path(), dataId, count);
        return;
    }
    // This pointer shares ownership of the whole data object while pointing at one entry inside
    // it, so the entry lives as long as the worker holds it.
    entry = {blendData, found};
    currentVertices = entry->mesh->Vertices();
    blendWeights.resize(count);
}

bool MeshBlendWorker::IsInAffectedRange(const Vec3& point, float radius) const {
    if (!entry) return false;
    const Vec3 local = Owner().PointToLocal(point);
    const engine::Bounds& bounds = mesh->LocalBounds();
    // The radius is compared in the mesh's local units, as it is in Deform.
    return bounds.Contains(local) || engine::Distance(bounds.ClosestPoint(local), local) < radius;
}

void MeshBlendWorker::Deform(const Vec3& point, float radius, float forceFactor) {
    const Vec3 local = Owner().PointToLocal(point);
    Reweigh([&](std::size_t index) {
        // Distance is taken from the vertex as now shown, dents included. With a radius of 2 and a
        // factor of 0.4, a vertex 0.5 away gains 0.75 * 0.4 = 0.3. A radius of 0 matches nothing,
        // so it is never divided by.
        const float distance = engine::Distance(currentVertices[index], local);
        return blendWeights[index] + (distance < radius ? (1 - distance / radius) * forceFactor : 0);
    });
}

void MeshBlendWorker::Repair(float repairFactor) {
    // Repairs multiply: two of 0.5 take a weight of 0.8 to 0.4 and then 0.2, while a single one of
    // 1 clears it.
    Reweigh([&](std::size_t index) { return blendWeights[index] * (1 - repairFactor); });
}

void MeshBlendWorker::SetDeformedState(std::span<const float> weights) {
    const bool fits = weights.size() == blendWeights.size();
    if (!fits) engine::Log::Warning("{}: {} weights for {} vertices", Name(), weights.size(), blendWeights.size());
    Reweigh([&](std::size_t index) { return fits ? weights[index] : 0; });
}

void MeshBlendWorker::Refresh() {
    Reweigh([this](std::size_t index) { return blendWeights[index]; });
}

void MeshBlendWorker::SetInitialState() {
    // The current vertices keep their damage too, and the next Reweigh brings it back into view.
    if (entry) mesh->SetVertices(entry->mesh->Vertices());
}

void MeshBlendWorker::Reweigh(const std::function<float(std::size_t)>& weightOf) {
    // Covers a worker without an entry, and keeps the mean below from dividing by zero.
    if (blendWeights.empty()) return;
    const std::vector<Vec3>& intact = entry->mesh->Vertices();
    // Each call reads and writes only its own index, which is what lets the threads work without
    // locks. A new weight function must keep to that.
    const float sum = engine::ParallelSum(intact.size(), QNVehiclePhysics::VertexBatch, [&](std::size_t index) {
        const float weight = engine::Clamp01(weightOf(index));
        currentVertices[index] = engine::Lerp(intact[index], entry->deformedVertices[index], weight);
        return blendWeights[index] = weight;
    });
    damageFactor = sum / static_cast<float>(intact.size());
    mesh->SetVertices(currentVertices);
}

void MeshBlendManager::Describe(engine::Type<MeshBlendManager>& type) {
    type.Field("workers", &MeshBlendManager::workers);
}

void MeshBlendManager::OnCreate() {
    vehicle = Owner().GetInParents<Vehicle>();
    if (vehicle) vehicle->OnRepair.Add(this, &MeshBlendManager::OnRepair);
}

void MeshBlendManager::OnFirstFrame() {
    // Saved weights fit only once the workers' OnCreate has sized theirs, so they must not be
    // applied earlier than that.
    if (const auto state = vehicle ? vehicle->Get<PersistentBlendState>() : nullptr) {
        savedState = state->PersistentDataObject();
    }
    ApplyPersistentState();
}

void MeshBlendManager::ApplyPersistentState() {
    if (!savedState) return;
    for (const auto& worker : workers) {
        const PersistentBlendData* saved = savedState->GetData(worker->DataId());
        // A worker without saved weights is left as it is, with a damage factor still at 1.
        if (saved && !saved->blendWeights.empty()) worker->SetDeformedState(saved->blendWeights);
    }
}

void MeshBlendManager::Deform(const Vec3& hitPoint, float radius, float forceFactor) {
    for (const auto& worker : workers) {
        if (!worker->IsInAffectedRange(hitPoint, radius)) continue;
        worker->Deform(hitPoint, radius, forceFactor);
        UpdatePersistentData(*worker);
    }
}

void MeshBlendManager::Repair(float percent) {
    for (const auto& worker : workers) {
        // As the factor starts at 1, a worker whose weights were never applied is not skipped.
        if (worker->DamageFactor() <= 0) continue;
        worker->Repair(percent);
        UpdatePersistentData(*worker);
    }
}

void MeshBlendManager::UpdatePersistentData(const MeshBlendWorker& worker) {
    // Weights are read by the worker's id but written by its object's name: they last only where the two agree.
    if (savedState && savedState->GetData(worker.Name())) savedState->SetData(worker.Name(), worker.Weights());
}

void MeshBlendManager::SavePersistentState() {
    if (!savedState) return;
    for (const auto& worker : workers) {
        // OnDestroy leads here as well, so a reference that is empty by then is passed over.
        if (worker) UpdatePersistentData(*worker);
    }
    savedState->SavePersistentState();
}

void VehicleDeformablePart::Describe(engine::Type<VehicleDeformablePart>& type) {
    type.Field("partType", &VehicleDeformablePart::partType);
    type.Field("isDetachable", &VehicleDeformablePart::isDetachable);
    type.Field("health", &VehicleDeformablePart::health);
    type.Field("healthMax", &VehicleDeformablePart::healthMax);
}

void VehicleDeformablePart::OnCreate() {
    // The lambda picks the overload without arguments, which restores the full health.
    if (const auto vehicle = Owner().GetInParents<Vehicle>()) vehicle->OnRepair.Add(this, [this] { Repair(); });
}

void VehicleDeformablePart::Attach() {
    throw std::logic_error("Attaching a deformable part is not implemented.");
}

void VehicleDeformablePart::SetHealth(float value) {
    health = engine::Clamp(value, 0, healthMax);
    OnHpUpdate.Raise();
}

float VehicleDeformablePart::GetHealthPercent() const {
    return engine::InverseLerp(0, healthMax, health) * 100;
}

void VehicleDeformablePart::Damage(float value) {
    SetHealth(health - value);
    // Listeners get the value as dealt, even if less health was left, and hear of it after
    // OnHpUpdate.
    OnDamage.Raise(value);
}

void VehicleDeformablePart::Repair(float percent) {
    // Counts in percent, unlike the manager's Repair, which takes a share from 0 to 1. With 40 of
    // 200 left, 25 percent adds 50 and gives 90.
    SetHealth(health + percent / 100 * healthMax);
    if (const auto worker = Get<MeshBlendWorker>()) worker->Refresh();
}

}  // namespace MeshBlend
