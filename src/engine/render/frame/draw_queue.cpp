/*
 * Sorts what one camera and its sun can see into lists of opaque meshes, blended meshes, batches
 * and paint. Begin stores the camera, its eye, the frusta and the fog limit, and empties the
 * lists. SightOf then judges bounds against these, and the Add overloads file things together with
 * the Sight they were given. Begin has to run first, as the later steps read what it stored.
 */
#include "engine/render/frame/draw_queue.h"

#include "engine/render/environment.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

/// An exponent of 2 makes it round, and higher ones ever more square.
Bitmap SoftSpot(float exponent, float solidRadius) {
    constexpr int Side = 32;
    Bitmap bitmap(Side, Side);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const Vec2 away = glm::abs(Vec2(x, y) * (2.0f / (Side - 1)) - 1.0f);
            // At (0.7, 0.7) an exponent of 2 gives a radius of 0.99, almost clear, while 3.5 gives
            // about 0.85, still partly visible. Radii beyond 1 are fully transparent.
            const float radius = std::pow(std::pow(away.x, exponent) + std::pow(away.y, exponent), 1 / exponent);
            bitmap.At(x, y) = Colors::White.WithAlpha(SmoothStep(1, 0, InverseLerp(solidRadius, 1, radius)));
        }
    }
    return bitmap;
}

}  // namespace

DrawQueue::DrawQueue() : softDot(SoftSpot(2, 0.45f)), softPatch(SoftSpot(3.5f, 0.62f)) {}

void DrawQueue::Begin(const Camera& newCamera, const Weather& weather, const std::optional<Mat4>& sunViewProjection) {
    // Kept by address, so the camera has to stay alive while this queue is in use.
    camera = &newCamera;
    eye = Eye().Position();
    forward = Eye().Forward();
    frustum = camera->ViewFrustum();
    sunFrustum = sunViewProjection ? std::optional(Frustum(*sunViewProjection)) : std::nullopt;
    fogEnd = weather.fogEnd;

    opaqueMeshes.clear();
    blendedMeshes.clear();
    batches.clear();
    paint.Clear();
}

Sight DrawQueue::SightOf(const Bounds& bounds, const Renderer& renderer) const {
    if (bounds.IsEmpty() || !IsNearEnough(bounds, renderer)) return {};
    // Judged apart from the camera's frustum, since a thing out of view can still throw its shadow
    // into it.
    const bool castsShadow = sunFrustum && renderer.castsShadow && sunFrustum->Intersects(bounds);
    if (frustum.Intersects(bounds)) return {castsShadow ? SeenBy::Both : SeenBy::Camera};
    return {castsShadow ? SeenBy::Sun : SeenBy::Nobody};
}

bool DrawQueue::IsNearEnough(const Bounds& bounds, const Renderer& renderer) const {
    const auto isWithin = [](float distance, float limit) { return limit <= 0 || distance <= limit; };
    // The least depth of the box along the view: with its centre 50 ahead and extents that reach 5
    // that way, it is 45.
    const float ahead = Dot(bounds.Center() - eye, forward) - Dot(bounds.Extents(), glm::abs(forward));
    const Material* material = renderer.SharedMaterial().get();
    // A renderer without a material counts as taking fog.
    if (!isWithin(ahead, fogEnd) && (!material || material->takesFog)) return false;

    const float away = Distance(bounds.ClosestPoint(eye), eye);
    const auto layer = static_cast<std::size_t>(renderer.Owner().Layer());
    const float layerLimit = layer < camera->cullDistances.size() ? camera->cullDistances[layer] : 0;
    return isWithin(away, renderer.drawDistance) && isWithin(camera->sphericalCull ? away : ahead, layerLimit);
}

void DrawQueue::Add(const Mesh& mesh, const Mat4& placement, const Look& look, Sight sight) {
    if (!look.IsBlended()) {
        // Opaque meshes are kept whatever their sight, but a blended one out of view is dropped,
        // even if the sun sees it.
        opaqueMeshes.push_back({&mesh, placement, look, sight});
    } else if (sight.IsInView() && look.Alpha() > 0) {
        blendedMeshes.push_back({&mesh, placement, look, sight});
    }
}

void DrawQueue::Add(StaticBatch& batch, const Look& look, Sight sight) {
    batches.push_back({&batch, look, sight, Distance(batch.WorldBounds().ClosestPoint(eye), eye)});
}

}  // namespace engine
