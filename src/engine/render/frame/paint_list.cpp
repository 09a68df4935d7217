#include "engine/render/frame/paint_list.h"

#include <stdexcept>

#include <GLES3/gl3.h>
#include <glm/ext/matrix_clip_space.hpp>

namespace engine {
namespace {

/// Adding light needs no call of its own: with premultiplied colours it is covering with an alpha of 0.
bool CanShareCall(const Brush& a, const Brush& b) {
    return a.texture == b.texture && a.clip == b.clip && a.isOnTop == b.isOnTop;
}

}  // namespace

void PaintList::Paint(const Brush& brush, std::span<const PaintVertex> newVertices,
                      std::span<const std::uint32_t> newIndices) {
    if (newIndices.empty()) return;
    if (newIndices.size() % 3 != 0 || std::ranges::max(newIndices) >= newVertices.size()) {
        throw std::out_of_range("The indices do not make triangles of the painted vertices");
    }
    const std::size_t firstIndex = indices.size();
    const std::uint32_t first = AddVertices(brush, newVertices);
    for (const std::uint32_t index : newIndices) indices.push_back(first + index);
    ExtendRun(brush, firstIndex);
}

void PaintList::PaintQuads(const Brush& brush, std::span<const PaintVertex> newVertices) {
    if (newVertices.size() < 4) return;
    const std::size_t firstIndex = indices.size();
    for (std::uint32_t quad = AddVertices(brush, newVertices); quad + 4 <= vertices.size(); quad += 4) {
        indices.insert(indices.end(), {quad, quad + 1, quad + 2, quad, quad + 2, quad + 3});
    }
    ExtendRun(brush, firstIndex);
}

void PaintList::BeginGroup(Vec3 position, int queue) {
    groupPosition = position;
    groupQueue = queue;
    firstRunOfGroup = runs.size();
}

void PaintList::Clear() {
    vertices.clear();
    indices.clear();
    scheduledIndices.clear();
    runs.clear();
    BeginGroup({});
}

std::uint32_t PaintList::AddVertices(const Brush& brush, std::span<const PaintVertex> newVertices) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (PaintVertex vertex : newVertices) {
        vertex.color = vertex.color.Premultiplied();
        if (brush.isAdditive) vertex.color.a = 0;
        vertices.push_back(vertex);
    }
    return first;
}

void PaintList::ExtendRun(const Brush& brush, std::size_t firstIndex) {
    if (runs.size() == firstRunOfGroup || !CanShareCall(runs.back().brush, brush)) {
        runs.push_back({brush, firstIndex, 0, groupPosition, groupQueue});
    }
    runs.back().indexCount += indices.size() - firstIndex;
}

bool PaintList::Schedule(Run& run, Run* previous) {
    const std::span own(&indices[run.firstIndex], run.indexCount);
    run.firstIndex = scheduledIndices.size();
    scheduledIndices.insert(scheduledIndices.end(), own.begin(), own.end());

    if (!previous || !CanShareCall(previous->brush, run.brush)) return false;
    previous->indexCount += run.indexCount;
    return true;
}

void PaintList::Upload() {
    Upload(scheduledIndices);
}

void PaintList::Upload(std::span<const std::uint32_t> order) {
    static constexpr VertexAttribute Layout[] = {
        {offsetof(PaintVertex, position), 3}, {offsetof(PaintVertex, uv), 2}, {offsetof(PaintVertex, color)}};
    if (!order.empty()) gpu.Upload(vertices, order, Layout);
}

void PaintList::Draw(const Run& run, const Shaders& shaders, const Mat4& viewProjection) const {
    const Texture* texture = run.brush.texture;
    const GpuProgram& program = texture ? shaders.textured : shaders.plain;
    program.Use();
    program.Set("viewProjection", viewProjection);
    if (texture) {
        texture->OnGpu().BindForReading();
        program.Set("isBottomUp", texture->IsRenderTarget() ? 1.0f : 0.0f);
    }
    if (const auto& clip = run.brush.clip) {
        constexpr float Farthest = 1e6f;
        const Int2 from = glm::round(glm::clamp(clip->min, 0.0f, Farthest));
        const Int2 size = glm::max(Int2(glm::round(glm::clamp(clip->max, 0.0f, Farthest))) - from, 0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(from.x, from.y, size.x, size.y);
    }
    gpu.Draw(run.firstIndex, run.indexCount);
    glDisable(GL_SCISSOR_TEST);
}

void PaintList::DrawFlat(const Shaders& shaders, Int2 size) {
    Mat4 projection = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));
    projection[2][2] = 0;
    Upload(indices);
    RasterState{.isBlended = true}.Apply();
    for (const Run& run : runs) Draw(run, shaders, projection);
}

}  // namespace engine
