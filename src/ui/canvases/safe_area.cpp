#include "ui/canvases/safe_area.h"

#include <algorithm>

#include "core/config/config.h"
#include "core/core.h"
#include "engine/platform/device.h"
#include "engine/platform/screen.h"

namespace Halvenir::UI {

using namespace Configuration;
using engine::Vec2;

namespace {

/// A screen whose short side is a smaller share of its long one than this counts as long.
constexpr float LongScreenRatio = 0.59f;

Vec2 ScreenSize() {
    return engine::Screen::Size();
}

bool IsPortrait() {
    return ScreenSize().y > ScreenSize().x;
}

float SideRatio(Vec2 size) {
    return std::min(size.x, size.y) / std::max(size.x, size.y);
}

float MatchShorterSide() {
    return IsPortrait() ? 0 : 1;
}

Vec2 SafeSize() {
    const Vec2 size = glm::abs(engine::Screen::SafeArea().Size());
    return {size.x < 1 ? ScreenSize().x : size.x, size.y < 1 ? ScreenSize().y : size.y};
}

/// Takes the screen's safe area over, at that many canvas units to a pixel.
void FollowScreen(SafeAreaLayout& layout, float scale) {
    const Vec2 size = SafeSize();
    layout.referenceResolution = size * scale;
    layout.isShrank = IsPortrait() ? size.y < ScreenSize().y : size.x < ScreenSize().x;
    if (!layout.isShrank) return;
    const Vec2 near = engine::Screen::SafeArea().min * scale;
    const Vec2 far = ScreenSize() * scale - near - size * scale;
    layout.insets = {.left = near.x, .bottom = near.y, .right = far.x, .top = far.y};
}

void FollowScreenAtReferenceScale(SafeAreaLayout& layout) {
    const float ratio = SideRatio(ScreenSize());
    const int axis = ratio <= LongScreenRatio ? 0 : 1;
    const float span = SafeSize()[axis] - engine::Screen::SafeArea().min[axis];
    FollowScreen(layout, layout.referenceResolution[axis] / std::max(span, 1.0f));
    if (layout.isShrank && ratio < LongScreenRatio) layout.matchWidthOrHeight = MatchShorterSide();
}

/// Leaves the length that the screen has beyond the reference unused.
void InsetExcess(SafeAreaLayout& layout, const UIConfigNode& node) {
    const float ratio = SideRatio(ScreenSize());
    if (SideRatio(layout.referenceResolution) - ratio <= node.safeAreaTriggerThreshold) return;

    const int longAxis = IsPortrait() ? 1 : 0;
    const float excess = layout.referenceResolution[1 - longAxis] / ratio - layout.referenceResolution[longAxis];
    const float cap =
        node.maximumCanvasSafeAreaOffset > 0 ? static_cast<float>(node.maximumCanvasSafeAreaOffset) : engine::Infinity;
    engine::Margins& insets = layout.insets;
    (IsPortrait() ? insets.top : insets.left) = std::min(excess * node.safeAreaProportions, cap);
    (IsPortrait() ? insets.bottom : insets.right) = std::min(excess * (1 - node.safeAreaProportions), cap);
    layout.referenceResolution[longAxis] += excess;
    if (ratio < LongScreenRatio && node.matchShorterDimensionForSafeArea)
        layout.matchWidthOrHeight = MatchShorterSide();
    layout.isShrank = true;
}

void MakeRoomForHomeBar(SafeAreaLayout& layout, const UIConfigNode& node) {
    if (std::ranges::count(node.safeAreaHorizontalBottomOffsetDevices, engine::Device::Model()) == 0) return;
    layout.insets.bottom = node.safeAreaHorizontalBottomOffset;
    layout.referenceResolution.y += node.safeAreaHorizontalBottomOffset;
}

}  // namespace

SafeAreaLayout CalculateSafeArea(const CanvasConfiguration& canvas, const UIConfigNode& node) {
    SafeAreaLayout layout{{canvas.referenceResolutionWidth, canvas.referenceResolutionHeight},
                          canvas.matchWidthOrHeight};
    switch (node.safeAreaMode) {
        case SafeAreaMode::Disabled: break;
        case SafeAreaMode::ScreenSafeArea: FollowScreen(layout, 1); break;
        case SafeAreaMode::Hybrid: FollowScreenAtReferenceScale(layout); break;
        default:
            InsetExcess(layout, node);
            if (canvas.referenceResolutionWidth > canvas.referenceResolutionHeight) MakeRoomForHomeBar(layout, node);
    }
    return layout;
}

void SafeAreaStretch::Describe(engine::Type<SafeAreaStretch>& type) {
    type.Field("alwaysAddSmallPadding", &SafeAreaStretch::alwaysAddSmallPadding);
    type.Field("smallPadding", &SafeAreaStretch::smallPadding);
    type.Field("stretchToTheLeft", &SafeAreaStretch::stretchToTheLeft);
    type.Field("stretchToTheBottom", &SafeAreaStretch::stretchToTheBottom);
    type.Field("stretchToTheRight", &SafeAreaStretch::stretchToTheRight);
    type.Field("stretchToTheTop", &SafeAreaStretch::stretchToTheTop);
}

void SafeAreaStretch::Apply(const std::string& canvasName, bool isShrankToSafeArea) {
    engine::Margins insets;
    if (isShrankToSafeArea) {
        const auto node = Core::Config()->GetConfigNode<UIConfigNode>(UIConfigNode::ConfigKey);
        insets = CalculateSafeArea(node->CanvasNamed(canvasName), *node).insets;
    }
    const float padding = alwaysAddSmallPadding ? smallPadding : 0;
    const auto outward = [&](bool stretches, float inset) { return stretches ? -(inset + padding) : 0; };
    engine::Rectangle::Of(Owner())->Fill(
        {outward(stretchToTheLeft, insets.left), outward(stretchToTheBottom, insets.bottom),
         outward(stretchToTheRight, insets.right), outward(stretchToTheTop, insets.top)});
}

}  // namespace Halvenir::UI
