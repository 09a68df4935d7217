#pragma once

#include <optional>

#include "engine/render/shapes/route.h"
#include "engine/scene/component.h"
#include "game/vehicles/path/vertex_path.h"

namespace Routix {

/// A Bezier path, and the vertex path that is built from it on demand.
class RoutixSourceData : public engine::Tracked {
public:
    static void Describe(engine::Type<RoutixSourceData>& type);

    /// Makes a default path if there is none, and starts to follow its edits.
    void Initialize(bool defaultIs2D);
    void ResetBezierPath(const engine::Vec3& center, bool defaultIs2D);
    BezierPath& GetBezierPath() { return bezierPath; }
    void SetBezierPath(const BezierPath& path);

    /// Built anew after an edit or when the object has moved, which loses the search window. The reference stays valid.
    VertexPath& GetVertexPath(const engine::Object& object);

    void BezierPathEdited();
    void VertexPathSettingsChanged() { BezierPathEdited(); }
    void PathModifiedByUndo() { BezierPathEdited(); }
    void PathTransformed() { BezierOrVertexPathModified.Raise(); }
    /// Cuts the vertex path as finely as a road needs.
    void CutFinely();

    engine::Event<> BezierOrVertexPathModified;
    engine::Event<> BezierCreated;

private:
    static void Read(RoutixSourceData& data, const engine::ContentNode& node);

    float vertexPathMaxAngleError = 2;
    float vertexPathMinVertexSpacing = 1;

    BezierPath bezierPath;
    std::optional<VertexPath> vertexPath;
    engine::Mat4 builtFor;
    bool vertexPathUpToDate = false;
};

/// A road, a rival's way, a camera's rail or a train's track: a path with lanes. Lane 0 lies on the path, and positive
/// lanes to its right. The path floats `pathOffsetY` above the surface on which roads are drawn and things are placed.
class RoutixSource : public engine::Component, public engine::Route {
public:
    static void Describe(engine::Type<RoutixSource>& type);

    /// The road that an object stands by unless it names another: the nearest path on an ancestor, or else the first
    /// under its root that has anchors of its own.
    static engine::Ref<RoutixSource> FindRoad(engine::Object& object);

    VertexPath& Path();
    BezierPath& GetBezierPath() { return EditorData().GetBezierPath(); }
    void SetBezierPath(const BezierPath& path) { EditorData().SetBezierPath(path); }
    /// Lays it along the road anew, through these distances and lanes.
    void SetStations(std::vector<engine::Vec2> newStations);
    RoutixSourceData& EditorData();
    void InitializeEditorData(bool in2DMode);
    void TriggerPathUpdate() { PathUpdated.Raise(); }

    float GetDistBetweenLines() const { return roadWith / static_cast<float>(std::max(pathLines, 0) + 1); }
    int GetTotalLinesCount() const { return 2 * pathLines + 2; }
    float GetLinesPerSideCount() const { return static_cast<float>(pathLines); }

    /// The place on the surface at a distance and a lane. It never leans sideways, and past the ends of an open path
    /// it runs straight on.
    engine::RoutePoint SurfaceAt(float distance, float lane = 0);
    float RouteLength() override { return Path().Length(); }
    engine::RoutePoint RouteAt(float distance) override { return SurfaceAt(distance); }
    bool IsLoop() override { return Path().IsClosedLoop(); }

    /// Sets each anchor `pathOffsetY` above the track that lies under it.
    void AdjustPathY();

    float SplineOffset() const { return splineOffset; }
    float PathOffsetY() const { return pathOffsetY; }
    int PathLines() const { return pathLines; }

    engine::Event<> PathUpdated;

private:
    void FollowStations();

    /// How far a car may stray from the path where no segment says otherwise.
    float splineOffset = 9;
    float roadWith = 9;
    float pathOffsetY = 1;
    /// The lanes on each side of the middle one.
    int pathLines = 2;

    RoutixSourceData editorData;
    /// In place of anchors: distances and lanes on another path, through which this one runs in their order.
    std::vector<engine::Vec2> stations;
    engine::Ref<RoutixSource> along;
    bool initialized = false;
};

}  // namespace Routix
