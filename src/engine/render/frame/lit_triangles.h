#pragma once

#include "engine/render/gl/gl_objects.h"
#include "engine/render/material.h"

namespace engine {

/// What a renderer and its material do to the colours of a mesh.
struct Look {
    float Alpha() const { return paint.a * tint.a; }
    bool IsBlended() const { return queue >= Material::FirstBlendedQueue || Alpha() < 1; }
    int BlendedQueue() const { return queue >= Material::FirstBlendedQueue ? queue : Material::TransparentQueue; }
    bool operator==(const Look&) const = default;

    Color paint{};
    Color tint{};
    Color emission = Colors::Black;
    int queue = Material::OpaqueQueue;
    bool takesFog = true;
};

/// Meshes, placed in the world and coloured. Nothing is left that differs between them, so any number of them take
/// one draw call.
class LitTriangles {
public:
    void Clear();
    void Append(const Mesh& mesh, const Mat4& placement, const Look& look);
    std::size_t IndexCount() const { return indices.size(); }
    void UploadTo(GpuTriangles& gpu) const;

private:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        PackedColor color;
        PackedColor emission;
        /// Glow, gloss and fog.
        std::array<std::uint8_t, 4> surface{};
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// Opaque meshes that stand still. They go to the graphics card when first seen, and stay there.
class StaticBatch {
public:
    /// The faces that are paint take `paint` on top of the look's.
    void Add(std::shared_ptr<const Mesh> mesh, const Mat4& placement, const Color& paint = {});
    void Clear();

    const Bounds& WorldBounds() const { return bounds; }
    /// Uploads it, by way of `scratch`, unless it is there already with this look.
    const GpuTriangles& OnGpu(const Look& look, LitTriangles& scratch);

private:
    struct Piece {
        std::shared_ptr<const Mesh> mesh;
        Mat4 placement;
        Color paint;
    };

    std::vector<Piece> pieces;
    Bounds bounds;
    GpuTriangles gpu;
    std::optional<Look> uploadedLook;
};

}  // namespace engine
