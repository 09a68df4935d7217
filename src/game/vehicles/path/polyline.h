#pragma once

#include <vector>

#include "engine/math/geometry.h"

namespace Routix {

class BezierPath;

/// A Bezier path cut into straight pieces, in the path's own space. There are always at least two vertices.
struct Polyline {
    struct Vertex {
        engine::Vec3 point;
        engine::Vec3 tangent;
        engine::Vec3 normal;
        /// From the start, measured from vertex to vertex.
        float distance = 0;
    };

    /// A vertex is set where the path has bent by more than an angle in degrees, but no sooner than the spacing allows.
    Polyline(const BezierPath& path, float maxAngleError, float minVertexSpacing);

    std::vector<Vertex> vertices;
    engine::Bounds bounds;
    engine::Vec3 up;

private:
    void Cut(const BezierPath& path, float maxAngleError, float minVertexSpacing);
    void AddVertex(const engine::Vec3& point, const engine::Vec3& tangent);
    void CarryNormalAlong();
    void CloseNormals();
    void TwistNormals(const BezierPath& path);

    /// For each anchor, the last vertex that was set when the walk reached it.
    std::vector<int> anchorVertices;
};

}  // namespace Routix
