#pragma once

#include "engine/render/frame/draw_queue.h"

namespace engine {

/// Draws what one camera sees: shadows, opaque meshes, the sky, and then all that is blended.
class CameraPass {
public:
    explicit CameraPass(const Shaders& shaders) : shaders(shaders) {}

    void Draw(const Camera& camera, const GpuTexture& target);

private:
    /// A mesh or a run of paint, waiting for its turn.
    struct BlendedItem {
        int queue;
        float distance;
        /// Counts through the meshes and then through the runs.
        std::size_t index;
    };

    /// One draw call of the blended part: a run of paint, or else a range of the streamed meshes.
    struct BlendedStep {
        PaintList::Run run;
        bool isPaint;
        bool writesDepth;
    };

    void Collect(const Camera& camera, const Weather& weather);
    void StreamOpaqueMeshes();
    void ScheduleBlended();
    void ScheduleMesh(const DrawQueue::MeshItem& item);
    void DrawShadowMap();
    const GpuProgram& PrepareLighting(const Camera& camera, const Weather& weather) const;
    void DrawOpaque();
    void DrawSky(const Camera& camera, const Weather& weather) const;
    void DrawBlended(const GpuProgram& lit, const Mat4& viewProjection);

    const Shaders& shaders;
    DrawQueue queue;
    std::optional<Mat4> sunViewProjection;
    std::optional<GpuTexture> shadowMap;

    /// All small meshes of the picture, and where those seen by each party end.
    LitTriangles stream;
    GpuTriangles gpuStream;
    std::array<std::size_t, 3> streamEnds{};
    LitTriangles scratch;
    std::vector<BlendedItem> blendedItems;
    std::vector<BlendedStep> blendedSteps;
};

}  // namespace engine
