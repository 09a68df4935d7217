/*
 * Builds meshes from recipe texts and measures them: volume, area, colour and closedness are
 * compared with figures from plain geometry. Build takes the same path from text to mesh as
 * content does, so the tests cover parsing along with modelling. The last part checks blend shapes
 * on a renderer, the messages for faulty recipes, and the surfaces that a sweep offers for
 * collision and scenery.
 */
#include <map>

#include "engine/content/content_node.h"
#include "engine/render/shapes/shape.h"
#include "engine/render/shapes/sweep.h"
#include "engine/scene/scenes.h"
#include "engine/support/engine_test.h"
#include "engine/support/showcase.h"

namespace {

using namespace engine;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Shapes = EngineTest;

// Parsed under the name recipe.json, which the tests of error messages look for.
std::shared_ptr<Mesh> Build(std::string_view recipe) {
    return ContentNode::Parse(recipe, "recipe.json").As<std::shared_ptr<Mesh>>();
}

/// Positive when the faces look outwards.
float Volume(const Mesh& mesh) {
    const Shape shape(mesh);
    float volume = 0;
    // Adds the signed volumes of the tetrahedra between the origin and each face. An area vector
    // is twice as long as the face is large, hence 6 and not 3: each side of a box of size 2 gives
    // 4/3, and six of them make 8. The sum means something only for a closed mesh.
    for (const Face& face : shape.faces) volume += Dot(shape.Centre(face), shape.AreaVector(face)) / 6;
    return volume;
}

float Area(const Mesh& mesh, const std::function<bool(const Face&)>& counts) {
    const Shape shape(mesh);
    float area = 0;
    // The length of the area vector is twice the area of the triangle.
    for (const Face& face : shape.faces) area += counts(face) ? Length(shape.AreaVector(face)) / 2 : 0;
    return area;
}

/// Whether each edge is run along as often in one direction as in the other.
bool IsWatertight(const Mesh& mesh) {
    // Keyed by vertex index, so faces that meet at equal positions but use separate vertices count
    // as open.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> balance;
    for (const Face& face : mesh.Faces()) {
        for (int side = 0; side < 3; ++side) {
            const std::uint32_t from = face.corners[side];
            const std::uint32_t to = face.corners[(side + 1) % 3];
            // Neighbours that face the same way run along their common edge in opposite
            // directions: corners 0, 1, 2 and 2, 1, 3 add 1 and -1 for the edge between 1 and 2. A
            // hole or a flipped face leaves a remainder.
            balance[std::minmax(from, to)] += from < to ? 1 : -1;
        }
    }
    return std::ranges::all_of(balance, [](const auto& edge) { return edge.second == 0; });
}

TEST_F(Shapes, SolidsAreClosedAndFaceOutwards) {
    // Volumes by hand: with 4 sides a circle of radius 1 becomes a square of area 2, so the
    // cylinder of height 2 has 4 and the cone of height 3 has 2. The mirrored box repeated three
    // times gives 6 unit boxes. The last zone dents two opposite sides by 1 x 0.5 x 0.4 each, so 8
    // shrinks to 7.6.
    const std::pair<const char*, float> cases[] = {
        {R"({"box": [1, 2, 3]})", 6},
        {R"({"box": 2, "bevel": 0.1})", 7.885f},
        {R"({"box": 2, "taper": 0})", 8.0f / 3},
        {R"({"cylinder": [1, 2], "sides": 4})", 4},
        {R"({"cone": [1, 3], "sides": 4})", 2},
        {R"({"sphere": 1, "sides": 128})", 4.186f},
        {R"({"lathe": [[1, 1], [2, 1], [2, 0], [1, 0], [1, 1]], "sides": 4})", 6},
        {R"({"extrude": [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], "depth": 2})", 6},
        {R"({"loft": [{"z": 2, "half": [[0, 0], [1, 0], [1, 1]]}, {"z": 0}]})", 4},
        {R"({"tube": [[0, 0, 0], [0, 0, 5]], "radius": 1, "sides": 4})", 10},
        {R"({"box": 1, "at": [2, 0, 0], "mirror": true, "repeat": {"count": 3, "step": [0, 0, 2]}})", 6},
        {R"({"box": [1, 2, 3], "subdivide": 0.4, "scale": [-1, 1, 1]})", 6},
        {R"({"box": 2, "zones": [{"x": [0.5, 2], "y": [-0.5, 0.5], "z": [0, 0.5], "push": [-0.4, 0, 0], "mirror": true}]})",
         7.6f},
    };
    for (const auto& [recipe, volume] : cases) {
        const auto mesh = Build(recipe);
        EXPECT_TRUE(IsWatertight(*mesh)) << recipe;
        EXPECT_NEAR(Volume(*mesh), volume, 0.005f) << recipe;
    }
}

TEST_F(Shapes, ZoneColoursExactlyItsRegionAndOuterColourFillsTheRest) {
    const auto mesh = Build(R"({"box": 4, "color": "#0f0", "zones": [
        {"side": [[0, 0], [1, 0], [0, 1]], "facing": [1, 0, 0], "color": "#f00"}]})");
    EXPECT_TRUE(IsWatertight(*mesh));
    // Cutting the region out may add only a few faces to the 12 of the box.
    EXPECT_LE(mesh->Faces().size(), 20U);
    // The region is a triangle with legs of 1, so its area is 0.5. The whole box has 6 x 16 = 96,
    // which leaves 95.5 for the outer colour.
    EXPECT_NEAR(Area(*mesh, [](const Face& face) { return face.finish.color == PackedColor(Colors::Red); }), 0.5f,
                1e-4f);
    EXPECT_NEAR(Area(*mesh, [](const Face& face) { return face.finish.color == PackedColor(Colors::Green); }), 95.5f,
                1e-3f);
}

TEST_F(Shapes, PanelsAndTheRestMakeUpTheCar) {
    LoadShowcase(*this);
    const auto areaOf = [](const char* recipe) { return Area(*Build(recipe), [](const Face&) { return true; }); };
    const float door = areaOf(R"({"include": "showcase/sedan", "only": ["leftDoor"]})");
    EXPECT_GT(door, 0.5f);
    // Nothing may be lost or counted twice where the panel is separated from the body.
    EXPECT_NEAR(door + areaOf(R"({"include": "showcase/sedan", "without": ["leftDoor"]})"),
                areaOf(R"("showcase/sedan")"), 1e-3f);
    // A lining adds an inner side as large as the outer one.
    EXPECT_NEAR(areaOf(R"({"include": "showcase/sedan", "only": ["leftDoor"], "lining": "#222"})"), 2 * door, 1e-3f);
}

TEST_F(Shapes, BlendShapeIsTheCrumpledMeshAndOnlyItsRendererShowsIt) {
    const auto mesh = Build(R"({"box": 2, "subdivide": 1, "damage": 0.3})");
    const auto crumpled = Build(R"({"box": 2, "subdivide": 1, "crumple": 0.3})");
    const std::vector<Vec3> intact = mesh->Vertices();
    // Damage keeps the mesh intact and stores the crumpled positions beside it, vertex for vertex.
    EXPECT_EQ(mesh->BlendShape(), crumpled->Vertices());
    EXPECT_LT(Volume(*crumpled), 0.9f * Volume(*mesh));

    const Ref<MeshRenderer> renderer = Object::Create("Panel")->Add<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetBlendWeight(0.5f);
    EXPECT_EQ(renderer->SharedMesh()->Vertices()[3], Lerp(intact[3], crumpled->Vertices()[3], 0.5f));
    // The weight must work on the renderer's own copy, as other renderers may show the same mesh.
    EXPECT_EQ(mesh->Vertices(), intact);
    // A different number of vertices is refused, since the faces refer to them by index.
    EXPECT_THROW(renderer->OwnMesh()->SetVertices(std::span(intact).first(2)), std::invalid_argument);
}

TEST_F(Shapes, FaultyRecipesNameTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"boks": 1})", "boks"},
        {R"({"color": "#fff"})", "no faces"},
        {R"({"include": "shapes/missing"})", "shapes/missing"},
        {R"({"box": 1, "only": ["roof"]})", "roof"},
        {R"({"sphere": 1, "sides": 2})", "sides"},
        {R"({"loft": [{"z": 0, "half": [[1, 0], [1, 1]]}, {"z": 1, "points": [[0, 0]]}]})", "equally many"},
        {R"({"box": 1, "repeat": {"count": 2000000000}})", "million"},
    };
    for (const auto& [recipe, problem] : cases) {
        const std::string nested = fmt::format("{{\"parts\": [\n{}]}}", recipe);
        EXPECT_THAT([&] { Build(nested); },
                    ThrowsMessage<ContentError>(AllOf(HasSubstr("recipe.json:2"), HasSubstr(problem))));
    }
}

TEST_F(Shapes, SweepGivesItsSolidStripsToAColliderAndItsSurfaceToScenery) {
    LoadShowcase(*this);
    const Ref<Sweep> road = Scenes::FindFirst<Sweep>();
    const Shape asphalt(*road->CollisionMesh());
    // An upward area vector on every face means that the collider has no undersides or walls.
    EXPECT_TRUE(std::ranges::all_of(asphalt.faces, [&](const Face& face) { return asphalt.AreaVector(face).y > 0; }));
    EXPECT_NEAR(Area(*road->CollisionMesh(), [](const Face&) { return true; }) / 15, 30 + 1000 + 60, 8);

    const Vec3 onRoute = road->Get<WindingRoute>()->RouteAt(502).position;
    // On the middle line the surface follows the route to within a centimetre; 55 to the side the
    // land is over 4 higher, and at 200 there is no surface, so the result is empty.
    EXPECT_LT(Distance(road->SurfaceAt(502, 0).value(), onRoute), 0.01f);
    EXPECT_GT(road->SurfaceAt(502, -55).value().y, onRoute.y + 4);
    EXPECT_FALSE(road->SurfaceAt(502, 200));
}

}  // namespace
