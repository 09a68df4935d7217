/*
 * Gives canvas groups, graphics and renderers one interface for colour, alpha and visibility. Find
 * inspects an object and wraps the first matching component in an adapter, which passes calls on
 * to it. Graphics and renderers rely on the base class for alpha, which goes through their colour;
 * a canvas group handles alpha itself.
 */
#include "ui/effects/render_info.h"

#include "core/log.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/render/renderer.h"

namespace Halvenir::Effects::Internal {
namespace {

// A canvas group is treated as having alpha but no colour. Alpha and SetAlpha must both be
// overridden, because the inherited SetAlpha would end in SetColor, which here does nothing but
// log.
class CanvasGroupRenderInfo final : public RenderInfo {
public:
    explicit CanvasGroupRenderInfo(engine::Ref<engine::CanvasGroup> group) : group(group) {}

    engine::Color Color() const override { return engine::Colors::White; }
    void SetColor(const engine::Color& color) override {
        Log::ErrorFormat("Can't set color {0} for Canvas Group", color.ToHex());
    }
    float Alpha() const override { return group->Alpha(); }
    void SetAlpha(float alpha) override { group->SetAlpha(alpha); }
    void Enable() override { Log::Warning("Could not enable renderer of CanvasGroup"); }
    void Disable() override { Log::Warning("Could not disable renderer of CanvasGroup"); }

private:
    engine::Ref<engine::CanvasGroup> group;
};

// Fading uses the inherited SetAlpha: it reads the colour, replaces its alpha and writes it back,
// so red, green and blue are kept.
class GraphicRenderInfo final : public RenderInfo {
public:
    explicit GraphicRenderInfo(engine::Ref<engine::Graphic> graphic) : graphic(graphic) {}

    engine::Color Color() const override { return graphic->GetColor(); }
    void SetColor(const engine::Color& color) override { graphic->SetColor(color); }
    void Enable() override { graphic->SetEnabled(true); }
    void Disable() override { graphic->SetEnabled(false); }

private:
    engine::Ref<engine::Graphic> graphic;
};

/// Works on the renderer's tint, so a material that others share stays as it is.
class RendererRenderInfo final : public RenderInfo {
public:
    explicit RendererRenderInfo(engine::Ref<engine::Renderer> renderer) : renderer(renderer) {}

    engine::Color Color() const override { return renderer->tint; }
    void SetColor(const engine::Color& color) override { renderer->tint = color; }
    void Enable() override { renderer->SetEnabled(true); }
    void Disable() override { renderer->SetEnabled(false); }

private:
    engine::Ref<engine::Renderer> renderer;
};

}  // namespace

std::unique_ptr<RenderInfo> RenderInfo::Find(const engine::Object& object) {
    // The order decides when an object has several of these. With both a canvas group and a
    // graphic, the group wins and the graphic's own colour is left alone. An adapter is built just
    // for a component that was found, so its methods use the reference unchecked.
    if (const auto group = object.Get<engine::CanvasGroup>()) return std::make_unique<CanvasGroupRenderInfo>(group);
    if (const auto graphic = object.Get<engine::Graphic>()) return std::make_unique<GraphicRenderInfo>(graphic);
    if (const auto renderer = object.Get<engine::Renderer>()) return std::make_unique<RendererRenderInfo>(renderer);
    return nullptr;
}

}  // namespace Halvenir::Effects::Internal
