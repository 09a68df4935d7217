#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

class DrawQueue;
class StaticBatch;
struct Look;

/// A component that cameras can see while it is enabled.
class Renderer : public Component {
public:
    static void Describe(Type<Renderer>& type);

    /// The material in use, which other renderers may share.
    const std::shared_ptr<Material>& SharedMaterial() const { return ownMaterial ? ownMaterial : material; }
    /// A copy of the material that only this renderer uses, made at the first call.
    Material& OwnMaterial();
    void SetMaterial(std::shared_ptr<Material> value);

    /// Hands what the queue's camera can see of it to the queue.
    virtual void Submit(DrawQueue& queue) = 0;

    /// Multiplies all its colours and their alpha.
    Color tint;
    bool castsShadow = true;
    /// It is left out when farther from the camera than this; 0 sets no limit.
    float drawDistance = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    Look CurrentLook() const;

private:
    std::shared_ptr<Material> material = std::make_shared<Material>();
    std::shared_ptr<Material> ownMaterial;
};

/// Shows a mesh.
class MeshRenderer : public Renderer, public MeshSource {
public:
    static void Describe(Type<MeshRenderer>& type);

    /// The mesh that is shown, which other renderers may share; null when there is none.
    const std::shared_ptr<Mesh>& SharedMesh() const { return ownMesh ? ownMesh : mesh; }
    /// A copy of the mesh that only this renderer shows, made at the first call. Throws when there is no mesh.
    const std::shared_ptr<Mesh>& OwnMesh();
    void SetMesh(std::shared_ptr<Mesh> value);

    /// How far it has gone from its mesh to that mesh's blend shape, from 0 to 1.
    float BlendWeight() const { return blendWeight; }
    void SetBlendWeight(float weight);

    Bounds WorldBounds() const;

    std::shared_ptr<const Mesh> CollisionMesh() override { return SharedMesh(); }
    void Submit(DrawQueue& queue) override;

private:
    StaticBatch& UpToDateBatch();

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> ownMesh;
    float blendWeight = 0;
    /// Keeps a large mesh on the graphics card between frames.
    std::shared_ptr<StaticBatch> batch;
    std::uint32_t batchedRevision = 0;
};

}  // namespace engine
