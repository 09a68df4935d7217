/*
 * Carries cross-sections along a route and joins them into triangles for drawing and collision,
 * and tells how high the surface lies. Prepare fills `rows`, the frames of the route a step apart,
 * and `profiles`, the shifted and mirrored copies of the strips; it must run before the const
 * helpers, which index `rows` unchecked. Geometry passes from AddProfile, which leaves out
 * clearings, through AddDashes to AddSpan, which lays the quads. Meshes and SurfaceAt both take
 * their points from PointOfRow, so hills and squeezing agree. Rebuild drops the stored state, and
 * the next request prepares it anew.
 */
#include "engine/render/shapes/sweep.h"

#include <glm/matrix.hpp>

#include "engine/content/content_node.h"
#include "engine/render/frame/lit_triangles.h"
#include "engine/render/shapes/shape.h"

namespace engine {
namespace {

// Bounds the step of a sweep and the length of a drawn dash from below, so that dividing by them
// is sound and the loops over rows and dashes stay finite.
constexpr float ShortestStep = 0.1f;
constexpr float ShortestSpan = 0.002f;
/// The metres beside a clearing over which hills rise again.
constexpr float ClearingSlope = 12;
/// The share that is left of the width for which there is no room.
constexpr float Squeeze = 0.1f;

// Bands win over stripes, and stripes over the plain colour. Dash numbers are negative before the
// start of the route, hence the absolute value. Pieces beyond the last band repeat it.
Finish FinishOf(const SweepStrip& strip, std::size_t band, int dash) {
    std::optional<Color> color = strip.color;
    if (!strip.stripes.empty()) color = strip.stripes[static_cast<std::size_t>(std::abs(dash)) % strip.stripes.size()];
    if (!strip.bands.empty()) color = strip.bands[std::min(band, strip.bands.size() - 1)];
    return {color.value_or(Colors::White), ToByte(strip.glow), 0, !color};
}

}  // namespace

void SweepStrip::Describe(Type<SweepStrip>& type) {
    type.Field("points", &SweepStrip::points).Attribute(SpaceRange);
    type.Field("hills", &SweepStrip::hills).Attribute(SpaceRange);
    type.Field("at", &SweepStrip::at);
    type.Field("mirror", &SweepStrip::mirror);
    type.Field("dash", &SweepStrip::dash);
    type.Field("from", &SweepStrip::from);
    type.Field("to", &SweepStrip::to);
    type.Field("color", &SweepStrip::color);
    type.Field("stripes", &SweepStrip::stripes);
    type.Field("bands", &SweepStrip::bands);
    type.Field("vary", &SweepStrip::vary);
    type.Field("glow", &SweepStrip::glow);
    type.Field("solid", &SweepStrip::solid);
    type.Field("gaps", &SweepStrip::gaps);
    type.ReadsContentWith([](SweepStrip& strip, const ContentNode& node) {
        node.ReadFields(ValueOf(strip));
        if (strip.points.size() < 2) node.Fail("a strip needs at least two points");
        // After this check the drawn length is either 0 or at least ShortestStep, so the period
        // that AddDashes divides by cannot be 0.
        if (strip.dash.y < 0 || (strip.dash.x != 0 && strip.dash.x < ShortestStep)) node.Fail("the dash is too short");
    });
}

void Sweep::Describe(Type<Sweep>& type) {
    type.Base<RouteRenderer>();
    type.Field("strips", &Sweep::strips);
    type.Field("step", &Sweep::step);
    type.Field("hillLength", &Sweep::hillLength);
    type.Field("squeezes", &Sweep::squeezes);
}

// Tests the pieces of each profile that span the offset and keeps the highest hit, so a raised
// strip wins over the one beneath it. Strips with left-out stretches between their dashes do not
// count as surface.
std::optional<Vec3> Sweep::SurfaceAt(float distance, float offset) {
    Prepare();
    const int row = RowAt(distance);
    const float along = distance / step - static_cast<float>(row);
    std::optional<Vec3> highest;
    for (const auto& [strip, points, isMirrored] : profiles) {
        if (strip->dash.y > 0 || distance < strip->from || distance > strip->to) continue;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            // The range is half open, so neighbouring pieces do not both match at the point they
            // share. Vertical pieces and those running to the left never match, which also keeps a
            // zero width out of InverseLerp.
            if (offset < points[i].x || offset >= points[i + 1].x) continue;
            // Across the diagonal along which the quad is folded.
            const float across = InverseLerp(points[i].x, points[i + 1].x, offset);
            const Vec3 start = PointOfRow(row, points[i]);
            const Vec3 end = PointOfRow(row + 1, points[i + 1]);
            const Vec3 corner = along > across ? PointOfRow(row + 1, points[i]) : PointOfRow(row, points[i + 1]);
            // Goes from the start to the corner and on to the end of the triangle that was hit.
            // With along 0.75 and across 0.25 the start weighs 0.25, the corner 0.5 and the end
            // 0.25.
            const Vec3 point =
                start + (corner - start) * std::max(along, across) + (end - corner) * std::min(along, across);
            if (!highest || point.y > highest->y) highest = point;
        }
    }
    return highest;
}

std::shared_ptr<const Mesh> Sweep::CollisionMesh() {
    if (collisionMesh) return collisionMesh;
    Prepare();
    Shape inWorld;
    for (const Profile& profile : profiles) {
        if (profile.strip->solid) AddProfile(inWorld, profile, Extent().x, Extent().y);
    }
    if (inWorld.faces.empty()) return nullptr;

    Shape local;
    // The points come out in world space, while the collision mesh has to be relative to its
    // owner.
    local.Append(inWorld, glm::inverse(Owner().LocalToWorld()));
    return collisionMesh = std::make_shared<Mesh>(local.ToMesh());
}

void Sweep::Rebuild() {
    RouteRenderer::Rebuild();
    rows.clear();
    profiles.clear();
    collisionMesh.reset();
}

void Sweep::BuildChunk(StaticBatch& chunk, float from, float to) {
    Prepare();
    Shape shape;
    for (const Profile& profile : profiles) AddProfile(shape, profile, from, to);
    chunk.Add(std::make_shared<Mesh>(shape.ToMesh()), Mat4());
}

void Sweep::Prepare() {
    // PrepareRows leaves at least two rows, so an empty list means that nothing is prepared yet.
    if (!rows.empty()) return;
    PrepareRows();

    float width = 0;
    for (const SweepStrip& strip : strips) {
        for (const float shift : strip.at) {
            // This points into `strips`, so that list must not change until Rebuild has cleared
            // the profiles.
            Profile profile{&strip, {}, false};
            for (std::size_t i = 0; i < strip.points.size(); ++i) {
                profile.points.emplace_back(strip.points[i] + Vec2(shift, 0),
                                            i < strip.hills.size() ? strip.hills[i] : 0);
                width = std::max(width, std::abs(profile.points.back().x));
            }
            profiles.push_back(profile);
            if (!strip.mirror) continue;

            // Negating x alone would make the points run to the left and turn the faces over.
            // Points at 4, 5 and 7 become -7, -5 and -4, which still run to the right.
            std::ranges::reverse(profile.points);
            for (Vec3& point : profile.points) point.x = -point.x;
            profile.isMirrored = true;
            profiles.push_back(profile);
        }
    }
    if (squeezes) MeasureRoom(width);
}

void Sweep::PrepareRows() {
    const Vec2 extent = Extent();
    isClosed = IsLoop() && extent.y > 0;
    step = std::max(step, ShortestStep);
    // Fits a whole number of steps into the loop, so that the last row meets the first: 103 metres
    // at a step of 5 give 21 steps of about 4.9.
    if (isClosed) step = extent.y / std::max(Round(extent.y / step), 1.0f);
    firstRow = FloorToInt(extent.x / step);
    // In a loop the quotient is whole but for rounding errors, which rounding up could turn into a
    // surplus row. An open route gets a row at or beyond its end.
    const int lastRow = std::max(isClosed ? RoundToInt(extent.y / step) : CeilToInt(extent.y / step), firstRow + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const float distance = static_cast<float>(row) * step;
        // A whole step is level too, since the ground runs straight from row to row.
        const float relief = SmoothStep(0, 1, (DistanceToClearing(distance) - step) / ClearingSlope);
        rows.push_back({.frame = FrameAt(distance), .relief = relief});
    }
}

void Sweep::MeasureRoom(float width) {
    for (Row& row : rows) {
        for (std::size_t other = 0; other < rows.size();) {
            const Vec3 way(rows[other].frame[3] - row.frame[3]);
            const float gap = Length(Vec2(way.x, way.z));
            const float across = Dot(way, Vec3(row.frame[0]));
            // Leaves out the row itself and, in a loop, the closing row at the same place, as well
            // as rows straight ahead, for which the circle has no finite radius.
            if (gap > step / 2 && across != 0) {
                // The radius of the circle that touches the route here and passes through the other row.
                float& room = across < 0 ? row.room.x : row.room.y;
                // A row 30 metres straight to the side leaves 15, half the way. One that is also
                // 40 metres ahead is 50 away and leaves 2500 / 60, about 42.
                room = std::min(room, gap * gap / (2 * std::abs(across)));
            }
            // Rows are a step apart, so those that follow a far one are still too far to matter.
            other += static_cast<std::size_t>(std::max(ToInt((gap - 2 * width) / step), 1));
        }
    }
}

void Sweep::AddProfile(Shape& shape, const Profile& profile, float from, float to) {
    from = std::max(from, profile.strip->from);
    to = std::min(to, profile.strip->to);
    if (profile.strip->gaps) {
        // The clearings have to come in order of their start, since `from` only moves forward. It
        // may pass `to`; the spans then have negative length and AddSpan drops them.
        for (const Vec2& gap : Clearings()) {
            if (gap.x > from) AddDashes(shape, profile, from, std::min(to, gap.x));
            from = std::max(from, gap.y);
        }
    }
    AddDashes(shape, profile, from, to);
}

void Sweep::AddDashes(Shape& shape, const Profile& profile, float from, float to) const {
    const SweepStrip& strip = *profile.strip;
    if (strip.dash.x <= 0) return AddSpan(shape, profile, from, to, 0);

    const float period = strip.dash.x + strip.dash.y;
    // Dashes are counted from the start of the route and not of the chunk, so one that crosses a
    // chunk border keeps its place and colour in both. With 3 drawn and 9 left out, a chunk from
    // 100 begins at dash 8, which covers 96 to 99 and is dropped as empty.
    for (int dash = FloorToInt(from / period); dash < CeilToInt(to / period); ++dash) {
        const float start = static_cast<float>(dash) * period;
        AddSpan(shape, profile, std::max(start, from), std::min(start + strip.dash.x, to), dash);
    }
}

void Sweep::AddSpan(Shape& shape, const Profile& profile, float from, float to, int dash) const {
    if (to - from < ShortestSpan) return;
    const auto count = static_cast<std::uint32_t>(profile.points.size());
    const auto addSection = [&](float distance) {
        const auto first = static_cast<std::uint32_t>(shape.vertices.size());
        for (const Vec3& point : profile.points) shape.AddVertex(PointAt(distance, point));
        return first;
    };

    const std::size_t firstFace = shape.faces.size();
    std::uint32_t behind = addSection(from);
    // A span bends at the rows, so that a marking stays on the road beneath it.
    const int lastRow = RowAt(to - ShortestSpan / 2);
    // Half of ShortestSpan keeps rounding from choosing the wrong row when an end lies on one. At
    // a step of 5, a span from 10 to 20 takes rows 2 and 3, with no sliver before or after.
    for (int row = std::min(RowAt(from + ShortestSpan / 2), lastRow); row <= lastRow; ++row) {
        const std::uint32_t ahead = addSection(row == lastRow ? to : static_cast<float>(row + 1) * step);
        for (std::uint32_t i = 0; i + 1 < count; ++i) {
            // The points of a mirrored profile are reversed, so its pieces are counted from the
            // other end to keep their bands.
            const Face like{{}, FinishOf(*profile.strip, profile.isMirrored ? count - 2 - i : i, dash)};
            shape.AddQuad({behind + i, ahead + i, ahead + i + 1, behind + i + 1}, like);
        }
        behind = ahead;
    }
    if (profile.strip->vary > 0) shape.VaryBrightness(profile.strip->vary, 0, firstFace);
}

// Stops one short of the last row, because callers also read the row after this one.
int Sweep::RowAt(float distance) const {
    return Clamp(FloorToInt(distance / step), firstRow, firstRow + static_cast<int>(rows.size()) - 2);
}

float Sweep::HillAt(int row, float offset, float length) const {
    // A loop has a whole number of hills, so that its ends meet.
    const auto steps = static_cast<float>(rows.size() - 1);
    const float hills = std::max(Round(steps * step / length), 1.0f);
    const float along = isClosed ? static_cast<float>(row) / steps * hills : static_cast<float>(row) * step / length;
    const auto heightAt = [&](float knot) {
        // Heights belong to whole knots and are blended in between, so the same offset and knot
        // must give the same value each time. In a loop the last knot is the first again: with 2
        // hills, knot 2 reads knot 0.
        return StreamFor(0, {offset, isClosed && knot >= hills ? knot - hills : knot, 0}).Value();
    };
    const float knot = std::floor(along);
    return SmoothStep(heightAt(knot), heightAt(knot + 1), along - knot);
}

Vec3 Sweep::PointOfRow(int row, const Vec3& point) const {
    constexpr float RippleShare = 0.25f;
    constexpr float RipplesPerHill = 3.1f;
    const auto& [frame, room, relief] = rows[static_cast<std::size_t>(row - firstRow)];
    // Beyond the room a tenth of the width remains, so points keep their order instead of folding
    // over each other. With 12 metres of room, a point at 20 lands at 12.8.
    const float inRoom = Clamp(point.x, -room.x, room.y);
    const float offset = inRoom + (point.x - inRoom) * Squeeze;
    if (point.z == 0) return TransformPoint(frame, {offset, point.y, 0});

    const float length = std::max(hillLength, step);
    // Uses the x from before squeezing: it is the same in each row, whereas a changing offset
    // would pick unrelated heights from row to row. The second call adds shorter ripples as a
    // quarter of the height.
    const float height =
        Lerp(HillAt(row, point.x, length), HillAt(row, point.x + 1, length / RipplesPerHill), RippleShare);
    return TransformPoint(frame, {offset, point.y * relief, 0}) + Axis::Up * (point.z * height * relief);
}

// Blends straight between two rows, so a span that starts or ends between them still lies on the
// line that a full step would draw.
Vec3 Sweep::PointAt(float distance, const Vec3& point) const {
    const int row = RowAt(distance);
    return Lerp(PointOfRow(row, point), PointOfRow(row + 1, point), distance / step - static_cast<float>(row));
}

}  // namespace engine
