#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/runtime/ref.h"

namespace engine {

/// Names one subscription, so that a lambda can be removed again.
enum class Subscription : std::uint32_t { None };

/// The part of `Event` that does not depend on its arguments.
class EventBase {
public:
    EventBase() = default;
    /// A copy starts without subscribers.
    EventBase(const EventBase&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it keeps its own subscribers, so it copies nothing.
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase();

    void Remove(Subscription subscription);
    void RemoveAll(const Tracked* owner);
    void Clear();
    bool HasSubscribers() const;

protected:
    using MethodBytes = std::array<std::byte, 2 * sizeof(void*)>;

    struct Entry {
        /// Empty for a subscriber without an owner.
        Handle owner;
        void* target = nullptr;
        MethodBytes method{};
        /// Null once removed.
        void (*call)(const Entry&, void* arguments) = nullptr;
        std::shared_ptr<void> callable;
        Subscription id = Subscription::None;

        bool IsLive() const { return call && (owner.IsAlive() || owner.IsEmpty()); }
    };

    template <class Method>
    static MethodBytes BytesOf(Method method) {
        static_assert(sizeof method <= sizeof(MethodBytes));
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof method);
        return bytes;
    }

    Subscription Append(Entry entry);
    void RemoveLast(Handle owner, const MethodBytes& method);
    void Dispatch(void* arguments);

    std::vector<Entry> entries;

private:
    struct Raising;

    void DropDeadEntries();

    Raising* raising = nullptr;
    std::uint32_t lastId = 0;
};

/// A list of handlers, called in the order in which they were added. A subscription ends with its owner. Handlers may
/// add, remove, raise again and even destroy the event: one added during a raise waits for the next, one removed is not
/// called any more. A handler takes either all the arguments or none. An exception in a handler reaches the raiser.
template <class... Args>
class Event : public EventBase {
public:
    template <std::derived_from<Tracked> Owner, class Handler>
    Subscription Add(Owner* owner, Handler handler) {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            return Append({owner->GetHandle(), owner, BytesOf(handler), &CallMethod<Owner, Handler>, nullptr});
        } else {
            return AddCallable(owner->GetHandle(), std::move(handler));
        }
    }

    /// Adds a handler that stays until it is removed or the event dies.
    template <class Handler>
    Subscription AddUnowned(Handler handler) {
        return AddCallable(Handle(), std::move(handler));
    }

    using EventBase::Remove;

    /// Removes the latest subscription of this method for this owner, if there is one.
    template <class Method>
    void Remove(const Tracked* owner, Method method) {
        RemoveLast(owner->GetHandle(), BytesOf(method));
    }

    void Raise(Args... arguments) {
        if (entries.empty()) return;
        Arguments packed(arguments...);
        Dispatch(&packed);
    }

private:
    using Arguments = std::tuple<Args&...>;

    template <class Handler, class... Target>
    static void Invoke(Handler& handler, void* packed, Target... target) {
        if constexpr (std::is_invocable_v<Handler&, Target..., Args&...>) {
            std::apply([&](Args&... arguments) { std::invoke(handler, target..., arguments...); },
                       *static_cast<Arguments*>(packed));
        } else {
            std::invoke(handler, target...);
        }
    }

    template <class Owner, class Method>
    static void CallMethod(const Entry& entry, void* arguments) {
        Method method;
        std::memcpy(&method, entry.method.data(), sizeof method);
        Invoke(method, arguments, static_cast<Owner*>(entry.target));
    }

    template <class Handler>
    Subscription AddCallable(Handle owner, Handler handler) {
        const auto call = [](const Entry& entry, void* arguments) {
            Invoke(*static_cast<Handler*>(entry.callable.get()), arguments);
        };
        return Append({owner, nullptr, {}, call, std::make_shared<Handler>(std::move(handler))});
    }
};

}  // namespace engine
