/*
 * Checks where rectangles end up on the screen, and that a canvas seen through a camera agrees
 * with its projection. Tests show a canvas from short JSON, change the screen, the hierarchy or a
 * text, and compare corners in pixels. Most comparisons run no frame first, so the layout has to
 * be up to date whenever corners are read. At 540 by 960 pixels two canvas units make one pixel,
 * which is why expected numbers are often half of those in the content.
 */
#include "engine/canvas/stack.h"
#include "engine/canvas/text/text.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/support/canvas_test.h"

namespace engine {
namespace {

class CanvasLayoutTest : public CanvasTest {
protected:
    /// Expects left, bottom, right and top in pixels, which are an overlay's world units.
    void ExpectPixels(std::string_view path, Vec4 expected) const {
        // Corner 0 is the lower left and corner 2 the upper right, so these two give all four
        // edges.
        const auto corners = At(path)->WorldCorners();
        const Vec4 actual(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
        EXPECT_LT(Distance(actual, expected), 0.01f)
            << path << ": " << actual.x << ' ' << actual.y << ' ' << actual.z << ' ' << actual.w;
    }
};

TEST_F(CanvasLayoutTest, ContentPlacesRectanglesInFewWords) {
    // Margins run left, bottom, right, top: 20, 40, 60 and 80 units leave 10, 20, 540 - 30 and 960
    // - 40. A single size holds for both axes, and null stretches that axis. The pivot follows the
    // anchor unless given: in the last case it is at half height, so the square straddles the
    // screen's top edge at 960.
    const std::pair<std::string, Vec4> cases[] = {
        {R"({})", {0, 0, 540, 960}},
        {R"({"margins": [20, 40, 60, 80]})", {10, 20, 510, 920}},
        {R"({"size": 100})", {245, 455, 295, 505}},
        {R"({"anchor": "TopRight", "position": [-20, -20], "size": [200, 100]})", {430, 900, 530, 950}},
        {R"({"anchor": "Bottom", "size": [null, 100], "margins": [40, 20]})", {20, 10, 520, 60}},
        {R"({"anchorMin": [0.5, 0], "anchorMax": [1, 0.25]})", {270, 0, 540, 240}},
        {R"({"anchor": "Top", "pivot": [0, 0.5], "size": 100})", {270, 935, 320, 985}},
    };
    for (const auto& [rectangle, pixels] : cases) {
        SCOPED_TRACE(rectangle);
        ShowCanvas(R"([{"name": "A", "components": {"Image": {}, "Rectangle": )" + rectangle + "}}]");
        ExpectPixels("A", pixels);
    }
}

TEST_F(CanvasLayoutTest, RectanglesFollowTheScreenAndItsSafeAreaAtOnce) {
    ShowCanvas(R"([{"name": "Safe", "active": false, "components": {"SafeAreaFit": {}}, "children": [
        {"name": "Corner", "components": {"Rectangle": {"anchor": "TopRight", "size": 100}}}]}])");
    Screen::SetSize({1080, 2400});
    // At this size a canvas unit is one pixel. The rectangles follow although their parent is
    // inactive.
    ExpectPixels("Safe/Corner", {980, 2300, 1080, 2400});
    Screen::SetSafeArea({{0, 60}, {1080, 2280}});
    ExpectPixels("Safe/Corner", {980, 2180, 1080, 2280});
    Screen::SetSize({720, 960});
    // A new screen size drops the old safe area. The scale is again that of 540 by 960: the extra
    // width does not enlarge anything.
    ExpectPixels("Safe/Corner", {670, 910, 720, 960});
}

TEST_F(CanvasLayoutTest, TheObjectsPositionAndTheRectangleStayOne) {
    ShowCanvas(R"([{"name": "A", "components": {"Rectangle": {"anchor": "BottomLeft", "size": 100}}},
                   {"name": "Box", "components": {"Rectangle": {"position": [20, 0], "size": 400}}}])");
    const Ref<Rectangle> a = At("A");
    a->Owner().SetPosition({50, 100, 0});
    // The position is in pixels and the anchored position in canvas units, hence the doubled
    // numbers.
    EXPECT_EQ(a->AnchoredPosition(), Vec2(100, 200));

    // A plain change of parent keeps the place on the screen, whereas keeping the local pose,
    // below, keeps the offset from the anchor and so moves the rectangle to the new parent's
    // corner.
    a->Owner().SetParent(root->Find("Box"));
    ExpectPixels("Box/A", {50, 100, 100, 150});
    a->SetAnchoredPosition({});
    a->Owner().SetParent(root, Keep::LocalPose);
    ExpectPixels("A", {0, 0, 50, 50});

    Instantiate(a, {.parent = root->Find("Box")});
    // Box is 200 pixels wide around (280, 480), so its lower left corner is (180, 380), where the
    // clone lands with its offset of zero.
    ExpectPixels("Box/A(Clone)", {180, 380, 230, 430});
    Instantiate(a, {.parent = root, .position = Vec3(5, 6, 0)});
    ExpectPixels("A(Clone)", {5, 6, 55, 56});
}

TEST_F(CanvasLayoutTest, AStackClosesGapsAndGrowsWithItsTexts) {
    ShowCanvas(R"([{"name": "Row", "components": {
            "Rectangle": {"anchor": "BottomLeft", "size": 0},
            "Stack": {"spacing": 20, "padding": 10, "fitsContent": true}},
        "children": [
            {"name": "A", "components": {"Rectangle": {"size": 100}}},
            {"name": "B", "components": {"Rectangle": {"size": 60}}},
            {"name": "C", "components": {"Text": {"sizing": "Width"}, "Rectangle": {"size": [0, 40]}}}]}])");
    // In canvas units, B starts after the padding, A and a gap: 10 + 100 + 20 = 130, or 65 pixels.
    // The row is 10 + 100 + 20 + 60 + 20 + 0 + 10 = 220 wide; the empty text still has its gap.
    ExpectPixels("Row/B", {65, 15, 95, 45});
    ExpectPixels("Row", {0, 0, 110, 60});

    root->Find("Row/A")->SetActive(false);
    ExpectPixels("Row/B", {5, 5, 35, 35});
    At<Text>("Row/C")->SetText("Two words");
    // Halved from canvas units to pixels.
    const float width = At<Text>("Row/C")->PreferredSize().x / 2;
    EXPECT_EQ(At<Text>("Row/C")->LineCount(), 1);
    // The row is 10 + 60 + 20 + 10 = 100 units plus the text, so 50 pixels plus its width. It is
    // 80 high now that B is the tallest.
    ExpectPixels("Row", {0, 0, 50 + width, 40});

    root->Find("Row/C")->SetSiblingIndex(0);
    RunFrames(2);
    ExpectPixels("Row/C", {5, 10, 5 + width, 30});
}

TEST_F(CanvasLayoutTest, AStackWrapsIntoAGrid) {
    WriteContent("cell.json", R"({"components": {"Rectangle": {"size": 100}}})");
    // A list under "with" makes one copy per entry, here three. The fourth cell starts the second
    // column of the second row, 100 + 20 units from the left and from the top.
    ShowCanvas(R"([{"name": "Grid", "components": {"Stack": {"perLine": 2, "spacing": 20, "alignment": "TopLeft"}},
        "children": [{"template": "cell", "with": [{}, {}, {}]}, {"name": "Fourth", "template": "cell"}]}])");
    ExpectPixels("Grid/Fourth", {60, 850, 110, 900});
}

TEST_F(CanvasLayoutTest, CanvasesBeforeACameraAndInTheWorldAgreeWithItsProjection) {
    const Ref<Camera> camera = Object::Create("Camera")->Add<Camera>();
    camera->Owner().SetPose({3, 2, -20}, FromEuler({5, -10, 0}));
    // Away from the centre, so that an error in scale or perspective would shift it visibly.
    ShowCanvas(R"([{"name": "A", "components": {"Image": {}, "Rectangle": {"position": [300, 500], "size": 80}}}])");
    const Ref<Canvas> canvas = root->Get<Canvas>();
    canvas->SetCamera(camera);
    canvas->SetPlaneDistance(10);
    const auto expectAgreement = [&] {
        const Vec2 pixel(camera->WorldToScreen(root->Find("A")->Position()));
        EXPECT_LT(Distance(pixel, CenterOf("A")), 0.1f);
        EXPECT_EQ(PointerRouter::HitAt(pixel), root->Find("A"));
        // The image is 80 units wide, about 20 pixels to either side, so 30 pixels to the right
        // has to miss it.
        EXPECT_FALSE(PointerRouter::HitAt(pixel + Vec2(30, 0)));
    };
    canvas->SetMode(CanvasMode::Camera);
    expectAgreement();
    camera->orthographic = true;
    RunFrames(1);
    expectAgreement();

    camera->orthographic = false;
    canvas->SetMode(CanvasMode::World);
    // Turned about two axes, so that the canvas no longer faces the camera squarely.
    root->SetPose({}, FromEuler({0, 40, 10}));
    expectAgreement();
}

}  // namespace
}  // namespace engine
