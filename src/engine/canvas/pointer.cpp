#include "engine/canvas/pointer.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/paint/canvas_walk.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"

namespace engine {
namespace {

constexpr int RouterOrder = -1000;
/// The share of the screen's shorter side that a finger may wander before a press becomes a drag.
constexpr float DragThreshold = 0.02f;
/// A control fainter than this does not count as visible.
constexpr float FaintestAlpha = 0.05f;
/// The longest time from the lift of a tap to the next press that makes the two a double tap: about what desktops take.
constexpr double DoubleTapSeconds = 0.5;
/// How far apart, as a share of the screen's shorter side, the two taps of a double tap may come down.
constexpr float DoubleTapSlop = 0.1f;

float ShorterSide() {
    return static_cast<float>(std::min(Screen::Size().x, Screen::Size().y));
}

/// The nearest enabled component of that kind, from the object upwards.
template <class Handler>
Ref<Component> FindHandler(Ref<Object> object) {
    for (; object; object = object->Parent()) {
        for (const auto& component : object->ComponentList()) {
            if (component->IsActiveAndEnabled() && CastTo<Handler>(component.get())) return component.get();
        }
    }
    return nullptr;
}

Ref<Object> PressedObject(Ref<Object> hit) {
    const Ref<Component> handler = FindHandler<PointerHandler>(hit);
    return handler ? &handler->Owner() : nullptr;
}

template <class Handler>
bool IsListening(const Ref<Handler>& handler) {
    const Ref<Component> component = handler.template As<Component>();
    if (!component || !component->IsActiveAndEnabled()) return false;
    const auto asControl = handler.template As<PointerHandler>();
    return CanvasGroup::AllowsInteraction(component->Owner()) && (!asControl || asControl->IsInteractable());
}

template <class Handler>
void Tell(const Ref<Handler>& handler, void (Handler::*hook)(const Pointer&), const Pointer& pointer) {
    if (!handler) return;
    const std::string name = handler.template As<Component>()->Name();
    Contain(name, [&] { (handler.Get()->*hook)(pointer); });
}

}  // namespace

void PointerRouter::Describe(Type<PointerRouter>& type) {
    type.Attribute(HookOrder{RouterOrder});
}

Ref<Object> PointerRouter::HitAt(Vec2 pixel) {
    const std::span<Canvas* const> canvases = CanvasSystem::Current().SortedCanvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (const Ref<Object> hit = HitCanvas(**canvas, pixel)) return hit;
    }
    return nullptr;
}

std::optional<Vec2> PointerRouter::TapPoint(const Object& control) {
    const Ref<Rectangle> rectangle = control.Get<Rectangle>();
    if (!rectangle || GroupAlpha(control) < FaintestAlpha) return std::nullopt;
    if (std::ranges::none_of(control.GetAll<PointerHandler>(), IsListening<PointerHandler>)) return std::nullopt;
    const std::optional<Vec2> pixel = Canvas::PointToScreen(control, rectangle->Area().Center());
    if (!pixel || !Rect{{}, Screen::Size()}.Contains(*pixel)) return std::nullopt;
    const Ref<Object> pressed = PressedObject(HitAt(*pixel));
    const auto first = working ? working->FirstOfDoubleTap(*pixel) : std::nullopt;
    return pressed == &control && (!first || *first == pressed) ? pixel : std::nullopt;
}

std::vector<Ref<Object>> PointerRouter::TappableControls() {
    std::vector<Ref<Object>> controls;
    for (const Canvas* canvas : CanvasSystem::Current().SortedCanvases()) {
        for (const Ref<PointerHandler>& handler : canvas->Owner().GetAllInChildren<PointerHandler>()) {
            const Ref<Object> object = &handler.As<Component>()->Owner();
            if (std::ranges::find(controls, object) == controls.end() && TapPoint(*object)) controls.push_back(object);
        }
    }
    return controls;
}

void PointerRouter::OnFrame() {
    if (!working || !working->IsActiveAndEnabled()) working = this;
    if (working != this) return;
    if (!waiting.empty() && !IsHeld(waiting.front().touch.position)) {
        for (const Held& held : std::exchange(waiting, {})) Pass(held.touch, held.pressed);
    }
    for (const Touch& touch : Input::Touches()) {
        const auto isSameFinger = [&](const Held& earlier) { return earlier.touch.finger == touch.finger; };
        const bool isBegun = touch.phase == TouchPhase::Began;
        std::optional<Ref<Object>> expected = isBegun ? FirstOfDoubleTap(touch.position) : std::nullopt;
        if (std::ranges::any_of(waiting, isSameFinger) || (isBegun && IsHeld(touch.position))) {
            if (isBegun && !expected) expected = PressedObject(HitAt(touch.position));
            waiting.push_back({touch, expected});
        } else {
            Pass(touch, expected);
        }
    }
}

void PointerRouter::OnDisable() {
    waiting.clear();
    dropped.clear();
    lastTap.reset();
    for (Press& press : std::exchange(presses, {})) End(std::move(press), false);
}

std::optional<Ref<Object>> PointerRouter::FirstOfDoubleTap(Vec2 pixel) const {
    const bool isSecondTap = lastTap && Time::RealNow() - lastTap->liftedAt <= DoubleTapSeconds &&
                             Distance(pixel, lastTap->position) <= DoubleTapSlop * ShorterSide();
    return isSecondTap ? std::optional(lastTap->pressed) : std::nullopt;
}

void PointerRouter::Pass(const Touch& touch, const std::optional<Ref<Object>>& expected) {
    const auto found = std::ranges::find(dropped, touch.finger);
    if (touch.phase == TouchPhase::Began) {
        if (found != dropped.end()) dropped.erase(found);
        if (!expected || PressedObject(HitAt(touch.position)) == *expected) return Route(touch);
        // It was meant for what lay there before, which something has come up over since.
        return dropped.push_back(touch.finger);
    }
    if (found == dropped.end()) return Route(touch);
    if (touch.IsLifted()) dropped.erase(found);
}

void PointerRouter::Route(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) return presses.push_back(Begin(touch));
    const auto found =
        std::ranges::find(presses, touch.finger, [](const Press& press) { return press.pointer.finger; });
    if (found == presses.end()) return;
    // A handler may disable the router, so the press leaves the list while handlers run.
    Press press = std::move(*found);
    presses.erase(found);
    press.pointer.delta = touch.position - press.pointer.position;
    press.pointer.position = touch.position;
    if (press.pointer.delta != Vec2(0)) Move(press);
    if (touch.IsLifted() || !IsActiveAndEnabled()) {
        if (touch.phase == TouchPhase::Ended && !press.isDragging) {
            lastTap = Tap{press.pointer.pressPosition, press.pressed, Time::RealNow()};
        }
        return End(std::move(press), touch.phase == TouchPhase::Ended);
    }
    presses.push_back(std::move(press));
}

PointerRouter::Press PointerRouter::Begin(const Touch& touch) {
    Press press;
    press.pointer = {touch.finger, touch.position, touch.position, {}, HitAt(touch.position)};
    press.pressed = PressedObject(press.pointer.hit);
    press.dragHandler = FindHandler<DragHandler>(press.pointer.hit).As<DragHandler>();
    if (press.pressed) press.handlers = press.pressed->GetAll<PointerHandler>();
    std::erase_if(press.handlers, [](const Ref<PointerHandler>& handler) { return !IsListening(handler); });
    for (const auto& handler : press.handlers) Tell(handler, &PointerHandler::OnPointerDown, press.pointer);
    return press;
}

void PointerRouter::Move(Press& press) {
    if (!IsListening(press.dragHandler)) return;
    if (!press.isDragging) {
        // What was pressed itself follows at once; anything further up must not steal a shaky click.
        if (press.pressed != &press.dragHandler.As<Component>()->Owner()) {
            const float threshold = DragThreshold * ShorterSide();
            if (Distance(press.pointer.position, press.pointer.pressPosition) < threshold) return;
            Release(press);
        }
        press.isDragging = true;
        Tell(press.dragHandler, &DragHandler::OnDragBegin, press.pointer);
    }
    Tell(press.dragHandler, &DragHandler::OnDrag, press.pointer);
}

void PointerRouter::Release(Press& press) {
    for (const auto& handler : std::exchange(press.handlers, {})) {
        Tell(handler, &PointerHandler::OnPointerUp, press.pointer);
    }
}

void PointerRouter::End(Press press, bool mayClick) {
    const bool isClick = mayClick && press.pressed && PressedObject(HitAt(press.pointer.position)) == press.pressed;
    const auto handlers = press.handlers;
    Release(press);
    for (const auto& handler : handlers) {
        if (isClick && IsListening(handler)) Tell(handler, &PointerHandler::OnClick, press.pointer);
    }
    if (press.isDragging) Tell(press.dragHandler, &DragHandler::OnDragEnd, press.pointer);
}

}  // namespace engine
