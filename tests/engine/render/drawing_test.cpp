/*
 * Renders small scenes into a bitmap and compares single pixels, draw calls and triangle counts
 * with values worked out by hand. The fixture sets up a 100 by 100 screen and a camera; a test
 * adds shapes, changes them, takes a shot and then reads colours from it. Pixels come from the
 * stored picture and not from the live scene, so a change shows only after another shot. The later
 * tests also run particles through game time and load the showcase scene.
 */
#include "engine/content/content_node.h"
#include "engine/physics/collider.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/graphics.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_pass.h"
#include "engine/render/shapes/scatter.h"
#include "engine/runtime/time.h"
#include "engine/scene/scenes.h"
#include "engine/support/engine_test.h"
#include "engine/support/showcase.h"

namespace {

using namespace engine;

constexpr Color Blue{0, 0, 1, 1};

MATCHER_P(Shows, color, "") {
    *result_listener << "it is " << arg.ToHex() << ", not " << color.ToHex();
    return Distance(Vec3(arg.r, arg.g, arg.b), Vec3(color.r, color.g, color.b)) < 0.05f;
}

float Brightness(const Color& color) {
    return (color.r + color.g + color.b) / 3;
}

/// Paints whatever a test tells it to over the screen.
struct Overlay : PaintSource {
    // Registration hands out a reference to this object, so the destructor has to take it back
    // before the quads are gone.
    Overlay() { Graphics::AddPaintSource(*this); }
    ~Overlay() override { Graphics::RemovePaintSource(*this); }

    void PaintOverlay(Painter& painter) override {
        for (const auto& [brush, rect] : quads) {
            // The corners run around the rectangle from its lower left. Screen y grows upwards
            // while v grows downwards, so the top edge gets v = 0; swapping the two would turn
            // images upside down.
            const PaintVertex corners[] = {{{rect.min, 0}, {0, 1}},
                                           {{rect.min.x, rect.max.y, 0}, {0, 0}},
                                           {{rect.max, 0}, {1, 0}},
                                           {{rect.max.x, rect.min.y, 0}, {1, 1}}};
            painter.PaintQuads(brush, corners);
        }
    }

    // Painted in this order, later quads over earlier ones. The brushes are given bare texture
    // pointers, so a test must keep the textures alive until its last shot.
    std::vector<std::pair<Brush, Rect>> quads;
};

class Drawing : public EngineTest {
protected:
    /// A black square picture from a camera that stands ten metres behind the origin.
    void SetUp() override {
        Screen::SetSize({100, 100});
        Graphics::SetQualityLevel(Quality::Low);
        camera = AddCamera();
    }

    static Ref<Camera> AddCamera() {
        const Ref<Camera> added = Object::Create("Camera")->Add<Camera>();
        added->Owner().SetPosition({0, 0, -10});
        added->clear = CameraClear::Color;
        return added;
    }

    static Ref<MeshRenderer> AddShape(const Vec3& position, const Color& color,
                                      std::string_view recipe = R"({"box": 2, "glow": 1})") {
        const Ref<MeshRenderer> renderer = Object::Create("Shape")->Add<MeshRenderer>();
        renderer->Owner().SetPosition(position);
        renderer->SetMesh(ContentNode::Parse(recipe, "recipe.json").As<std::shared_ptr<Mesh>>());
        renderer->OwnMaterial().color = color;
        return renderer;
    }

    // Replaces the previous picture, so a test that compares two shots has to copy the first.
    void Shoot(const std::string& name = "") { picture = TakeTestPicture(name); }

    /// Counted from the bottom left corner.
    Color Pixel(int x, int y) const { return picture.At(x, picture.height - 1 - y).Unpacked(); }

    // Projects through the current camera but reads the last picture: moving the camera without
    // another shot gives the wrong pixel. The point must lie on the screen and should be on the
    // visible side of a shape, such as z = -1 for a box of size 2 at the origin.
    Color Seen(const Vec3& point) const {
        const Vec3 pixel = camera->WorldToScreen(point);
        return Pixel(ToInt(pixel.x), ToInt(pixel.y));
    }

    Ref<Camera> camera;
    Bitmap picture;
};

TEST_F(Drawing, RightIsRightUpIsUpAndNearHidesFar) {
    AddShape({3, 0, 0}, Colors::Red);
    // A negative scale reverses the winding of the faces, and the front must still be the side
    // that is drawn.
    AddShape({0, 3, 0}, Colors::Green)->Owner().SetLocalScale({-1, 1, 1});
    // Sits inside the green box, its front at z = -0.5 behind the green one at z = -1, so it must
    // stay hidden although it was added later.
    AddShape({0, 3, 0}, Blue, R"({"box": 1, "glow": 1})");
    Shoot();
    EXPECT_THAT(Pixel(78, 50), Shows(Colors::Red));
    EXPECT_THAT(Pixel(50, 78), Shows(Colors::Green));
    EXPECT_THAT(Pixel(22, 50), Shows(Colors::Black));
    EXPECT_THAT(Pixel(50, 22), Shows(Colors::Black));
    // All three boxes share one call, the mirrored one included; 3 boxes of 12 triangles make 36.
    EXPECT_EQ(Graphics::LastCounts().drawCalls, 1);
    EXPECT_EQ(Graphics::LastCounts().triangles, 36);
}

TEST_F(Drawing, CamerasSeeTheirLayersAsFarAsToldAndStackByDepth) {
    AddShape({0, 0, 0}, Colors::Red);
    AddShape({0, 0, 30}, Colors::Green)->Owner().SetLayer(1);
    const Ref<Camera> over = AddCamera();
    // Keeps the colours of the first camera but forgets its depths, so the green box covers the
    // red one although it is farther away.
    over->clear = CameraClear::Depth;
    over->layers = LayerMask::Of(1);
    over->depth = 1;
    Shoot();
    EXPECT_THAT(Pixel(50, 50), Shows(Colors::Green));
    // The green front is 39 m away and the red one 9 m, so green looks less than a quarter as
    // wide. Six pixels from the centre it has ended, and red shows.
    EXPECT_THAT(Pixel(56, 50), Shows(Colors::Red));

    // Indexed by layer: layer 1 ends at 35 m, and the green box stands 40 m from the camera.
    over->cullDistances = {0, 35};
    Shoot();
    EXPECT_THAT(Pixel(50, 50), Shows(Colors::Red));

    over->cullDistances.clear();
    // Now this camera draws first, and the other one clears the colours after it.
    over->depth = -1;
    Shoot();
    EXPECT_THAT(Pixel(50, 50), Shows(Colors::Red));
}

TEST_F(Drawing, ScreenAndWorldPointsAgree) {
    camera->Owner().SetRotation(FromEuler({20, 30, 0}));
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        // x and y are pixels, z is the distance in front of the camera. The trip there and back
        // must agree in both projections, even with a turned camera.
        const Vec3 point = camera->ScreenToWorld({80, 30, 12});
        EXPECT_LT(Distance(camera->WorldToScreen(point), Vec3(80, 30, 12)), 1e-3f);
        EXPECT_TRUE(camera->ViewFrustum().Contains(point));
        // One point lies just beyond the right edge of the 100 pixels, the next one behind the
        // camera.
        EXPECT_FALSE(camera->ViewFrustum().Contains(camera->ScreenToWorld({101, 30, 12})));
        EXPECT_FALSE(camera->ViewFrustum().Contains(camera->ScreenToWorld({50, 50, -1})));
    }
}

TEST_F(Drawing, FadedThingsBlendFromFarToNearUnlessTheirQueuesSayOtherwise) {
    AddShape({0, 0, 0}, Colors::Red.WithAlpha(0.5f));
    const Ref<MeshRenderer> far = AddShape({0, 0, 5}, Blue.WithAlpha(0.5f));
    Shoot();
    // Blue goes first onto black and gives (0, 0, 0.5). Red then halves that and adds its own
    // half: (0.5, 0, 0.25).
    EXPECT_THAT(Pixel(50, 50), Shows(Color{0.5f, 0, 0.25f}));

    // The higher queue draws later whatever the distance: red leaves (0.5, 0, 0), and blue over it
    // gives (0.25, 0, 0.5).
    far->OwnMaterial().queue = Material::TransparentQueue + 1;
    Shoot();
    EXPECT_THAT(Pixel(50, 50), Shows(Color{0.25f, 0, 0.5f}));
}

TEST_F(Drawing, SmallAndLargeMeshesFollowTheirPoseVerticesAndMaterial) {
    // The same box with few vertices and with many, as both have to follow every change below.
    for (const char* recipe : {R"({"box": 2, "glow": 1})", R"({"box": 2, "glow": 1, "subdivide": 0.15})"}) {
        const Ref<MeshRenderer> shape = AddShape({}, Colors::Red, recipe);
        // A shot comes before each change, so the old state has been drawn once and anything kept
        // from it would show up in the next picture.
        Shoot();
        shape->Owner().SetPosition({3, 0, 0});
        Shoot();
        EXPECT_THAT(Seen({3, 0, -1}), Shows(Colors::Red));

        std::vector<Vec3> vertices = shape->OwnMesh()->Vertices();
        Shoot();
        for (Vec3& vertex : vertices) vertex.y += 3;
        shape->OwnMesh()->SetVertices(vertices);
        Shoot();
        // The vertices rose by 3, so the box now spans y from 2 to 4 and its old place is empty.
        EXPECT_THAT(Seen({3, 0, -1}), Shows(Colors::Black));

        shape->OwnMaterial().emission = Colors::Green;
        Shoot();
        // Emission is added to the colour: red plus green is yellow.
        EXPECT_THAT(Seen({3, 3, -1}), Shows(Color{1, 1, 0}));
        // Removed at once, or it would still stand in the pictures of the next recipe.
        shape->Owner().DestroyNow();
    }
}

TEST_F(Drawing, BlobShadowStaysOnTheGroundAndFadesAsItsObjectRises) {
    camera->Owner().SetPosition({0, 10, -10});
    camera->Owner().LookAt({});
    // The box is 2 high and centred at y = -1, so its top is the ground at y = 0. It carries a
    // collider and lies on layer 0, the layer the blob is told to look for below.
    AddShape({0, -1, 0}, Colors::White, R"({"box": [20, 2, 20], "glow": 1})")->Owner().Add<MeshCollider>();
    const Ref<BlobShadow> blob = Object::Create("Car")->Add<BlobShadow>();
    blob->size = {3, 3};
    blob->ground = LayerMask::Of(0);
    // The ground at the origin is measured while the object hangs above it: dark at height 0,
    // paler at 3, and plain white at 7, where the shadow has faded out.
    for (const auto& [height, brightness] : {std::pair(0.0f, 0.53f), {3.0f, 0.76f}, {7.0f, 1.0f}}) {
        blob->Owner().SetPosition({0, height, 0});
        Shoot();
        EXPECT_NEAR(Brightness(Seen({})), brightness, 0.03f);
    }
}

TEST_F(Drawing, ImagesAndRenderTargetsArePaintedUprightClippedAndBatched) {
    const auto image = Texture::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <rect width="40" height="40" fill="#00f"/><rect width="20" height="20" fill="#f00"/></svg>)");
    AddShape({3, 3, 0}, Colors::Green);
    // From here on the camera draws into this texture, and the screen shows its view only where
    // the overlay paints it.
    camera->target = std::make_shared<Texture>(50, 50);
    Overlay overlay;
    overlay.quads = {{{image.get()}, {{0, 0}, {40, 40}}},
                     {{camera->target.get()}, {{0, 50}, {50, 100}}},
                     {{image.get()}, {{50, 0}, {90, 40}}},
                     {{nullptr, Rect{{60, 60}, {70, 70}}}, {{50, 50}, {100, 100}}}};
    Shoot();
    EXPECT_THAT(Pixel(10, 30), Shows(Colors::Red));
    EXPECT_THAT(Pixel(10, 10), Shows(Blue));
    // The box that would be near (78, 78) on the full screen lands at (39, 39) in the half-sized
    // target, which is painted 50 higher.
    EXPECT_THAT(Pixel(39, 89), Shows(Colors::Green));
    // The last quad covers 50 to 100 but is clipped to 60 to 70, so 65 is white and 75 is not.
    EXPECT_THAT(Pixel(65, 65), Shows(Colors::White));
    EXPECT_THAT(Pixel(75, 65), Shows(Colors::Black));
    // The camera; the textures in turn, in one call; the clipped quad.
    EXPECT_EQ(Graphics::LastCounts().drawCalls, 3);

    // A call samples at most four textures.
    std::vector<std::shared_ptr<Texture>> colors;
    for (const Color& color : {Colors::Red, Colors::Green, Blue, Colors::White, Colors::Black, Colors::Red}) {
        const auto& texture = colors.emplace_back(std::make_shared<Texture>(Bitmap(2, 2, color)));
        // The size already counts the new texture, so the quads start at 15, 30, 45, 60, 75 and
        // 90; the third, blue one covers x = 50.
        const float x = 15.0f * static_cast<float>(colors.size());
        overlay.quads.push_back({{texture.get()}, {{x, 50}, {x + 10, 60}}});
    }
    Shoot();
    EXPECT_THAT(Pixel(50, 55), Shows(Blue));
    EXPECT_THAT(Pixel(65, 55), Shows(Colors::White));
    EXPECT_THAT(Pixel(95, 55), Shows(Colors::Red));
    // Camera, first three quads and clipped quad as before, then four of the new textures in one
    // call and the remaining two in another: 5.
    EXPECT_EQ(Graphics::LastCounts().drawCalls, 5);

    // The texture outlives its context, and is written to in between.
    overlay.quads.resize(1);
    Restart();
    Screen::SetSize({100, 100});
    Shoot();
    // Image rows count from the top, so this fills the lower right quarter, which the screen shows
    // around (30, 10). The red quarter must come back unchanged.
    image->Write(20, 20, Bitmap(20, 20, Colors::Green));
    Shoot();
    EXPECT_THAT(Pixel(10, 30), Shows(Colors::Red));
    EXPECT_THAT(Pixel(30, 10), Shows(Colors::Green));
}

TEST_F(Drawing, ScreenPassesWorkOnTheCamerasPictureButNotOnTheOverlay) {
    struct Soften : ScreenPass {
        void Apply(ScreenEffects& effects) override {
            // Blurs into a texture of half the size and back into the picture, which leaves the
            // result where the camera expects it.
            effects.Blur(effects.Picture(), small, 2.5f);
            effects.Blur(small, effects.Picture(), 1.5f);
        }
        Texture small{50, 50};
    };
    AddShape({3, 3, 0}, Colors::Red, R"({"box": [4, 4, 0.1], "glow": 1})");
    Overlay overlay;
    overlay.quads = {{{}, {{0, 0}, {10, 10}}}};
    const Ref<PostProcessVolume> volume = camera->Owner().Add<PostProcessVolume>();
    // Assigns just the grading part of the volume. Without saturation, pure red turns into a grey
    // of about 0.3.
    static_cast<Grading&>(*volume) = {.saturation = 0, .contrast = 1, .vignette = 0};
    camera->Owner().Add<Soften>();
    Shoot();
    EXPECT_THAT(Seen({3, 3, 0}), Shows(Color{0.3f, 0.3f, 0.3f}));
    // The box is 4 wide around x = 3, so x = 1 is its edge; the blur mixes grey and black there to
    // about half of 0.3.
    EXPECT_NEAR(Brightness(Seen({1, 3, 0})), 0.15f, 0.07f);
    // One pixel inside the quad's corner: a blur that reached the overlay would have darkened it.
    EXPECT_THAT(Pixel(9, 9), Shows(Colors::White));
}

TEST_F(Drawing, PicturesSurviveAFileAndBadImagesAreNamed) {
    AddShape({3, 3, 0}, Colors::Red);
    Shoot();
    picture.SavePng(DataFolder() / "picture.png");
    // PNG is lossless, so the pixels must be equal and not merely close.
    EXPECT_EQ(Bitmap::Load(DataFolder() / "picture.png").pixels, picture.pixels);

    EXPECT_FALSE(Texture::FromBytes(""));
    // Sixty bytes hold the PNG signature and the header chunk, 33 bytes together, but not the
    // whole picture.
    EXPECT_FALSE(Texture::FromBytes(ReadFile(DataFolder() / "picture.png").value().substr(0, 60)));
    WriteContent("images/broken.png", "not a picture");
    // A broken file and a missing one must both give an error that contains the name asked for.
    for (const char* name : {"images/broken", "images/missing"}) {
        EXPECT_THAT([&] { Assets::Load<Texture>(name); },
                    testing::ThrowsMessage<std::exception>(testing::HasSubstr(name)));
    }
}

TEST_F(Drawing, BurstPlaysUntilItsLastParticleHasGoneInGameTime) {
    const Ref<ParticleSystem> root = Object::Create("Crash")->Add<ParticleSystem>();
    const Ref<ParticleSystem> sparks = Object::Create("Sparks", &root->Owner())->Add<ParticleSystem>();
    sparks->burst = 500;
    sparks->startColor = Colors::Red;
    sparks->size = {2, 2};
    sparks->speed = {3, 3};
    sparks->spread = 0;
    Time::SetScale(0.5f);
    // Only the parent is played; the child starts with it, and the parent counts as playing while
    // the child's particles live.
    root->Play();
    // At half speed, 1.8 s are 0.9 s of game time, and at 3 m/s the sparks have climbed 2.7 m.
    RunFor(1.8);
    EXPECT_TRUE(root->IsPlaying());
    // The burst asks for 500, but the limit of the system holds.
    EXPECT_EQ(sparks->ParticleCount(), sparks->maxParticles);
    Shoot();
    EXPECT_THAT(Seen({0, 2.7f, 0}), Shows(Colors::Red));
    RunFor(0.3);
    EXPECT_FALSE(root->IsPlaying());
}

TEST_F(Drawing, LoopEmitsAtItsRateAndRunsOutWhenStopped) {
    const Ref<ParticleSystem> smoke = Object::Create("Smoke")->Add<ParticleSystem>();
    smoke->loop = true;
    smoke->rate = 20;
    // The condition is never true, so this lasts the full 3 s and calls Play in every frame; a
    // repeated call must not start the loop over.
    RunUntil([&] { return smoke->Play(), false; }, 3);
    EXPECT_NEAR(smoke->ParticleCount(), 20, 1);
    smoke->Stop();
    RunFor(0.5);
    EXPECT_FALSE(smoke->IsPlaying());
    // With 20 particles a second and a life of one second about 20 are alive; half a second after
    // the stop, half of them remain.
    EXPECT_NEAR(smoke->ParticleCount(), 10, 1);
}

TEST_F(Drawing, BurstTakesOnTheSpeedOfItsCarrierAfterIdling) {
    // The truck stands while the dust idles, then drives at 3 m/s, and the dust is played on the way.
    const Ref<Object> truck = Object::Create("Truck");
    truck->SetPosition({-3, 0, 0});
    const Ref<ParticleSystem> dust = Object::Create("Dust", truck.Get())->Add<ParticleSystem>();
    dust->burst = 500;
    dust->startColor = Colors::Red;
    dust->size = {1, 1};
    dust->speed = {0, 0};
    dust->lifetime = {5, 5};
    dust->inheritVelocity = 1;
    RunFor(0.5);
    const Vec3 step(3.0f / static_cast<float>(framesPerSecond), 0, 0);
    for (int frame = 0; frame < 2 * framesPerSecond; ++frame) {
        // After half a second the truck has come from x = -3 to -1.5. Dust that took no speed from
        // it would stay there, while the truck goes on to x = 3.
        if (frame == framesPerSecond / 2) dust->Play();
        truck->SetPosition(truck->Position() + step);
        RunFrames(1);
    }
    Shoot();
    EXPECT_THAT(Seen(truck->Position()), Shows(Colors::Red));
    EXPECT_LT(Seen({-1.5f, 0, 0}).r, 0.5f);
}

TEST_F(Drawing, ParticlesFlyTheSameWayInTheNextApplication) {
    const auto shootSparks = [&] {
        const Ref<ParticleSystem> sparks = Object::Create("Sparks")->Add<ParticleSystem>();
        sparks->burst = 30;
        sparks->speed = {1, 4};
        sparks->spread = 180;
        sparks->lifetime = {5, 5};
        sparks->size = {0.5f, 0.5f};
        sparks->startColor = Colors::Red;
        sparks->Play();
        RunFor(0.5);
        Shoot();
        return picture.pixels;
    };
    const auto first = shootSparks();
    // Makes sure that there are sparks to compare, as two black pictures would also be equal.
    ASSERT_GT(std::ranges::count_if(first, [](PackedColor pixel) { return pixel.r > 128; }), 20);
    // What came and went before must not matter.
    for (int count = 0; count < 5; ++count) Object::Create("Passer")->Destroy();
    Restart();
    // The restart takes the scene with it, so the screen, quality and camera have to be set up
    // again.
    SetUp();
    EXPECT_TRUE(shootSparks() == first);
}

using DrawingSlow = Drawing;

TEST_F(DrawingSlow, ShowcaseHasSkyRoadCarsAndShadowsWithinTheBudget) {
    LoadShowcase(*this);
    // Seen must project through the camera of the showcase, not the one from SetUp.
    camera = Camera::Main();
    RunFor(2);
    // Running frames alone draws nothing here; only a shot does.
    EXPECT_EQ(Graphics::LastCounts().drawCalls, 0);

    const Vec3 road(-2.8f, 0, 19);
    const Vec3 castShadow(1.4f, 0, 18.6f);
    const Vec3 blobShadow(0, 0, 15.95f);
    for (const Quality quality : {Quality::High, Quality::Low}) {
        Graphics::SetQualityLevel(quality);
        Shoot(quality == Quality::High ? "showcase_high" : "showcase_low");
        EXPECT_GT(Pixel(270, 950).b, Pixel(270, 950).r + 0.3f);
        EXPECT_GT(Seen({0, 1.46f, 17.7f}).r, 0.9f);
        EXPECT_GT(Seen({-3.3f, 1.46f, 27.2f}).b, 0.8f);
        EXPECT_THAT(Seen(road), Shows(Color{0.35f, 0.37f, 0.44f}));
        // High quality is checked for the cast shadow and low quality for the blob, each at its
        // own spot and at least a fifth darker than the open road.
        EXPECT_LT(Brightness(Seen(quality == Quality::High ? castShadow : blobShadow)), 0.8f * Brightness(Seen(road)));
        EXPECT_LT(Graphics::LastCounts().drawCalls, 30);
        EXPECT_LT(Graphics::LastCounts().triangles, 40'000);
    }

    Graphics::SetQualityLevel(Quality::High);
    Graphics::SetShadows(false);
    Shoot();
    // With shadows off, the same spot must look like plain road, which proves that the shadow had
    // darkened it.
    EXPECT_THAT(Seen(castShadow), Shows(Seen(road)));
}

TEST_F(DrawingSlow, LongRoadDrawsTheSameAsAShortOne) {
    LoadShowcase(*this);
    Screen::SetSize({90, 160});
    Shoot();
    const Bitmap shortRoad = picture;
    const int triangles = Graphics::LastCounts().triangles;

    Scenes::FindFirst<WindingRoute>()->length = 10'000;
    // A new length reaches the meshes only through a rebuild.
    for (const Ref<RouteRenderer>& renderer : Scenes::FindAll<RouteRenderer>()) renderer->Rebuild();
    Shoot();
    EXPECT_TRUE(picture.pixels == shortRoad.pixels);
    // What was added lies out of view, so it may cost no triangles either.
    EXPECT_EQ(Graphics::LastCounts().triangles, triangles);

    Camera::Main()->Owner().SetPosition(Scenes::FindFirst<WindingRoute>()->RouteAt(9000).position + Vec3(0, 6, 0));
    Shoot();
    // Near the far end there must be road to draw too, so an equal count above cannot come from a
    // road that never grew.
    EXPECT_GT(Graphics::LastCounts().triangles, triangles / 2);
}

}  // namespace
