#pragma once

#include <array>

#include "engine/render/gl/shaders.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"

namespace engine {

/// Records painted triangles, and draws them in the order of painting or in any other.
class PaintList final : public Painter {
public:
    /// Triangles of one group that one draw call can paint. A call samples up to `MostTextures` textures, so that
    /// text and pictures on different pages of the atlas do not take turns.
    struct Run {
        /// The brush of its first triangles. Those that follow share its clip and `isOnTop`, not its texture.
        Brush brush;
        std::array<const Texture*, MostTextures> textures{};
        int textureCount = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        /// The vertices that the run's triangles use, which name its textures by their place in `textures`.
        std::size_t firstVertex = 0;
        std::size_t endVertex = 0;
        Vec3 position;
        int queue = 0;
    };

    void Paint(const Brush& brush, std::span<const PaintVertex> newVertices,
               std::span<const std::uint32_t> newIndices) override;
    void PaintQuads(const Brush& brush, std::span<const PaintVertex> newVertices) override;
    void BeginGroup(Vec3 position) override { BeginGroup(position, Material::TransparentQueue); }
    void BeginGroup(Vec3 position, int queue);
    void Clear();

    const std::vector<Run>& Runs() const { return runs; }
    /// Makes a run the next to be drawn. It joins `previous` where it can, and answers whether it did.
    bool Schedule(Run& run, Run* previous);
    /// Sends the scheduled runs to the graphics card.
    void Upload();
    void Draw(const Run& run, const Shaders& shaders, const Mat4& viewProjection) const;
    /// Draws everything in the order of painting, in pixels of a target of this size.
    void DrawFlat(const Shaders& shaders, Int2 size);

private:
    /// A painted vertex as the graphics card takes it.
    struct Corner {
        Vec3 position;
        Vec2 uv;
        PackedColor color;
        /// The place of its texture in its run's list; -1 for none.
        float texture;
    };

    /// The run that the next triangles of this brush join, begun if need be.
    Run& RunFor(const Brush& brush);
    /// Answers the index of the first of them.
    std::uint32_t AddVertices(const Brush& brush, std::span<const PaintVertex> newVertices);
    void EndPaint(std::size_t firstIndex);
    void Upload(std::span<const std::uint32_t> order);

    std::vector<Corner> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> scheduledIndices;
    std::vector<Run> runs;
    Vec3 groupPosition;
    int groupQueue = Material::TransparentQueue;
    std::size_t firstRunOfGroup = 0;
    GpuTriangles gpu;
};

}  // namespace engine
