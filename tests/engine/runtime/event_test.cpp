/*
 * Checks weak references and the events built around them. A listener derives from Tracked, so
 * references to it turn false and its subscriptions lapse once it is destroyed. What each handler
 * heard is gathered in one string, which shows both the calls and their order.
 */
#include "engine/runtime/event.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Listener : Tracked {
    explicit Listener(std::string& heard) : heard(heard) {}
    void Hear(char letter) { heard += letter; }
    void Notice() { heard += '!'; }

    // Refers to the test's string, which must outlive the listener.
    std::string& heard;
};

TEST(Ref, TurnsFalseWithItsTargetAndStaysSoWhenTheSlotIsReused) {
    std::string heard;
    auto first = std::make_unique<Listener>(heard);
    const Ref<Listener> ref = first.get();
    EXPECT_TRUE(ref);

    first.reset();
    // Created only after the first one has gone, so it can take over the freed slot; the old
    // reference must not come alive with it.
    Listener second(heard);
    EXPECT_NE(Ref(&second), ref);
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->Notice(), DeadReference);
    EXPECT_THROW(Ref<Listener>()->Notice(), DeadReference);
}

TEST(Event, KeepsOrderAndDuplicatesAndRemovesTheLatestByIdentity) {
    std::string heard;
    Listener listener(heard);
    Event<char> event;
    event.Add(&listener, &Listener::Hear);
    event.Add(&listener, &Listener::Notice);
    event.Add(&listener, &Listener::Hear);
    event.Raise('a');
    event.Remove(&listener, &Listener::Hear);
    event.Raise('b');
    // The first raise gives "a!a". Remove then takes the later Hear, so the second gives "b!".
    EXPECT_EQ(heard, "a!ab!");
}

TEST(Event, DropsSubscriptionsWithTheirOwner) {
    std::string heard;
    Event<char> event;
    {
        Listener listener(heard);
        event.Add(&listener, &Listener::Hear);
        // A lambda has no owner of its own, so the listener passed along decides how long it is
        // subscribed.
        event.Add(&listener, [&] { heard += '?'; });
    }
    event.Raise('a');
    EXPECT_EQ(heard, "");
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(Event, HandlersMayChangeOrDestroyIt) {
    std::string heard;
    Listener listener(heard);
    auto event = std::make_unique<Event<char>>();
    event->Add(&listener, [&](char letter) {
        if (letter == 'c') return event.reset();
        event->Remove(&listener, &Listener::Notice);
        for (int count = 0; count < 3; ++count) event->Add(&listener, &Listener::Hear);
    });
    event->Add(&listener, &Listener::Notice);
    for (const char letter : {'a', 'b', 'c'}) event->Raise(letter);
    // During 'a' Notice is removed before its turn, and the three new handlers wait for the next
    // raise. 'b' reaches these three and adds three more, which never hear 'c' because the event
    // is destroyed first.
    EXPECT_EQ(heard, "bbb");
}

}  // namespace
