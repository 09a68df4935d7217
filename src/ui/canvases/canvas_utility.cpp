#include "ui/canvases/canvas_utility.h"

#include "engine/render/camera.h"
#include "ui/canvases/safe_area.h"

namespace Halvenir::UI::CanvasUtility {

namespace {

constexpr float CameraHalfHeight = 5;
constexpr float CameraHalfDepth = 10;

engine::Ref<engine::Object> CreateOnLayer(std::string name, engine::Ref<engine::Object> parent, int layer) {
    const engine::Ref<engine::Object> object = engine::Object::Create(std::move(name), parent);
    object->SetLayer(layer);
    return object;
}

}  // namespace

WindowCanvas CreateCanvasFromConfig(const CanvasHome& home, const Configuration::CanvasConfiguration& kind) {
    const SafeAreaLayout layout = CalculateSafeArea(kind, *home.node);
    const auto object = CreateOnLayer("Canvas " + kind.name, home.root, home.node->uiLayer);
    const auto canvas = object->Add<engine::Canvas>();
    canvas->SetCamera(home.camera);
    canvas->SetPlaneDistance(static_cast<float>(kind.planeDistance));
    canvas->SetMode(kind.renderMode);
    canvas->SetScaler({layout.referenceResolution, kind.screenMatchMode, layout.matchWidthOrHeight});
    canvas->SetCatchesPointer(kind.graphicRaycaster);

    const auto windowsRoot = CreateOnLayer("SafeArea", object, home.node->uiLayer);
    engine::Rectangle::Of(*windowsRoot)->Fill(layout.insets);
    return {canvas, windowsRoot, layout.isShrank};
}

engine::Ref<engine::Camera> CreateUiCamera(const Configuration::UIConfigNode& node,
                                           engine::Ref<engine::Object> parent) {
    const auto camera = CreateOnLayer("Camera", parent, node.uiLayer)->Add<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = CameraHalfHeight;
    camera->nearPlane = -CameraHalfDepth;
    camera->farPlane = CameraHalfDepth;
    camera->clear = engine::CameraClear::Depth;
    camera->depth = static_cast<float>(node.cameraDepth);
    camera->layers = engine::LayerMask::Of(node.uiLayer);
    camera->multisampling = node.enableCameraMsaa;
    return camera;
}

}  // namespace Halvenir::UI::CanvasUtility
