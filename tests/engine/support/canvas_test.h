#pragma once

#include "engine/canvas/canvas.h"
#include "engine/canvas/pointer.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/scene/instantiate.h"
#include "engine/support/engine_test.h"

/// Presses the screen as a finger would. The screen is 540x960, so a unit of a canvas is half a pixel.
class CanvasTest : public EngineTest {
protected:
    /// A canvas with a router, and with the objects that the JSON list describes.
    void ShowCanvas(const std::string& children) {
        const std::string name = "canvas" + std::to_string(++shownCount);
        WriteContent(name + ".json",
                     R"({"components": {"Canvas": {}, "PointerRouter": {}}, "children": )" + children + "}");
        Show(name);
    }

    void Show(std::string_view path) { root = engine::Instantiate(engine::Assets::LoadTemplate(path)); }

    template <class T = engine::Rectangle>
    engine::Ref<T> At(std::string_view path) const {
        return root->Find(path)->Get<T>();
    }

    engine::Vec2 CenterOf(std::string_view path) const {
        return engine::Canvas::PointToScreen(*root->Find(path), At(path)->Area().Center()).value();
    }

    void Press(engine::Vec2 pixel, int finger = 0) {
        engine::Input::PressTouch(pixel, finger);
        RunFrames(1);
    }

    void MoveTo(engine::Vec2 pixel, int finger = 0) {
        engine::Input::MoveTouch(pixel, finger);
        RunFrames(1);
    }

    void Release(int finger = 0) {
        engine::Input::ReleaseTouch(finger);
        RunFrames(1);
    }

    void Tap(std::string_view path) {
        Press(CenterOf(path));
        Release();
    }

    engine::Ref<engine::Object> root;

private:
    int shownCount = 0;
};
