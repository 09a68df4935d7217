#include "engine/runtime/ref.h"

#include <string_view>
#include <vector>

#include <fmt/core.h>

namespace engine {

namespace {

/// Stands for a thing that expired before anyone asked for its handle.
constexpr std::uint32_t ExpiredSlot = 1;
constinit std::uint32_t reservedGenerations[2] = {};

struct Slots {
    std::vector<std::uint32_t> generations{0, 0};
    std::vector<std::uint32_t> free;
};

// Never destroyed, since static objects test their handles until the very end.
Slots& TheSlots() {
    static Slots& slots = *new Slots;
    return slots;
}

}  // namespace

constinit std::uint32_t* Handle::generations = reservedGenerations;

Handle Tracked::TakeSlot() const {
    Slots& slots = TheSlots();
    if (slots.free.empty()) {
        handle.slot = static_cast<std::uint32_t>(slots.generations.size());
        slots.generations.push_back(1);
        Handle::generations = slots.generations.data();
    } else {
        handle.slot = slots.free.back();
        slots.free.pop_back();
    }
    handle.generation = slots.generations[handle.slot];
    return handle;
}

void Tracked::Expire() {
    if (handle.IsEmpty()) {
        handle.slot = ExpiredSlot;
    } else if (handle.IsAlive()) {
        ++Handle::generations[handle.slot];
        TheSlots().free.push_back(handle.slot);
    }
}

void DeadReference::Throw(Handle handle, const char* signature) {
    // The compiler's signature of the operator ends in "[with T = Name]".
    std::string_view type = signature;
    type = type.substr(type.rfind("= ") + 2);
    type.remove_suffix(1);
    throw DeadReference(handle.IsEmpty() ? fmt::format("An empty reference to a {} was followed.", type)
                                         : fmt::format("A reference to a destroyed {} was followed.", type));
}

}  // namespace engine
