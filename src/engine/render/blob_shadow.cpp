#include "engine/render/blob_shadow.h"

#include "engine/content/content_node.h"
#include "engine/physics/casts.h"
#include "engine/render/frame/draw_queue.h"

namespace engine {
namespace {

constexpr Color Shade{0.02f, 0.04f, 0.12f, 0.5f};
constexpr float UsualDrawDistance = 100;
/// Above road markings, and above the ground where it bends.
constexpr float Clearance = 0.07f;
/// An object that stands on the ground may have its origin a little below the surface.
constexpr float Headroom = 0.5f;

}  // namespace

void BlobShadow::Describe(Type<BlobShadow>& type) {
    type.Base<Renderer>();
    type.Field("size", &BlobShadow::size).Attribute(SpaceRange);
    type.Field("ground", &BlobShadow::ground);
    type.Field("reach", &BlobShadow::reach);
}

BlobShadow::BlobShadow() {
    tint = Shade;
    drawDistance = UsualDrawDistance;
}

void BlobShadow::Submit(DrawQueue& queue) {
    if (queue.HasCastShadows()) return;
    const Vec3 position = Owner().Position();
    const Vec2 half = size * Vec2(Owner().WorldScale().x, Owner().WorldScale().z) / 2.0f;
    // Half the diagonal on both sides holds the patch however the object is turned; `reach` covers
    // the ground below.
    const Vec3 margin(Length(half), reach, Length(half));
    if (!queue.SightOf({position - margin, position + margin}, *this).IsInView()) return;

    std::optional<RayHit> hit = RayHit{.point = position, .normal = Owner().Up()};
    // The start is raised by `Headroom` and the ray lengthened by as much, so it still ends
    // `reach` below the origin: 6.5 long for a reach of 6.
    if (ground != LayerMask()) hit = Raycast({position + Axis::Up * Headroom, -Axis::Up}, Headroom + reach, ground);
    if (!hit) return;

    const Vec3 centre = hit->point + hit->normal * Clearance;
    const Vec3 heading = Normalize(ProjectOnPlane(Owner().Forward(), hit->normal));
    const Vec3 ahead = heading * half.y;
    const Vec3 right = Cross(hit->normal, heading) * half.x;
    // With a reach of 6 and the ground 3 below, the factor is 0.5, and the usual alpha of 0.5
    // becomes 0.25.
    const PackedColor color = tint.WithAlpha(tint.a * InverseLerp(reach, 0, position.y - hit->point.y));
    const PaintVertex quad[] = {{centre - right + ahead, {0, 0}, color},
                                {centre + right + ahead, {1, 0}, color},
                                {centre + right - ahead, {1, 1}, color},
                                {centre - right - ahead, {0, 1}, color}};
    queue.Paint().BeginGroup(centre, Material::FirstBlendedQueue);
    queue.Paint().PaintQuads({&queue.SoftPatch()}, quad);
}

}  // namespace engine
