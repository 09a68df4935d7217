#pragma once

#include "engine/render/camera.h"
#include "engine/render/frame/lit_triangles.h"
#include "engine/render/frame/paint_list.h"

namespace engine {

class Renderer;
struct Weather;

/// Who sees a thing. The values are in the order of drawing, which lets camera and sun each draw theirs in one call.
enum class SeenBy { Camera, Both, Sun, Nobody };

/// Whether and how a thing takes part in a camera's picture.
struct Sight {
    explicit operator bool() const { return seenBy != SeenBy::Nobody; }
    bool IsInView() const { return seenBy <= SeenBy::Both; }
    bool CastsShadow() const { return seenBy == SeenBy::Both || seenBy == SeenBy::Sun; }

    SeenBy seenBy = SeenBy::Nobody;
};

/// Collects what one camera, and the sun above it, can see.
class DrawQueue {
public:
    struct MeshItem {
        const Mesh* mesh;
        Mat4 placement;
        Look look;
        Sight sight;
    };

    struct BatchItem {
        StaticBatch* batch;
        Look look;
        Sight sight;
        float distance;
    };

    DrawQueue();

    /// Starts over. Without the sun's view and projection there are no cast shadows.
    void Begin(const Camera& newCamera, const Weather& weather, const std::optional<Mat4>& sunViewProjection);

    const Object& Eye() const { return camera->Owner(); }
    bool HasCastShadows() const { return sunFrustum.has_value(); }
    /// Tests world bounds against the frusta, the fog and the distances that camera and renderer set.
    Sight SightOf(const Bounds& bounds, const Renderer& renderer) const;

    void Add(const Mesh& mesh, const Mat4& placement, const Look& look, Sight sight);
    void Add(StaticBatch& batch, const Look& look, Sight sight);
    /// For unlit triangles in the world.
    PaintList& Paint() { return paint; }
    /// A white disc that fades out towards its rim.
    const Texture& SoftDot() const { return softDot; }
    /// The same with fuller corners and a narrower rim.
    const Texture& SoftPatch() const { return softPatch; }

private:
    friend class CameraPass;

    bool IsNearEnough(const Bounds& bounds, const Renderer& renderer) const;

    const Camera* camera = nullptr;
    Vec3 eye;
    Vec3 forward;
    Frustum frustum;
    std::optional<Frustum> sunFrustum;
    float fogEnd = 0;

    std::vector<MeshItem> opaqueMeshes;
    std::vector<MeshItem> blendedMeshes;
    std::vector<BatchItem> batches;
    PaintList paint;
    Texture softDot;
    Texture softPatch;
};

}  // namespace engine
