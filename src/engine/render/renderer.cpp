/*
 * Keeps the enabled renderers in a list, and lets each hand its look and geometry to a draw queue.
 * Materials and meshes follow one pattern: a shared original, and a private copy made on request
 * that takes its place until a new original is set. Large unblended meshes go through a batch that
 * is kept between frames; the others are added to the queue directly.
 */
#include "engine/render/renderer.h"

#include <stdexcept>

#include "engine/render/frame/draw_queue.h"
#include "engine/render/frame/enabled.h"

namespace engine {
namespace {

/// Up to this size it is cheaper to send a mesh anew each frame, in one draw call with all others, than to give it a
/// call of its own.
constexpr std::size_t MostStreamedFaces = 1500;

}  // namespace

void Material::Describe(Type<Material>& type) {
    type.Field("color", &Material::color);
    type.Field("emission", &Material::emission);
    type.Field("queue", &Material::queue);
    type.Field("takesFog", &Material::takesFog);
}

void Renderer::Describe(Type<Renderer>& type) {
    type.Field("material", &Renderer::material);
    type.Field("tint", &Renderer::tint);
    type.Field("castsShadow", &Renderer::castsShadow);
    type.Field("drawDistance", &Renderer::drawDistance);
}

// The copy is taken once, so later changes to the shared material no longer reach this renderer.
// Without a material it starts from a default one.
Material& Renderer::OwnMaterial() {
    if (!ownMaterial) ownMaterial = std::make_shared<Material>(material ? *material : Material());
    return *ownMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    ownMaterial.reset();
}

void Renderer::OnEnable() {
    Enabled<Renderer>.push_back(this);
}

// The list holds bare pointers, so a renderer must leave it before it is destroyed.
void Renderer::OnDisable() {
    std::erase(Enabled<Renderer>, this);
}

Look Renderer::CurrentLook() const {
    const Material* used = SharedMaterial().get();
    if (!used) return {.tint = tint};
    return {used->color, tint, used->emission, used->queue, used->takesFog};
}

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
    type.Base<Renderer>();
    type.Field("mesh", &MeshRenderer::mesh);
}

const std::shared_ptr<Mesh>& MeshRenderer::OwnMesh() {
    if (!mesh) throw std::logic_error("The renderer of " + Owner().Path() + " has no mesh");
    if (!ownMesh) {
        ownMesh = std::make_shared<Mesh>(*mesh);
        // The copy counts its own revisions, and their sum with the transform's version could
        // happen to match the one for the old mesh.
        batch.reset();
    }
    return ownMesh;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> value) {
    mesh = std::move(value);
    ownMesh.reset();
    batch.reset();
    // The new mesh is shown unblended, so the next weight must be measured from 0.
    blendWeight = 0;
}

void MeshRenderer::SetBlendWeight(float weight) {
    // Going from 0.25 to 0.75 adds half the way from the original mesh to its blend shape.
    const float change = Clamp01(weight) - blendWeight;
    blendWeight = Clamp01(weight);
    if (change == 0 || !mesh || mesh->BlendShape().empty()) return;

    // Only the change is added, so that whatever else has moved the vertices stays.
    std::vector<Vec3> vertices = OwnMesh()->Vertices();
    // The original and its blend shape are read at the same index, so both need at least as many
    // vertices as the private copy.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] += (mesh->BlendShape()[i] - mesh->Vertices()[i]) * change;
    ownMesh->SetVertices(vertices);
    ownMesh->RecalculateBounds();
}

Bounds MeshRenderer::WorldBounds() const {
    return SharedMesh() ? SharedMesh()->LocalBounds().Transformed(Owner().LocalToWorld()) : Bounds();
}

void MeshRenderer::Submit(DrawQueue& queue) {
    const Look look = CurrentLook();
    const Sight sight = queue.SightOf(WorldBounds(), *this);
    if (!sight) return;

    // A mesh of 1500 faces is still sent directly, and one of 1501 gets a batch unless its look is
    // blended.
    if (SharedMesh()->Faces().size() > MostStreamedFaces && !look.IsBlended()) {
        queue.Add(UpToDateBatch(), look, sight);
    } else {
        queue.Add(*SharedMesh(), Owner().LocalToWorld(), look, sight);
    }
}

StaticBatch& MeshRenderer::UpToDateBatch() {
    // Both counters only rise, so their sum changes whenever either does.
    const std::uint32_t revision = SharedMesh()->Revision() + Owner().TransformVersion();
    if (batch && revision == batchedRevision) return *batch;

    if (!batch) batch = std::make_shared<StaticBatch>();
    // The batch holds vertices for one placement, so the old ones must go before the mesh is added
    // at its new place.
    batch->Clear();
    batch->Add(SharedMesh(), Owner().LocalToWorld());
    batchedRevision = revision;
    return *batch;
}

}  // namespace engine
