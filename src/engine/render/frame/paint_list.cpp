/*
 * Gathers painted triangles into shared vertex and index arrays, cut into runs that each take one
 * draw call. Painting extends the last run or begins another. From there two paths lead to the
 * screen: DrawFlat uploads and draws everything as painted, while Schedule copies run after run
 * into a second index list in the caller's order, followed by Upload and a Draw for each run that
 * remains. Clear starts over for the next picture.
 */
#include "engine/render/frame/paint_list.h"

#include <stdexcept>

#include <GLES3/gl3.h>
#include <glm/ext/matrix_clip_space.hpp>

namespace engine {
namespace {

/// Adding light needs no call of its own: with premultiplied colours it is covering with an alpha of 0.
bool HasSameState(const Brush& a, const Brush& b) {
    // Textures may differ, since each vertex names its own by its place in the run's list.
    return a.clip == b.clip && a.isOnTop == b.isOnTop;
}

/// The place of the texture in the run's list, added if there is room; -1 for no texture, and none without room.
std::optional<int> PlaceOf(PaintList::Run& run, const Texture* texture) {
    if (!texture) return -1;
    const auto end = run.textures.begin() + run.textureCount;
    if (const auto found = std::find(run.textures.begin(), end, texture); found != end) {
        return static_cast<int>(found - run.textures.begin());
    }
    if (run.textureCount == MostTextures) return std::nullopt;
    run.textures[static_cast<std::size_t>(run.textureCount)] = texture;
    return run.textureCount++;
}

}  // namespace

void PaintList::Paint(const Brush& brush, std::span<const PaintVertex> newVertices,
                      std::span<const std::uint32_t> newIndices) {
    if (newIndices.empty()) return;
    // Checked before anything is recorded, so a throw leaves the list as it was. Four vertices
    // allow indices up to 3.
    if (newIndices.size() % 3 != 0 || std::ranges::max(newIndices) >= newVertices.size()) {
        throw std::out_of_range("The indices do not make triangles of the painted vertices");
    }
    const std::size_t firstIndex = indices.size();
    // The vertices must go in before the indices, because a run begun here takes the present end
    // of `indices` as its start.
    const std::uint32_t first = AddVertices(brush, newVertices);
    for (const std::uint32_t index : newIndices) indices.push_back(first + index);
    EndPaint(firstIndex);
}

void PaintList::PaintQuads(const Brush& brush, std::span<const PaintVertex> newVertices) {
    if (newVertices.size() < 4) return;
    const std::size_t firstIndex = indices.size();
    // Corners go around the quad, and both triangles share the diagonal from first to third. Of
    // six vertices, four make a quad and the last two stay unused.
    for (std::uint32_t quad = AddVertices(brush, newVertices); quad + 4 <= vertices.size(); quad += 4) {
        indices.insert(indices.end(), {quad, quad + 1, quad + 2, quad, quad + 2, quad + 3});
    }
    EndPaint(firstIndex);
}

void PaintList::BeginGroup(Vec3 position, int queue) {
    groupPosition = position;
    groupQueue = queue;
    // Closes the earlier runs to joining, so that each group keeps its own position and queue.
    firstRunOfGroup = runs.size();
}

void PaintList::Clear() {
    vertices.clear();
    indices.clear();
    scheduledIndices.clear();
    runs.clear();
    // Must follow the clearing of the runs, so that the first run of the group is 0.
    BeginGroup({});
}

PaintList::Run& PaintList::RunFor(const Brush& brush) {
    // Only the last run may grow: joining an older one would change the order of painting and
    // break up its range of indices.
    if (runs.size() > firstRunOfGroup && HasSameState(runs.back().brush, brush)) {
        Run& last = runs.back();
        if (PlaceOf(last, brush.texture)) return last;
    }
    Run& run = runs.emplace_back();
    run.brush = brush;
    run.firstIndex = indices.size();
    run.firstVertex = vertices.size();
    run.position = groupPosition;
    run.queue = groupQueue;
    PlaceOf(run, brush.texture);
    return run;
}

std::uint32_t PaintList::AddVertices(const Brush& brush, std::span<const PaintVertex> newVertices) {
    Run& run = RunFor(brush);
    // Cannot come back empty, as RunFor has just found or made room for the texture.
    const float texture = static_cast<float>(*PlaceOf(run, brush.texture));
    // A render target holds its rows bottom up.
    const bool isBottomUp = brush.texture && brush.texture->IsRenderTarget();
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const PaintVertex& vertex : newVertices) {
        PackedColor color = vertex.color.Premultiplied();
        // Half transparent white is stored as about 0.5 in each colour with alpha 0. Blending then
        // keeps all of the background: 0.3 becomes 0.8.
        if (brush.isAdditive) color.a = 0;
        const Vec2 uv(vertex.uv.x, isBottomUp ? 1 - vertex.uv.y : vertex.uv.y);
        vertices.push_back({vertex.position, uv, color, texture});
    }
    return first;
}

void PaintList::EndPaint(std::size_t firstIndex) {
    runs.back().indexCount += indices.size() - firstIndex;
    runs.back().endVertex = vertices.size();
}

// Call it once per run, in drawing order, since it moves the run's range from `indices` to
// `scheduledIndices`. `previous` has to be the run scheduled just before, so that both ranges
// touch. After a join only `previous` may be drawn, because the vertices now follow its texture
// list.
bool PaintList::Schedule(Run& run, Run* previous) {
    const std::span own(&indices[run.firstIndex], run.indexCount);
    run.firstIndex = scheduledIndices.size();
    scheduledIndices.insert(scheduledIndices.end(), own.begin(), own.end());
    if (!previous || !HasSameState(previous->brush, run.brush)) return false;

    // The run's textures get their places in the previous run's list, if they all fit.
    Run joined = *previous;
    std::array<float, MostTextures> places{};
    for (int i = 0; i < run.textureCount; ++i) {
        // Works on a copy, so that a lack of room leaves `previous` untouched. If that holds wood
        // and text, and this run text and sky, the places become 1 and 2, given room.
        const std::optional<int> place = PlaceOf(joined, run.textures[static_cast<std::size_t>(i)]);
        if (!place) return false;
        places[static_cast<std::size_t>(i)] = static_cast<float>(*place);
    }
    // Rewrites the recorded vertices, so all scheduling has to be done before Upload. Untextured
    // vertices keep their -1.
    for (std::size_t vertex = run.firstVertex; vertex < run.endVertex; ++vertex) {
        float& texture = vertices[vertex].texture;
        if (texture >= 0) texture = places[static_cast<std::size_t>(texture)];
    }
    *previous = joined;
    previous->indexCount += run.indexCount;
    return true;
}

void PaintList::Upload() {
    Upload(scheduledIndices);
}

void PaintList::Upload(std::span<const std::uint32_t> order) {
    static constexpr VertexAttribute Layout[] = {{offsetof(Corner, position), 3},
                                                 {offsetof(Corner, uv), 2},
                                                 {offsetof(Corner, color)},
                                                 {offsetof(Corner, texture), 1}};
    if (!order.empty()) gpu.Upload(vertices, order, Layout);
}

void PaintList::Draw(const Run& run, const Shaders& shaders, const Mat4& viewProjection) const {
    const GpuProgram& program = shaders.Paint(run.textureCount);
    program.Use();
    program.Set("viewProjection", viewProjection);
    // Creating or filling a texture binds it, which could push out one bound a moment before. So
    // all are made ready first.
    for (int i = 0; i < run.textureCount; ++i) run.textures[static_cast<std::size_t>(i)]->OnGpu();
    for (int i = 0; i < run.textureCount; ++i) run.textures[static_cast<std::size_t>(i)]->OnGpu().BindForReading(i);
    if (const auto& clip = run.brush.clip) {
        constexpr float Farthest = 1e6f;
        // Clamping keeps huge or infinite clips within the range of an int. Edges are rounded, not
        // the size, so that neighbours meet: 10.4 to 20.6 becomes 10 to 21, a size of 11. A
        // reversed clip gets size 0.
        const Int2 from = glm::round(glm::clamp(clip->min, 0.0f, Farthest));
        const Int2 size = glm::max(Int2(glm::round(glm::clamp(clip->max, 0.0f, Farthest))) - from, 0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(from.x, from.y, size.x, size.y);
    }
    gpu.Draw(run.firstIndex, run.indexCount);
    // The scissor would otherwise also cut later draws, clears and copies.
    glDisable(GL_SCISSOR_TEST);
}

void PaintList::DrawFlat(const Shaders& shaders, Int2 size) {
    Mat4 projection = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y));
    // Flattens every depth to 0, so that no position is clipped for its z.
    projection[2][2] = 0;
    // The runs must not have been scheduled, since that points them into the other index list.
    Upload(indices);
    RasterState{.isBlended = true}.Apply();
    for (const Run& run : runs) Draw(run, shaders, projection);
}

}  // namespace engine
