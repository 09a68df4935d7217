/*
 * Turns touches into press, drag and click calls on the handlers of canvas objects. Each frame
 * OnFrame sends every touch through Pass, which drops fingers that aimed at something the player
 * could not yet have seen, and on to Route, which keeps one Press per finger from Begin to End.
 * The last tap, with the controls in sight at that moment and those that arrived since, decides
 * what is held back. Handlers may change the scene or disable the router, so lists are emptied
 * before handlers run and hits are looked up anew.
 */
#include "engine/canvas/pointer.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/paint/canvas_walk.h"
#include "engine/canvas/view_configuration.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"

namespace engine {
namespace {

constexpr int RouterOrder = -1000;
/// A control fainter than this does not count as visible.
constexpr float FaintestAlpha = 0.05f;

float ShorterSide() {
    // Distances for slop are shares of this side: a share of 0.02 on a screen of 1920 by 1080
    // would be 21.6 pixels.
    return static_cast<float>(std::min(Screen::Size().x, Screen::Size().y));
}

std::optional<Vec2> CenterOnScreen(const Object& control) {
    const Ref<Rectangle> rectangle = control.Get<Rectangle>();
    return rectangle ? Canvas::PointToScreen(control, rectangle->Area().Center()) : std::nullopt;
}

/// The nearest enabled component of that kind, from the object upwards.
template <class Handler>
Ref<Component> FindHandler(Ref<Object> object) {
    // Disabled components are passed over, so an enabled one further up can take the touch.
    for (; object; object = object->Parent()) {
        for (const auto& component : object->ComponentList()) {
            if (component->IsActiveAndEnabled() && CastTo<Handler>(component.get())) return component.get();
        }
    }
    return nullptr;
}

/// The objects with a pointer handler on the canvases, each once, bottom first.
std::vector<Ref<Object>> Controls() {
    std::vector<Ref<Object>> controls;
    for (const Canvas* canvas : CanvasSystem::Current().SortedCanvases()) {
        for (const Ref<PointerHandler>& handler : canvas->Owner().GetAllInChildren<PointerHandler>()) {
            const Ref<Object> object = &handler.As<Component>()->Owner();
            // An object may have several handlers, and a search from an outer canvas may also
            // reach the objects of an inner one.
            if (std::ranges::find(controls, object) == controls.end()) controls.push_back(object);
        }
    }
    return controls;
}

Ref<Object> PressedObject(Ref<Object> hit) {
    // The hit is often a label or picture inside a control; the press belongs to the nearest
    // object upwards that has a handler. No hit gives no object.
    const Ref<Component> handler = FindHandler<PointerHandler>(hit);
    return handler ? &handler->Owner() : nullptr;
}

template <class Handler>
bool IsListening(const Ref<Handler>& handler) {
    // Asked again before most calls, since an earlier handler may have disabled this one or its
    // group.
    const Ref<Component> component = handler.template As<Component>();
    if (!component || !component->IsActiveAndEnabled()) return false;
    const auto asControl = handler.template As<PointerHandler>();
    return CanvasGroup::AllowsInteraction(component->Owner()) && (!asControl || asControl->IsInteractable());
}

template <class Handler>
void Tell(const Ref<Handler>& handler, void (Handler::*hook)(const Pointer&), const Pointer& pointer) {
    if (!handler) return;
    // The name is copied before the call, so it does not depend on what the hook does to its
    // component.
    const std::string name = handler.template As<Component>()->Name();
    Contain(name, [&] { (handler.Get()->*hook)(pointer); });
}

}  // namespace

void PointerRouter::Describe(Type<PointerRouter>& type) {
    type.Attribute(HookOrder{RouterOrder});
}

Ref<Object> PointerRouter::HitAt(Vec2 pixel) {
    const std::span<Canvas* const> canvases = CanvasSystem::Current().SortedCanvases();
    // The canvases are sorted bottom first, so going backwards lets the topmost hit win.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (const Ref<Object> hit = HitCanvas(**canvas, pixel)) return hit;
    }
    return nullptr;
}

bool PointerRouter::IsInSight(const Object& control) {
    const Ref<Rectangle> rectangle = control.Get<Rectangle>();
    if (!rectangle || !control.IsActiveInHierarchy() || GroupAlpha(control) < FaintestAlpha) return false;
    const Rect area = rectangle->Area();
    // Starts inverted, so that the first corner sets both ends.
    Rect onScreen{Vec2(Infinity), Vec2(-Infinity)};
    for (const Vec2& corner : {area.min, area.max, Vec2(area.min.x, area.max.y), Vec2(area.max.x, area.min.y)}) {
        const std::optional<Vec2> pixel = Canvas::PointToScreen(control, corner);
        // One corner without a place on the screen is enough to count the control as out of sight.
        if (!pixel) return false;
        onScreen = {glm::min(onScreen.min, *pixel), glm::max(onScreen.max, *pixel)};
    }
    const Vec2 screen(Screen::Size());
    const Rect shown{glm::max(onScreen.min, Vec2(0)), glm::min(onScreen.max, screen)};
    // A part is enough: a control from x = -30 to 10 still shows 10 pixels. What lies on top of it
    // is not considered here.
    return shown.Width() > 0 && shown.Height() > 0;
}

std::vector<PointerRouter::Sighting> PointerRouter::ControlsInSight() {
    std::vector<Sighting> controls;
    for (const Ref<Object>& control : Controls()) {
        const std::optional<Vec2> center = CenterOnScreen(*control);
        if (center && IsInSight(*control)) controls.push_back({control, *center});
    }
    return controls;
}

std::optional<Vec2> PointerRouter::TapPoint(const Object& control) {
    const std::optional<Vec2> pixel = ReachablePoint(control);
    // Without a working router nothing is held back, and reaching the control is enough.
    return pixel && !(working && working->IsHeldBack(control, *pixel)) ? pixel : std::nullopt;
}

std::vector<Ref<Object>> PointerRouter::TappableControls() {
    std::vector<Ref<Object>> controls;
    for (const Ref<Object>& control : Controls()) {
        const std::optional<Vec2> pixel = ReachablePoint(*control);
        if (pixel && !(working && working->IsHeldBack(*control, *pixel))) controls.push_back(control);
    }
    return controls;
}

std::optional<Vec2> PointerRouter::ReachablePoint(const Object& control) {
    if (GroupAlpha(control) < FaintestAlpha) return std::nullopt;
    if (std::ranges::none_of(control.GetAll<PointerHandler>(), IsListening<PointerHandler>)) return std::nullopt;
    const std::optional<Vec2> pixel = CenterOnScreen(control);
    if (!pixel || !Rect{{}, Screen::Size()}.Contains(*pixel)) return std::nullopt;
    // A hit test at the centre finds out whether something else covers the control; a hit on its
    // own child still leads back to it.
    return PressedObject(HitAt(*pixel)) == &control ? pixel : std::nullopt;
}

void PointerRouter::OnFrame() {
    // One router works at a time. Another takes over in its own OnFrame once that one is gone or
    // inactive.
    if (!working || !working->IsActiveAndEnabled()) working = this;
    if (working != this) return;
    // Comes before the touches, so that a control which has just appeared is already noted when a
    // touch is judged against it.
    NoteArrivals();
    // The first waiting touch decides for all, and they are passed on in the order in which they
    // came.
    if (!waiting.empty() && !IsHeld(waiting.front().touch.position)) {
        for (const Held& held : std::exchange(waiting, {})) Pass(held.touch, held.aim);
    }
    for (const Touch& touch : Input::Touches()) {
        const auto isSameFinger = [&](const Held& earlier) { return earlier.touch.finger == touch.finger; };
        const bool isBegun = touch.phase == TouchPhase::Began;
        // Once a finger waits, its later touches wait behind it, or its end could overtake its
        // beginning. A finger already under way does not start to wait.
        const bool waits = std::ranges::any_of(waiting, isSameFinger) || (isBegun && IsHeld(touch.position));
        // The aim is taken when the finger comes down, even if the touch is passed on later, so
        // that Pass can tell whether the scene has changed in between.
        const Aim aim = isBegun ? AimAt(touch.position, waits) : Aim{};
        if (waits) {
            waiting.push_back({touch, aim});
        } else {
            Pass(touch, aim);
        }
    }
}

void PointerRouter::OnDisable() {
    waiting.clear();
    dropped.clear();
    lastTap.reset();
    // Each press still gets its OnPointerUp and, if it was dragging, its OnDragEnd, but no click.
    for (Press& press : std::exchange(presses, {})) End(std::move(press), false);
}

void PointerRouter::OnPause(bool paused) {
    // The time in the background does not count, but a tap before it is no longer on the player's mind.
    if (paused) lastTap.reset();
}

// Tells whether a touch on this control comes too soon after the last tap to be meant for it. The
// second half of a double tap is checked first; after that, a control passes if it was in sight at
// the tap, or has since been in sight long enough.
bool PointerRouter::IsHeldBack(const Object& pressed, Vec2 pixel) const {
    if (!lastTap) return false;
    const double sinceTap = Time::RealNow() - lastTap->liftedAt;
    if (sinceTap > ViewConfiguration::QuickTapSeconds) return false;
    // A second tap on the spot of one that pressed something else would fall through to what that uncovered or
    // brought up there, for as long as it can be the second half of a double tap.
    const bool isDoubleTap = sinceTap < ViewConfiguration::DoubleTapSeconds - Time::Tolerance &&
                             Distance(pixel, lastTap->pixel) < ViewConfiguration::DoubleTapSlop * ShorterSide();
    const bool isNowUnderThatSpot = PressedObject(HitAt(lastTap->pixel)) == &pressed;
    // Tapping the same control twice is fine, and so is a second tap after one that pressed
    // nothing; both go on to the checks below.
    if (isDoubleTap && isNowUnderThatSpot && lastTap->pressed && lastTap->pressed->Get() != &pressed) return true;
    const std::optional<Vec2> center = CenterOnScreen(pressed);
    const auto wasThere = [&](const Sighting& seen) {
        // It must also have stayed within a pixel of its place: a control that has moved under the
        // finger counts as new.
        return seen.control.Get() == &pressed && center && Distance(*center, seen.center) < 1;
    };
    if (std::ranges::any_of(lastTap->inSight, wasThere)) return false;
    const auto arrival =
        std::ranges::find_if(lastTap->arrivals, [&](const Arrival& came) { return came.control.Get() == &pressed; });
    // One that was not noted has not been seen at all and is held back. If SightSeconds were 0.3,
    // one first seen at 10.0 would be held back until about 10.3.
    return arrival == lastTap->arrivals.end() ||
           Time::RealNow() - arrival->since < ViewConfiguration::SightSeconds - Time::Tolerance;
}

void PointerRouter::NoteArrivals() {
    // Beyond this time IsHeldBack lets everything through, so arrivals need no more noting.
    if (!lastTap || Time::RealNow() - lastTap->liftedAt > ViewConfiguration::QuickTapSeconds) return;
    for (const Sighting& seen : ControlsInSight()) {
        const auto isSame = [&](const Sighting& before) {
            // A control that has moved by a pixel or more since the tap is noted as an arrival,
            // with its waiting time starting now.
            return before.control == seen.control && Distance(before.center, seen.center) < 1;
        };
        const auto isNoted = [&](const Arrival& came) { return came.control == seen.control; };
        // A control that goes on moving is seen from where it first showed.
        if (std::ranges::any_of(lastTap->inSight, isSame) || std::ranges::any_of(lastTap->arrivals, isNoted)) continue;
        lastTap->arrivals.push_back({seen.control, Time::RealNow()});
    }
}

PointerRouter::Aim PointerRouter::AimAt(Vec2 pixel, bool isHeld) const {
    const Ref<Object> pressed = PressedObject(HitAt(pixel));
    if (pressed && IsHeldBack(*pressed, pixel)) return {.isHeldBack = true};
    // A waiting touch remembers its object, and an empty spot is remembered as a null reference. A
    // touch passed on at once has nothing to compare, so the optional stays empty.
    return {.pressed = isHeld ? std::optional(pressed) : std::nullopt};
}

// Decides at the beginning of a touch whether its finger counts, and holds to that until it lifts.
// A dropped finger stays in the list, so Route does not see its moves or its end.
void PointerRouter::Pass(const Touch& touch, const Aim& aim) {
    const auto found = std::ranges::find(dropped, touch.finger);
    if (touch.phase == TouchPhase::Began) {
        // A new beginning clears an entry whose lift did not arrive.
        if (found != dropped.end()) dropped.erase(found);
        // A touch that waited must still reach what it was aimed at; if it was aimed at nothing,
        // there must still be nothing there.
        const bool isOnAim = !aim.pressed || PressedObject(HitAt(touch.position)) == *aim.pressed;
        if (!aim.isHeldBack && isOnAim) return Route(touch);
        // It was meant for what lay there before, or the player cannot yet have seen what it would reach.
        return dropped.push_back(touch.finger);
    }
    if (found == dropped.end()) return Route(touch);
    if (touch.IsLifted()) dropped.erase(found);
}

void PointerRouter::Route(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) return presses.push_back(Begin(touch));
    const auto found =
        std::ranges::find(presses, touch.finger, [](const Press& press) { return press.pointer.finger; });
    // The press may already have ended, for example in OnDisable, while the finger is still down.
    if (found == presses.end()) return;
    // A handler may disable the router, so the press leaves the list while handlers run.
    Press press = std::move(*found);
    presses.erase(found);
    // The step is measured before the old position is overwritten.
    press.pointer.delta = touch.position - press.pointer.position;
    press.pointer.position = touch.position;
    const float wandered = Distance(press.pointer.position, press.pointer.pressPosition);
    // Stays set once the finger has gone far enough, so returning to the start does not make it a
    // tap again.
    press.isSwipe = press.isSwipe || wandered >= ViewConfiguration::TouchSlop * ShorterSide();
    if (press.pointer.delta != Vec2(0)) Move(press);
    // If a handler in Move disabled the router, OnDisable did not find this press in the list, so
    // it has to end here.
    if (touch.IsLifted() || !IsActiveAndEnabled()) {
        // Noted before End, because the click may change the screen, and the sightings must show
        // what the player saw while tapping.
        if (touch.phase == TouchPhase::Ended && !press.isDragging && !press.isSwipe) NoteTap(press);
        return End(std::move(press), touch.phase == TouchPhase::Ended);
    }
    presses.push_back(std::move(press));
}

void PointerRouter::NoteTap(const Press& press) {
    const std::optional<Ref<Object>> pressed = press.pressed ? std::optional(press.pressed) : std::nullopt;
    // Replacing the whole record also empties the arrivals of the tap before.
    lastTap = Tap{Time::RealNow(), press.pointer.position, pressed, ControlsInSight()};
}

PointerRouter::Press PointerRouter::Begin(const Touch& touch) {
    Press press;
    press.pointer = {touch.finger, touch.position, touch.position, {}, HitAt(touch.position)};
    press.pressed = PressedObject(press.pointer.hit);
    // Searched for separately, because the drag may belong to an object further up, such as a list
    // around a button.
    press.dragHandler = FindHandler<DragHandler>(press.pointer.hit).As<DragHandler>();
    if (press.pressed) press.handlers = press.pressed->GetAll<PointerHandler>();
    // Handlers that are not listening now are left out for good: one enabled during the press gets
    // neither OnPointerUp nor OnClick from it.
    std::erase_if(press.handlers, [](const Ref<PointerHandler>& handler) { return !IsListening(handler); });
    for (const auto& handler : press.handlers) Tell(handler, &PointerHandler::OnPointerDown, press.pointer);
    return press;
}

void PointerRouter::Move(Press& press) {
    if (!IsListening(press.dragHandler)) return;
    if (!press.isDragging) {
        // What was pressed itself follows at once; anything further up must not steal a shaky click.
        if (press.pressed != &press.dragHandler.As<Component>()->Owner()) {
            const float threshold = ViewConfiguration::TouchSlop * ShorterSide();
            if (Distance(press.pointer.position, press.pointer.pressPosition) < threshold) return;
            // The pressed object gets its OnPointerUp now, and its list is left empty, so lifting
            // the finger does not click it.
            Release(press);
        }
        press.isDragging = true;
        Tell(press.dragHandler, &DragHandler::OnDragBegin, press.pointer);
    }
    // The move that begins a drag also sends the first OnDrag.
    Tell(press.dragHandler, &DragHandler::OnDrag, press.pointer);
}

void PointerRouter::Release(Press& press) {
    // Emptying the list first means that a second Release of the same press sends nothing.
    for (const auto& handler : std::exchange(press.handlers, {})) {
        Tell(handler, &PointerHandler::OnPointerUp, press.pointer);
    }
}

void PointerRouter::End(Press press, bool mayClick) {
    // Decided before any handler runs, since OnPointerUp may already change what lies at that
    // spot. The finger must lift over the object it pressed.
    const bool isClick = mayClick && press.pressed && PressedObject(HitAt(press.pointer.position)) == press.pressed;
    // Copied because Release empties the list, and the clicks come after it.
    const auto handlers = press.handlers;
    Release(press);
    bool hasClicked = false;
    for (const auto& handler : handlers) {
        // Checked for each handler in turn, as the click of one may disable the next.
        if (!isClick || !IsListening(handler)) continue;
        hasClicked = true;
        Tell(handler, &PointerHandler::OnClick, press.pointer);
    }
    // A press counts as one click, however many handlers took it.
    if (hasClicked) ++clickCount;
    // Sent even if the handler no longer listens, so that it can finish the drag it began.
    if (press.isDragging) Tell(press.dragHandler, &DragHandler::OnDragEnd, press.pointer);
}

}  // namespace engine
