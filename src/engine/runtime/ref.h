#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace engine {

/// A slot and a generation that together say whether one `Tracked` thing still lives.
class Handle {
public:
    bool IsAlive() const { return generations[slot] == generation; }
    /// True when the handle never named anything.
    bool IsEmpty() const { return slot == 0; }
    std::uint64_t Id() const { return std::uint64_t{generation} << 32 | slot; }
    bool operator==(const Handle&) const = default;

private:
    friend class Tracked;

    // Slot 0 stays at generation 0, so an empty handle needs no test of its own.
    static std::uint32_t* generations;
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
};

/// The base of everything that a `Ref` can name and that can own subscriptions and tasks. Main thread only.
class Tracked {
public:
    Tracked() = default;
    /// A copy is a new thing: handles keep naming the original.
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { Expire(); }

    /// Refs are made far more often than things are, so the handle is given out inline once it exists.
    Handle GetHandle() const { return handle.IsEmpty() ? TakeSlot() : handle; }

protected:
    /// Makes every handle to this false, ahead of the destructor.
    void Expire();

private:
    Handle TakeSlot() const;

    mutable Handle handle;
};

/// Thrown when an empty `Ref`, or one whose target is gone, is followed.
class DeadReference : public std::logic_error {
public:
    using logic_error::logic_error;

    [[noreturn]] static void Throw(Handle handle, const char* signature);
};

/// Names an object, a component or any other `Tracked` thing without owning it. False once the target is destroyed.
/// `T` may also be an interface of such a thing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <std::derived_from<T> U>
    Ref(U* pointer) : target(pointer) {
        if constexpr (std::derived_from<U, Tracked>) {
            if (pointer) handle = pointer->GetHandle();
        } else {
            if (pointer) handle = dynamic_cast<const Tracked&>(*pointer).GetHandle();
        }
    }

    template <class U>
    requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Ref(const Ref<U>& other)
        : target(other.Get()), handle(other.GetHandle()) {}

    explicit operator bool() const { return handle.IsAlive(); }
    /// The target, or null.
    T* Get() const { return handle.IsAlive() ? target : nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!handle.IsAlive()) [[unlikely]] {
            DeadReference::Throw(handle, __PRETTY_FUNCTION__);
        }
        return target;
    }

    /// The same target as another of its types; empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    Handle GetHandle() const { return handle; }

    /// Equal when both name the same thing. Test for a living target with `if (ref)`.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return handle == other.GetHandle();
    }
    bool operator==(const T* pointer) const { return Get() == pointer; }

private:
    T* target = nullptr;
    Handle handle;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const { return ref.GetHandle().Id(); }
};
