/*
 * Bakes placement and colours into the vertices of meshes, on the processor, before they go to the
 * graphics card. LitTriangles gathers the baked triangles and uploads them in one vertex layout.
 * StaticBatch keeps its pieces and bakes them again, through a scratch list lent by the caller,
 * when the pieces or the look have changed.
 */
#include "engine/render/frame/lit_triangles.h"

namespace engine {

void LitTriangles::Clear() {
    vertices.clear();
    indices.clear();
}

void LitTriangles::Append(const Mesh& mesh, const Mat4& placement, const Look& look) {
    const Vec3 right(placement[0]);
    const Vec3 up(placement[1]);
    const Vec3 forward(placement[2]);
    const Vec3 origin(placement[3]);
    // Negative when the placement mirrors, which would turn the cross products inwards; their sign
    // is flipped back below. Stretching x by 2 gives normal axes (1, 0, 0), (0, 2, 0) and (0, 0,
    // 2), so slanted normals lean away from x. They are not brought to unit length here.
    const float volume = Dot(right, Cross(up, forward));
    // Normals turn with the planes between the axes, which keeps them right under uneven scale.
    const Vec3 normalRight = Cross(up, forward) * Sign(volume);
    const Vec3 normalUp = Cross(forward, right) * Sign(volume);
    const Vec3 normalForward = Cross(right, up) * Sign(volume);

    const PackedColor painted = look.paint * look.tint;
    // Faces that are not paint ignore its colour but take its alpha, so that the mesh fades as a
    // whole.
    const PackedColor unpainted = look.tint.WithAlpha(look.Alpha());
    const PackedColor emission = look.emission;
    const std::uint8_t fog = look.takesFog ? 255 : 0;

    const Facets& facets = mesh.AsFacets();
    const auto firstVertex = static_cast<std::uint32_t>(vertices.size());
    for (const auto& [point, normal, finish] : facets.corners) {
        vertices.push_back({origin + right * point.x + up * point.y + forward * point.z,
                            normalRight * normal.x + normalUp * normal.y + normalForward * normal.z,
                            finish.color * (finish.isPaint ? painted : unpainted),
                            emission,
                            {finish.glow, finish.gloss, fog, 0}});
    }

    const std::size_t firstIndex = indices.size();
    // Mesh indices count from 0: after 100 earlier vertices, index 2 becomes 102.
    for (const std::uint32_t index : facets.indices) indices.push_back(firstVertex + index);
    // Mirroring reverses the winding, so (0, 1, 2) becomes (1, 0, 2) to keep front faces in front.
    if (volume < 0) {
        for (std::size_t i = firstIndex; i < indices.size(); i += 3) std::swap(indices[i], indices[i + 1]);
    }
}

void LitTriangles::UploadTo(GpuTriangles& gpu) const {
    static constexpr VertexAttribute Layout[] = {{offsetof(Vertex, position), 3},
                                                 {offsetof(Vertex, normal), 3},
                                                 {offsetof(Vertex, color)},
                                                 {offsetof(Vertex, emission)},
                                                 {offsetof(Vertex, surface)}};
    gpu.Upload(vertices, indices, Layout);
}

void StaticBatch::Add(std::shared_ptr<const Mesh> mesh, const Mat4& placement, const Color& paint) {
    bounds.Include(mesh->LocalBounds().Transformed(placement));
    pieces.push_back({std::move(mesh), placement, paint});
    uploadedLook.reset();
}

void StaticBatch::Clear() {
    pieces.clear();
    bounds = {};
    uploadedLook.reset();
}

const GpuTriangles& StaticBatch::OnGpu(const Look& look, LitTriangles& scratch) {
    // The look is baked into the vertices, so a batch drawn with two looks in turn is rebuilt at
    // each change.
    if (gpu.IsUploaded() && uploadedLook == look) return gpu;

    scratch.Clear();
    for (const Piece& piece : pieces) {
        Look pieceLook = look;
        pieceLook.paint = look.paint * piece.paint;
        scratch.Append(*piece.mesh, piece.placement, pieceLook);
    }
    scratch.UploadTo(gpu);
    uploadedLook = look;
    return gpu;
}

}  // namespace engine
