#pragma once

#include <functional>
#include <optional>

#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace engine {

/// A finger or the mouse on a canvas. Places are pixels from the screen's bottom left corner.
struct Pointer {
    int finger = 0;
    Vec2 position;
    Vec2 pressPosition;
    /// Since the frame before.
    Vec2 delta;
    /// The object of the graphic on which it came down.
    Ref<Object> hit;
};

/// For components that react to a press. The press goes to the topmost graphic under it, and from there up to the
/// nearest object with an enabled handler.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    /// While false, a press still ends its search here, but does nothing.
    virtual bool IsInteractable() const { return true; }
    virtual void OnPointerDown(const Pointer&) {}
    /// Follows every `OnPointerDown`: when the pointer lifts, is cancelled, or is taken over by a drag further up.
    virtual void OnPointerUp(const Pointer&) {}
    /// After `OnPointerUp`, if the pointer lifted over the object that it pressed.
    virtual void OnClick(const Pointer&) {}
};

/// For components that follow a pointer that moves. It is found from the same graphic, by a search of its own.
class DragHandler {
public:
    virtual ~DragHandler() = default;

    virtual void OnDragBegin(const Pointer&) {}
    virtual void OnDrag(const Pointer&) = 0;
    virtual void OnDragEnd(const Pointer&) {}
};

/// Hands the touches to the handlers on the canvases, ahead of all other frame hooks. Nothing on a canvas reacts
/// without one; of several, the first does the work.
class PointerRouter final : public Component {
public:
    /// A control that a player can see, and where its centre lies.
    struct Sighting {
        Ref<Object> control;
        Vec2 center;
    };

    static void Describe(Type<PointerRouter>& type);

    /// The object of the topmost graphic that catches the pointer at this pixel.
    static Ref<Object> HitAt(Vec2 pixel);
    /// Whether a player can see the control: drawn and at least partly on screen, however greyed, busy, dimmed or
    /// partly covered it is.
    static bool IsInSight(const Object& control);
    /// The objects with a pointer handler that are in sight, bottom first.
    static std::vector<Sighting> ControlsInSight();
    /// The pixel at the control's centre, if that is visible, interactable and uncovered.
    static std::optional<Vec2> ReachablePoint(const Object& control);
    /// The reachable point, if a tap there now would not be held back as a quick tap after the last one.
    static std::optional<Vec2> TapPoint(const Object& control);
    /// The objects with a pointer handler that have a tap point, bottom first.
    static std::vector<Ref<Object>> TappableControls();
    /// How many presses have clicked a handler since the start. A tap that adds none did nothing.
    static std::uint64_t ClickCount() { return clickCount; }
    /// While `isHeld` answers true for its pixel, a touch that comes down waits, with all that follows it. Once it
    /// answers false, the touch goes on if it still reaches the handler that it came down on, and is dropped until it
    /// lifts if something else has come up over that meanwhile. Touches that were down before go on as usual.
    static void HoldNewPressesWhile(std::function<bool(Vec2)> isHeld) { holdsNewPresses = std::move(isHeld); }

private:
    struct Press {
        Pointer pointer;
        Ref<Object> pressed;
        std::vector<Ref<PointerHandler>> handlers;
        Ref<DragHandler> dragHandler;
        bool isDragging = false;
        /// Whether it has wandered past the drag threshold, and so is no tap, whatever follows it.
        bool isSwipe = false;
    };

    /// What a touch that comes down may go on to reach.
    struct Aim {
        /// Nothing: the touch is dropped until it lifts.
        bool isHeldBack = false;
        /// Only the handler of this object, where one is set.
        std::optional<Ref<Object>> pressed;
    };
    /// A touch that came down during a hold, or one that followed it.
    struct Held {
        Touch touch;
        Aim aim;
    };
    /// A control that came into sight, or moved, after the last tap lifted, and when it was first seen so.
    struct Arrival {
        Ref<Object> control;
        double since = 0;
    };
    /// The last tap, against which a quick press after it is checked.
    struct Tap {
        double liftedAt = 0;
        Vec2 pixel;
        /// What it pressed; none for a tap on nothing.
        std::optional<Ref<Object>> pressed;
        /// What the player could see as it lifted, before its click changed any of it.
        std::vector<Sighting> inSight;
        /// What has come up or moved since, noted each frame while a quick press may follow.
        std::vector<Arrival> arrivals;
    };

    void OnFrame() override;
    void OnDisable() override;
    void OnPause(bool paused) override;

    /// Whether a press at that pixel on the object now comes so soon after the last tap that it must be meant for
    /// something else: the object came up or moved since that tap lifted and has not been in sight long enough to be
    /// aimed at, or the press is the second half of a double tap on the spot of a tap that pressed another object,
    /// which the object now lies under.
    bool IsHeldBack(const Object& pressed, Vec2 pixel) const;
    /// Notes what has come into sight or moved since the last tap, while a quick press may follow it.
    void NoteArrivals();
    Aim AimAt(Vec2 pixel, bool isHeld) const;
    /// Begins a press as its aim allows, and otherwise drops the touch until it lifts.
    void Pass(const Touch& touch, const Aim& aim);
    void Route(const Touch& touch);
    /// Notes what the player could see as a tap lifts, before its click changes any of it.
    void NoteTap(const Press& press);
    static Press Begin(const Touch& touch);
    static void Move(Press& press);
    static void Release(Press& press);
    static void End(Press press, bool mayClick);

    static inline Ref<PointerRouter> working;
    static bool IsHeld(Vec2 pixel) { return holdsNewPresses && holdsNewPresses(pixel); }

    static inline std::function<bool(Vec2)> holdsNewPresses;
    static inline std::uint64_t clickCount = 0;
    std::vector<Press> presses;
    /// In the order in which they came.
    std::vector<Held> waiting;
    /// Fingers whose touches are dropped until they lift.
    std::vector<int> dropped;
    std::optional<Tap> lastTap;
};

}  // namespace engine
