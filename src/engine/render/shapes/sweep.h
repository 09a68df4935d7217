#pragma once

#include "engine/render/shapes/route.h"

namespace engine {

struct Shape;

/// One band of a sweep: asphalt, a marking, a kerb, a rail, a bank.
struct SweepStrip {
    static void Describe(Type<SweepStrip>& type);

    /// The cross-section, as metres to the right and up. It is seen from above where it runs to the right.
    std::vector<Vec2> points;
    /// For each point, the height of the hills that it rises and falls with.
    std::vector<float> hills;
    /// Sideways shifts, one for each copy.
    std::vector<float> at{0};
    /// Adds the mirror image on the other side.
    bool mirror = false;

    /// The metres that are drawn and then left out, over and over; all is drawn when the first is 0.
    Vec2 dash;
    float from = -Infinity;
    float to = Infinity;

    /// Without any of these three the strip is paint.
    std::optional<Color> color;
    /// Colours that the dashes take in turn.
    std::vector<Color> stripes;
    /// Colours for the pieces between the points.
    std::vector<Color> bands;
    /// How much the brightness differs from face to face.
    float vary = 0;
    float glow = 0;
    /// Whether it is part of the shape that a mesh collider gets.
    bool solid = false;
    /// Whether it is left out in clearings.
    bool gaps = false;
};

/// Draws cross-sections along a route: a road and all that runs beside it.
class Sweep : public RouteRenderer, public MeshSource {
public:
    static void Describe(Type<Sweep>& type);

    /// The point of its topmost surface that is `offset` metres right of the route; none where it has no surface.
    std::optional<Vec3> SurfaceAt(float distance, float offset);

    std::shared_ptr<const Mesh> CollisionMesh() override;
    void Rebuild() override;

private:
    /// One copy of a strip, in its place. The z of each point is the height of its hills.
    struct Profile {
        const SweepStrip* strip;
        std::vector<Vec3> points;
        bool isMirrored;
    };

    /// The place of one cross-section.
    struct Row {
        Mat4 frame;
        /// The metres to the left and to the right that are nearer to this place of the route than to any other.
        Vec2 room{Infinity};
        /// The share of their height that hills have here.
        float relief = 1;
    };

    void BuildChunk(StaticBatch& chunk, float from, float to) override;
    void Prepare();
    void PrepareRows();
    void MeasureRoom(float width);
    void AddProfile(Shape& shape, const Profile& profile, float from, float to);
    void AddDashes(Shape& shape, const Profile& profile, float from, float to) const;
    void AddSpan(Shape& shape, const Profile& profile, float from, float to, int dash) const;
    int RowAt(float distance) const;
    float HillAt(int row, float offset, float length) const;
    Vec3 PointOfRow(int row, const Vec3& point) const;
    Vec3 PointAt(float distance, const Vec3& point) const;

    std::vector<SweepStrip> strips;
    /// The metres between cross-sections. Sweeps that touch need the same.
    float step = 5;
    /// The metres from one hill to the next.
    float hillLength = 45;
    /// Keeps a wide cross-section off the route: inside a bend, and where another stretch runs near.
    bool squeezes = false;

    std::vector<Profile> profiles;
    /// From `firstRow` steps along the route.
    std::vector<Row> rows;
    int firstRow = 0;
    bool isClosed = false;
    std::shared_ptr<const Mesh> collisionMesh;
};

}  // namespace engine
