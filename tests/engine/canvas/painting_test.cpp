/*
 * Draws canvases and world text into bitmaps and judges them by the colours found at chosen
 * pixels, with one test asking the atlas for its texture pages directly. The fixture puts a camera
 * that clears to a plain colour into the scene. A test then builds a canvas from JSON or content
 * files, changes a component and takes a picture. A picture is a snapshot made at construction, so
 * a new one is needed after every change. Positions count from the bottom left, and the expected
 * numbers fit a screen 540 pixels wide on which two canvas units make one pixel.
 */
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/paint/atlas.h"
#include "engine/canvas/text/world_text.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/support/canvas_test.h"
#include "engine/support/showcase.h"

namespace engine {
namespace {

/// The screen as it is drawn now, addressed like the pointer: from the bottom left.
class Picture {
public:
    explicit Picture(const std::string& name = "") : bitmap(TakeTestPicture(name)) {}

    // The hex text is cut to seven characters, "#RRGGBB", so alpha plays no part in the
    // comparisons.
    std::string At(Vec2 pixel) const { return Pixel(ToInt(pixel.x), ToInt(pixel.y)).Unpacked().ToHex().substr(0, 7); }

    /// Counts the pixels of about that colour in a square.
    int Count(const Color& color, Vec2 center, int radius) const {
        // The square is half open: radius 30 looks at 60 by 60, or 3600 pixels, and radius 1 at
        // exactly 4. A pixel counts if it lies within 0.15 of the colour in RGB space, which lets
        // smoothed edges and rounding through but still tells a pressed button from a free one.
        int count = 0;
        for (int y = ToInt(center.y) - radius; y < ToInt(center.y) + radius; ++y) {
            for (int x = ToInt(center.x) - radius; x < ToInt(center.x) + radius; ++x) {
                const Color seen = Pixel(x, y).Unpacked();
                count += Distance(Vec3(seen.r, seen.g, seen.b), Vec3(color.r, color.g, color.b)) < 0.15f;
            }
        }
        return count;
    }

private:
    // Bitmap rows run from the top down while callers count from the bottom, so y = 0 reads the
    // last row, height - 1.
    PackedColor Pixel(int x, int y) const { return bitmap.At(x, bitmap.height - 1 - y); }

    Bitmap bitmap;
};

class PaintingTest : public CanvasTest {
protected:
    void SetUp() override {
        Graphics::SetQualityLevel(Quality::Low);
        camera = Object::Create("Camera")->Add<Camera>();
        camera->clear = CameraClear::Color;
    }

    /// A capital L of about 200 pixels has its stem on the left and its foot at the bottom.
    static void ExpectUprightL(Vec2 center) {
        const Picture picture;
        const auto ink = [&](float x, float y) {
            // Offsets are in steps of 30 pixels, so ink(-1, 1) covers x from -60 to 0 and y from 0
            // to 60 around the centre.
            return picture.Count(Colors::White, center + Vec2(x, y) * 30.0f, 30);
        };
        EXPECT_GT(ink(-1, 1), 800);
        EXPECT_GT(ink(1, -2), 800);
        // The space right of the stem must be empty. A mirrored L would put its stem here, and an
        // upside-down one would leave the foot's square above without ink.
        EXPECT_EQ(ink(1, 1), 0);
    }

    Ref<Camera> camera;
};

TEST_F(PaintingTest, SpritesAreUprightSlicedAndFilled) {
    // The text begins with the end of the svg tag, so the two files share their shapes and differ
    // just in the border attribute. The red square sits in the top left corner, as SVG counts y
    // downwards.
    const std::string shapes =
        R"(><rect width="40" height="40" fill="#00f"/><rect width="10" height="10" fill="#f00"/></svg>)";
    WriteContent("plain.svg", R"(<svg width="40" height="40")" + shapes);
    WriteContent("sliced.svg", R"(<svg width="40" height="40" data-border="12")" + shapes);
    ShowCanvas(R"([{"name": "A", "components": {"Rectangle": {"anchor": "BottomLeft", "size": 400}, "Image": {}}}])");
    const Ref<Image> image = At<Image>("A");
    const auto probe = [] {
        const Picture picture;
        // The probes are the top left corner, a point 30 pixels in from it, the top right and the
        // bottom right of a 200 pixel image.
        return picture.At({2, 198}) + picture.At({30, 170}) + picture.At({170, 170}) + picture.At({170, 30});
    };

    image->SetSprite(Assets::Load<Sprite>("sliced"));
    // Sliced, the corner keeps its own size and the red stays clear of the second probe.
    // Stretched, 40 units become 200 pixels, so the red reaches 50 pixels in and covers it.
    EXPECT_EQ(probe(), "#FF0000#0000FF#0000FF#0000FF");
    image->SetSprite(Assets::Load<Sprite>("plain"));
    EXPECT_EQ(probe(), "#FF0000#FF0000#0000FF#0000FF");
    // The fill cuts the picture off rather than squeezing it: 0.3 of 200 leaves the left 60
    // pixels, with both red probes unchanged.
    image->SetFillAmount(0.3f);
    EXPECT_EQ(probe(), "#FF0000#FF0000#000000#000000");
    image->SetFillDirection(FillDirection::Down);
    EXPECT_EQ(probe(), "#FF0000#FF0000#0000FF#000000");
    image->SetFillDirection(FillDirection::Clockwise);
    // Clockwise from the top, 0.3 of a turn is 108 degrees. The top right probe lies at 45 and is
    // drawn, the bottom right one at 135 and is not.
    EXPECT_EQ(probe(), "#000000#000000#0000FF#000000");
}

TEST_F(PaintingTest, GroupsFadeMasksClipAndLaterSiblingsCover) {
    ShowCanvas(R"([
        {"components": {"Image": {"color": "#ff0000"}}},
        {"components": {"Rectangle": {"size": 200}, "Mask": {}, "CanvasGroup": {"alpha": 0.4}}, "children": [
            {"components": {"Rectangle": {"margins": -200}, "CanvasGroup": {"alpha": 0.5}, "Image": {"color": "#0000ff"}}}]}])");
    const Picture picture;
    // The alphas of nested groups multiply: 0.4 * 0.5 = 0.2 of blue over red gives 204 (CC) and 51
    // (33). The mask is 100 pixels wide around x = 270, so it ends at 320, between the two probes,
    // though its child reaches far beyond.
    EXPECT_EQ(picture.At({315, 480}), "#CC0033");
    EXPECT_EQ(picture.At({325, 480}), "#FF0000");
}

TEST_F(PaintingTest, TheAtlasFillsBesideATallPictureBeforeItBeginsAPage) {
    const auto square = [](int side) {
        return fmt::format(R"(<svg width="{0}" height="{0}"><rect width="{0}" height="{0}" fill="#fff"/></svg>)", side);
    };
    WriteContent("pole.svg", R"(<svg width="60" height="1000"><rect width="60" height="1000" fill="#fff"/></svg>)");
    constexpr int Squares = 250;
    for (int i = 0; i < Squares; ++i) WriteContent(fmt::format("square{}.svg", i), square(100));

    Atlas atlas;
    const TextureRegion pole = atlas.Find(Assets::Load<Sprite>("pole"), 1);
    ASSERT_TRUE(pole.texture);
    // The region's uv height is negative, so v falls along it; times the page side of 2048 it
    // makes 1000 pixels.
    EXPECT_NEAR(pole.uv.Size().y * 2048, -1000, 1);
    // Above the pole there is room for at most 10 rows of 20 squares, and a single row beside it
    // adds 19. That makes 219, so 250 on one page proves that squares are also stacked beside the
    // pole.
    for (int i = 0; i < Squares; ++i) {
        EXPECT_EQ(atlas.Find(Assets::Load<Sprite>(fmt::format("square{}", i)), 1).texture, pole.texture) << i;
    }
    // A page has room for about 400 of them, so the next ones begin another.
    std::set<const Texture*> pages;
    for (int i = 0; i < 2 * Squares; ++i) {
        WriteContent(fmt::format("more{}.svg", i), square(100));
        // The set keeps each texture once. The 750 squares in all need a second page but no third.
        pages.insert(atlas.Find(Assets::Load<Sprite>(fmt::format("more{}", i)), 1).texture);
    }
    EXPECT_EQ(pages.size(), 2);
}

TEST_F(PaintingTest, TextReadsTheRightWayOnACanvasAndInTheWorld) {
    ShowCanvas(R"([{"components": {"Text": {"text": "L", "size": 400}}}])");
    ExpectUprightL({270, 480});
    // The same canvas is now drawn through the camera, a different path that could flip the
    // picture, and must look the same.
    root->Get<Canvas>()->SetCamera(camera);
    root->Get<Canvas>()->SetMode(CanvasMode::Camera);
    ExpectUprightL({270, 480});
    // The canvas has to go first, or its white L could be counted in place of the sign's.
    root->DestroyNow();

    const Ref<WorldText> sign = Object::Create("Sign")->Add<WorldText>();
    sign->Owner().SetPosition({1, 2, 10});
    sign->SetText("L");
    sign->SetFontSize(240);
    ExpectUprightL(camera->WorldToScreen({1, 2, 10}));
}

TEST_F(PaintingTest, TheWholeKitDrawsOverASceneInAFewCalls) {
    LoadShowcase(*this);
    // The scene is drawn once without the kit, so that its own draw calls can be subtracted below.
    RunFrames(1);
    Graphics::TakePicture();
    const int sceneCalls = Graphics::LastCounts().drawCalls;
    Show("ui/kit/gallery");
    const Picture picture("gallery");
    EXPECT_LE(Graphics::LastCounts().drawCalls - sceneCalls, 5);

    const Color ink = At<Text>("Popup/Content/Arabic")->GetColor();
    for (const char* text : {"Popup/Content/Body", "Popup/Content/Arabic", "Popup/Content/Hebrew"}) {
        // The square holds 1600 pixels. Fewer than 30 of ink would mean missing glyphs, and 800 or
        // more a filled block instead of letters.
        EXPECT_THAT(picture.Count(ink, CenterOf(text), 20), testing::AllOf(testing::Gt(30), testing::Lt(800))) << text;
    }
    // The red close control belongs at the top right: a mirrored or upside-down screen shows it elsewhere.
    const Color closeRed = Color::Parse("#ff5560").value() * Color::Parse("#ebebeb").value();
    const Vec2 close = CenterOf("Popup/Close");
    ASSERT_GT(close.x, 400);
    ASSERT_GT(close.y, 600);
    EXPECT_GT(picture.Count(closeRed, close, 30), 1000);
    // The same height mirrored on the 540 pixel wide screen must show no red.
    EXPECT_EQ(picture.Count(closeRed, {540 - close.x, close.y}, 30), 0);

    const Vec2 face = CenterOf("Play") + Vec2(105, 0);
    const Color green = Color::Parse("#55ce41").value();
    EXPECT_EQ(picture.Count(green, face, 1), 4);
    Press(face);
    // The press darkens the face to 0.8, which moves the green by about 0.18. That is more than
    // the 0.15 Count allows, so an unpressed face would score 0.
    EXPECT_EQ(Picture().Count(green * Color{0.8f, 0.8f, 0.8f}, face, 1), 4);
}

}  // namespace
}  // namespace engine
