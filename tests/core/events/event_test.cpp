#include "core/events/event.h"

#include "core/support/core_test.h"

namespace Halvenir::Events {
namespace {

using testing::ElementsAre;

std::vector<std::string> calls;

struct Amount : EventParameterComponent {
    static void Describe(engine::Type<Amount>& type) { type.Base<EventParameterComponent>(); }
    int coins = 5;
};

struct Till : engine::Component {
    static void Describe(engine::Type<Till>& type) {
        type.FormerName("Test.Register");
        type.Method(
            "Ring", +[] { calls.push_back("ring"); });
        type.Method(
            "Ring", +[](bool on) { calls.push_back(on ? "on" : "off"); });
        type.Method(
            "Ring", +[](int times) { calls.push_back(std::to_string(times)); });
        type.Method(
            "Pay", +[](EventParameterComponent&) { calls.push_back("anything"); });
        type.Method(
            "Pay", +[](engine::Ref<Amount> amount) { calls.push_back(fmt::format("{} coins", amount->coins)); });
        type.Method("Greet", &Till::Greet);
    }
    void Greet(const std::string& who) { calls.push_back(Name() + " greets " + who); }
};

class ConfigurableEventTest : public CoreTest {
protected:
    ConfigurableEventTest() {
        engine::TypeModule types("Test");
        types.Add<Amount>("Test.Amount");
        types.Add<Till>("Test.Till");
        calls.clear();
    }

    static EventAction& Add(EventBase& event, const char* method, ParameterType parameter,
                            const char* type = "Test.Till") {
        EventAction& action = event.actions.emplace_back();
        action.classType = type;
        action.classMethod = method;
        action.parameterType = parameter;
        return action;
    }
};

TEST_F(ConfigurableEventTest, CallsTheActionsThatResolveInOrder) {
    const engine::Ref<engine::Object> shop = engine::Object::Create("Shop");
    Event event;
    Add(event, "Ring", ParameterType::EventDefined, "Test.Register");
    Add(event, "Ring", ParameterType::Float);
    Add(event, "Ring", ParameterType::Void, "Test.Gone");
    Add(event, "Pay", ParameterType::Component).parameters.parametersComponent = shop->Add<Amount>();
    Add(event, "Pay", ParameterType::Component);
    EventAction& greeting = Add(event, "Greet", ParameterType::String);
    greeting.actionComponent = shop->Add<Till>();
    greeting.parameters.stringParameter = "you";

    event.Execute();
    event.Initialize();
    ExpectError("Event definition error");
    event.Execute();
    EXPECT_THAT(calls, ElementsAre("ring", "5 coins", "Shop greets you"));

    greeting.actionComponent->DestroyNow();
    EXPECT_THROW(event.Execute(), std::invalid_argument);
}

TEST_F(ConfigurableEventTest, ATypedEventPassesItsArgumentOnlyWhereAsked) {
    TypedEvent<bool> toggled;
    Add(toggled, "Ring", ParameterType::EventDefined);
    Add(toggled, "Ring", ParameterType::Int).parameters.intParameter = 3;
    Add(toggled, "Ring", ParameterType::EventDefined, "Test.Register");

    toggled.Initialize();
    toggled.Execute(true);
    EXPECT_THAT(calls, ElementsAre("on", "3"));
    EXPECT_TRUE(log.Has("Undefined action"));
}

}  // namespace
}  // namespace Halvenir::Events
