/*
 * Keeps an editable Bezier path and builds the world-space vertex path from it when someone asks.
 * An edit marks the built path stale and raises an event, which the component passes on as
 * PathUpdated. The component wires this up on first access through EditorData, so callers need no
 * set-up call. A source with stations takes its anchors from another road's surface instead of
 * from content.
 */
#include "game/vehicles/path/routix_source.h"

#include <stdexcept>

#include "engine/content/content_node.h"
#include "engine/physics/casts.h"

namespace Routix {
namespace {

using engine::Vec2;
using engine::Vec3;

/// Roads are swept along the vertex path, and at speed a kink of more than this is a bump.
constexpr float SmoothAngleError = 0.1f;
/// Metres between the anchors of a path that follows another.
constexpr float FollowingSpacing = 8;
/// In metres along the road, or lanes; far beyond any road.
constexpr double FarthestStation = 100'000;
// Added to an anchor's height before probing downwards, so that an anchor somewhat below the track
// still finds it.
constexpr float ProbeHeight = 10;

}  // namespace

void RoutixSourceData::Describe(engine::Type<RoutixSourceData>& type) {
    type.Field("bezierPath", &RoutixSourceData::bezierPath);
    type.Field("vertexPathMaxAngleError", &RoutixSourceData::vertexPathMaxAngleError);
    type.Field("vertexPathMinVertexSpacing", &RoutixSourceData::vertexPathMinVertexSpacing);
    type.ReadsContentWith(Read);
}

// Content may give either a record of fields or the bare path. A bare path has no place for
// cutting settings, so it gets the fine ones.
void RoutixSourceData::Read(RoutixSourceData& data, const engine::ContentNode& node) {
    if (node.IsRecord() && node.Find("bezierPath")) return node.ReadFields(engine::ValueOf(data));
    node.ReadInto(engine::ValueOf(data.bezierPath));
    data.CutFinely();
}

// Does not mark a built vertex path stale, so call it before an edit or a first build.
void RoutixSourceData::CutFinely() {
    vertexPathMaxAngleError = SmoothAngleError;
}

void RoutixSourceData::Initialize(bool defaultIs2D) {
    if (bezierPath.Points().empty()) ResetBezierPath({}, defaultIs2D);
    vertexPathUpToDate = false;
    // Removing the old handler first keeps repeated calls from subscribing twice.
    bezierPath.OnModified.RemoveAll(this);
    bezierPath.OnModified.Add(this, &RoutixSourceData::BezierPathEdited);
}

void RoutixSourceData::ResetBezierPath(const Vec3& center, bool defaultIs2D) {
    SetBezierPath(BezierPath::Around(center, defaultIs2D));
}

void RoutixSourceData::SetBezierPath(const BezierPath& path) {
    bezierPath = path;
    BezierPathEdited();
    BezierCreated.Raise();
}

VertexPath& RoutixSourceData::GetVertexPath(const engine::Object& object) {
    // The vertices are stored in world space, so a moved object makes them as stale as an edit
    // does.
    if (!vertexPathUpToDate || object.LocalToWorld() != builtFor) {
        builtFor = object.LocalToWorld();
        vertexPath = VertexPath(bezierPath, builtFor, vertexPathMaxAngleError, vertexPathMinVertexSpacing);
        vertexPathUpToDate = true;
    }
    return *vertexPath;
}

void RoutixSourceData::BezierPathEdited() {
    // Cleared before the event is raised, so a listener that asks for the vertex path at once gets
    // a new one.
    vertexPathUpToDate = false;
    BezierOrVertexPathModified.Raise();
}

void RoutixSource::Describe(engine::Type<RoutixSource>& type) {
    type.Field("path", &RoutixSource::editorData);
    // An anchor is laid every few metres between two stations.
    type.Field("stations", &RoutixSource::stations).Attribute(engine::NumberRange{-FarthestStation, FarthestStation});
    type.Field("along", &RoutixSource::along);
    type.Field("splineOffset", &RoutixSource::splineOffset);
    type.Field("roadWith", &RoutixSource::roadWith);
    type.Field("pathOffsetY", &RoutixSource::pathOffsetY);
    type.Field("pathLines", &RoutixSource::pathLines);
}

// The search upwards starts at the parent, so an object never finds its own path there. The search
// under the root passes over paths with stations and those inside the object. Returns null if
// nothing fits.
engine::Ref<RoutixSource> RoutixSource::FindRoad(engine::Object& object) {
    if (const auto parent = object.Parent()) {
        if (const auto above = parent->GetInParents<RoutixSource>()) return above;
    }
    for (const auto& source : object.Root()->GetAllInChildren<RoutixSource>(engine::Inactive::Include)) {
        if (source->stations.empty() && !source->Owner().IsInside(object)) return source;
    }
    return nullptr;
}

VertexPath& RoutixSource::Path() {
    return EditorData().GetVertexPath(Owner());
}

// Takes effect at once, not on next access. An empty list leaves the present anchors in place.
void RoutixSource::SetStations(std::vector<Vec2> newStations) {
    stations = std::move(newStations);
    InitializeEditorData(false);
}

RoutixSourceData& RoutixSource::EditorData() {
    if (!initialized) InitializeEditorData(false);
    return editorData;
}

void RoutixSource::InitializeEditorData(bool in2DMode) {
    // Set first, because the events raised below may reach listeners that call EditorData again,
    // which would otherwise start over.
    initialized = true;
    editorData.BezierOrVertexPathModified.RemoveAll(this);
    editorData.BezierOrVertexPathModified.Add(this, &RoutixSource::TriggerPathUpdate);
    editorData.Initialize(in2DMode);
    // Comes after Initialize, so the stations have the last word over a default path.
    if (!stations.empty()) FollowStations();
}

void RoutixSource::FollowStations() {
    const engine::Ref<RoutixSource> road = along ? along : FindRoad(Owner());
    if (!road || stations.size() < 2) {
        throw std::invalid_argument(Owner().Path() + " needs a path to run along, and at least two stations");
    }
    std::vector<Anchor> anchors;
    const auto addAnchor = [&](float distance, float lane) {
        // SurfaceAt has already taken off the road's own offset; this path's offset is added in
        // its place.
        const Vec3 point = road->SurfaceAt(distance, lane).position + engine::Axis::Up * pathOffsetY;
        anchors.push_back({Owner().PointToLocal(point)});
    };
    addAnchor(stations[0].x, stations[0].y);
    // Each stretch adds its inner anchors and its end, so a station shared by two stretches is
    // laid once.
    for (std::size_t index = 1; index < stations.size(); ++index) {
        const Vec2 from = stations[index - 1];
        const Vec2 to = stations[index];
        // From 0 to 20 m this gives ceil(20 / 8) = 3 steps, at about 6.7, 13.3 and 20 m. Stations
        // may run backwards, and two at one distance still get one step.
        const int steps = std::max(engine::CeilToInt(std::abs(to.x - from.x) / FollowingSpacing), 1);
        for (int step = 1; step <= steps; ++step) {
            const float share = static_cast<float>(step) / static_cast<float>(steps);
            // Distance runs evenly while the lane eases in and out, so a lane change starts and
            // ends along the road.
            addAnchor(engine::Lerp(from.x, to.x, share), engine::SmoothStep(from.y, to.y, share));
        }
    }
    editorData.CutFinely();
    editorData.GetBezierPath().SetAnchors(anchors);
}

engine::RoutePoint RoutixSource::SurfaceAt(float distance, float lane) {
    const VertexPath& path = Path();
    const auto end = path.IsClosedLoop() ? EndOfPathInstruction::Loop : EndOfPathInstruction::Stop;
    const Vec3 forward = engine::Normalize(path.GetDirectionAtDistance(distance, end));
    const Vec3 right = engine::Normalize(engine::Cross(engine::Axis::Up, forward));
    // On an open path 100 m long, a distance of 105 leaves 5 and one of -3 leaves -3; the point
    // stops at the end and is pushed on along its direction.
    const float beyond = path.IsClosedLoop() ? 0 : distance - engine::Clamp(distance, 0, path.Length());
    // With the default width of 9 and 2 lines a lane is 9 / 3 = 3 m wide, so lane -1 lies 3 m to
    // the left.
    const Vec3 shift = forward * beyond + right * (lane * GetDistBetweenLines()) - engine::Axis::Up * pathOffsetY;
    return {path.GetPointAtDistance(distance, end) + shift, forward, engine::Cross(forward, right)};
}

void RoutixSource::AdjustPathY() {
    const auto track = engine::LayerMask::Of(engine::Layers::Find("Track"));
    const Vec3 up = engine::Axis::Up;
    BezierPath& path = GetBezierPath();
    for (int anchor = 0; anchor < path.NumAnchorPoints(); ++anchor) {
        // Points are stored as an anchor followed by two controls, so anchor 2 is point 6.
        const Vec3 above = Owner().PointToWorld(path.Points()[anchor * 3]) + up * ProbeHeight;
        // An anchor with no track beneath the probe stays where it is.
        if (const auto hit = engine::Raycast({above, -up}, engine::Infinity, track)) {
            path.MoveAnchor(anchor, Owner().PointToLocal(hit->point + up * pathOffsetY));
        }
    }
}

}  // namespace Routix
