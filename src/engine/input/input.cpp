#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <utility>
#include <vector>

#include "engine/runtime/time.h"

namespace engine {
namespace {

/// A mouse reports in bursts, so a drag has frames without motion. They do not count as a rest until this has passed.
constexpr float MouseRestSeconds = 0.12f;

/// What has been fed in of one touch, and how much of it has been reported.
struct Contact {
    Touch reported;
    Vec2 position{};
    bool hasBegun = false;
    std::optional<TouchPhase> ending{};
    float stillSeconds = 0;
};

struct KeyChanges {
    std::bitset<static_cast<std::size_t>(Key::Count)> held, pressed, released, typed;
};

struct State {
    std::vector<Contact> contacts;
    std::vector<Touch> touches;
    KeyChanges fedKeys, keys;
    std::string fedText, text;
} state;

size_t Bit(Key key) {
    return static_cast<std::size_t>(key);
}

Contact* FindDown(int finger) {
    const auto found = std::ranges::find_if(
        state.contacts, [finger](const Contact& each) { return each.reported.finger == finger && !each.ending; });
    return found == state.contacts.end() ? nullptr : &*found;
}

/// Reports one thing a frame, so that a flick which fits between two frames still begins, moves and ends.
void Advance(Contact& contact) {
    Touch& touch = contact.reported;
    if (!std::exchange(contact.hasBegun, true)) return;

    touch.delta = contact.position - touch.position;
    touch.position = contact.position;
    const bool hasMoved = touch.delta != Vec2(0);
    contact.stillSeconds = hasMoved ? 0 : contact.stillSeconds + Time::RealDelta();
    const bool isBetweenBursts = touch.finger == Input::MouseFinger && touch.phase == TouchPhase::Moved &&
                                 contact.stillSeconds < MouseRestSeconds;
    touch.phase = hasMoved ? TouchPhase::Moved
                           : contact.ending.value_or(isBetweenBursts ? TouchPhase::Moved : TouchPhase::Stationary);
}

}  // namespace

std::span<const Touch> Input::Touches() {
    return state.touches;
}

const Touch* Input::FirstTouch() {
    return state.touches.empty() ? nullptr : &state.touches.front();
}

bool Input::IsHeld(Key key) {
    return state.keys.held.test(Bit(key));
}

bool Input::WasPressed(Key key) {
    return state.keys.pressed.test(Bit(key));
}

bool Input::WasReleased(Key key) {
    return state.keys.released.test(Bit(key));
}

bool Input::WasTyped(Key key) {
    return state.keys.typed.test(Bit(key));
}

const std::string& Input::TypedText() {
    return state.text;
}

void Input::PressTouch(Vec2 position, int finger) {
    ReleaseTouch(finger);
    state.contacts.push_back({.reported = {.finger = finger, .position = position}, .position = position});
}

void Input::MoveTouch(Vec2 position, int finger) {
    if (Contact* contact = FindDown(finger)) contact->position = position;
}

void Input::ReleaseTouch(int finger) {
    if (Contact* contact = FindDown(finger)) contact->ending = TouchPhase::Ended;
}

void Input::PressKey(Key key) {
    if (!state.fedKeys.held.test(Bit(key))) state.fedKeys.pressed.set(Bit(key));
    state.fedKeys.held.set(Bit(key));
    state.fedKeys.typed.set(Bit(key));
}

void Input::ReleaseKey(Key key) {
    if (state.fedKeys.held.test(Bit(key))) state.fedKeys.released.set(Bit(key));
    state.fedKeys.held.reset(Bit(key));
}

void Input::TypeText(std::string_view text) {
    state.fedText += text;
}

void Input::CancelAll() {
    for (Contact& contact : state.contacts) contact.ending = contact.ending.value_or(TouchPhase::Cancelled);
    state.fedKeys.released |= state.fedKeys.held;
    state.fedKeys.held.reset();
}

InputSystem::~InputSystem() {
    state = {};
}

void InputSystem::BeginFrame() {
    std::erase_if(state.contacts, [](const Contact& contact) { return contact.reported.IsLifted(); });
    state.touches.clear();
    for (Contact& contact : state.contacts) {
        // A finger that has come down again waits until its earlier touch has been reported to the end.
        if (std::ranges::count(state.touches, contact.reported.finger, &Touch::finger) > 0) continue;
        Advance(contact);
        state.touches.push_back(contact.reported);
    }

    state.keys = state.fedKeys;
    state.fedKeys = {};
    state.fedKeys.held = state.keys.held;
    state.text = std::exchange(state.fedText, {});
}

}  // namespace engine
