/*
 * Keeps the subscriptions in a list that handlers may change while it is being called. Removal
 * only nulls an entry's `call`; dead entries are erased when no raise is running, so the index in
 * a running `Dispatch` keeps its meaning. Each raise is linked through `raising` to the one it is
 * nested in.
 */
#include "engine/runtime/event.h"

#include <algorithm>

namespace engine {

/// One running raise. Those of an event form a chain, so that its destructor can tell them all to stop.
struct EventBase::Raising {
    explicit Raising(EventBase& raised) : event(&raised), outer(std::exchange(raised.raising, this)) {}
    Raising(const Raising&) = delete;
    ~Raising() {
        if (!event) return;
        event->raising = outer;
        // Does nothing after a nested raise, since `raising` then still points to the outer one.
        event->DropDeadEntries();
    }

    EventBase* event;
    Raising* outer;
};

// With `event` null, `Dispatch` ends its loop before it touches the list, and `~Raising` leaves
// the event alone.
EventBase::~EventBase() {
    for (Raising* running = raising; running; running = running->outer) running->event = nullptr;
}

void EventBase::Remove(Subscription subscription) {
    for (Entry& entry : entries) {
        if (entry.id == subscription) entry.call = nullptr;
    }
    DropDeadEntries();
}

void EventBase::RemoveAll(const Tracked* owner) {
    for (Entry& entry : entries) {
        if (entry.owner == owner->GetHandle()) entry.call = nullptr;
    }
    DropDeadEntries();
}

void EventBase::Clear() {
    for (Entry& entry : entries) entry.call = nullptr;
    DropDeadEntries();
}

bool EventBase::HasSubscribers() const {
    return std::ranges::any_of(entries, &Entry::IsLive);
}

Subscription EventBase::Append(Entry entry) {
    // Entries of dead owners are swept only when the list is full, which may spare it from
    // growing.
    if (entries.size() == entries.capacity()) DropDeadEntries();
    entry.id = Subscription{++lastId};
    return entries.emplace_back(std::move(entry)).id;
}

void EventBase::RemoveLast(Handle owner, const MethodBytes& method) {
    // Removed entries are skipped, so two calls during a raise end two subscriptions of the same
    // method.
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& entry) {
        return entry.call && entry.owner == owner && entry.method == method;
    });
    if (found != entries.rend()) Remove(found->id);
}

void EventBase::Dispatch(void* arguments) {
    const Raising running(*this);
    for (std::size_t index = 0, count = entries.size(); running.event && index < count; ++index) {
        if (!entries[index].IsLive()) continue;
        // A copy, since the handler may move the list or destroy it.
        const Entry entry = entries[index];
        entry.call(entry, arguments);
    }
}

void EventBase::DropDeadEntries() {
    if (!raising) std::erase_if(entries, [](const Entry& entry) { return !entry.IsLive(); });
}

}  // namespace engine
