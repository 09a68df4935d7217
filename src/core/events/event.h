#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

/// Lists of calls that content sets up by class and method name. A class offers a method with `type.Method`.
namespace Halvenir::Events {

enum class ActionType { Static, Instance };

/// What the called method receives: the event's own argument, nothing, or one of the configured values.
enum class ParameterType { EventDefined, Void, Component, String, Float, Int, Bool };

/// The base of structured arguments. A method takes one as a reference or as an `engine::Ref`.
class EventParameterComponent : public engine::Component {};

struct EventActionParameters {
    static void Describe(engine::Type<EventActionParameters>& type);

    engine::Ref<EventParameterComponent> parametersComponent;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    bool boolParameter = false;
};

/// One configured call. It does nothing until it is initialized, nor if its method was not found.
class EventAction {
public:
    static void Describe(engine::Type<EventAction>& type);

    /// `argumentType` is that of the event's own argument, if it has one.
    void Initialize(const engine::TypeInfo* argumentType = nullptr);
    /// Throws when an instance method has no object, or one of another class.
    void Execute(engine::Value argument = {}) const;

    ActionType actionType = ActionType::Instance;
    std::string classType;
    std::string classMethod;
    ParameterType parameterType = ParameterType::EventDefined;
    engine::Ref<engine::Component> actionComponent;
    EventActionParameters parameters;

private:
    const engine::MethodInfo* FindMethod(const engine::TypeInfo* argumentType) const;
    /// The configured value of a plain parameter type; nothing for the others.
    engine::Value PlainArgument() const;

    const engine::MethodInfo* method = nullptr;
};

/// What events with and without an argument share. An exception in one action ends the execution.
class EventBase {
public:
    static void Describe(engine::Type<EventBase>& type);

    std::vector<EventAction> actions;

protected:
    void InitializeActions(const engine::TypeInfo* argumentType);
    void ExecuteActions(engine::Value argument) const;
};

class Event : public EventBase {
public:
    static void Describe(engine::Type<Event>& type) { type.Base<EventBase>(); }

    void Initialize() { InitializeActions(nullptr); }
    void Execute() const { ExecuteActions({}); }
};

/// An event with an argument. Those of bool, int, float and `std::string` are registered.
template <class T>
class TypedEvent : public EventBase {
public:
    static void Describe(engine::Type<TypedEvent>& type) { type.template Base<EventBase>(); }

    void Initialize() { InitializeActions(&engine::TypeOf<T>()); }
    void Execute(const T& argument) const { ExecuteActions(engine::ValueOf(argument)); }
};

}  // namespace Halvenir::Events
