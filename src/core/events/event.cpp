/*
 * Turns calls configured by class and method name into reflected method calls. An event first
 * passes its argument type to its actions, and each action looks up its method and keeps it.
 * Executing then only picks the object and the argument and invokes what was kept, so
 * initialization has to come first. An action whose lookup failed holds null and is skipped, while
 * the others still run.
 */
#include "core/events/event.h"

#include "core/log.h"
#include "core/utility/reflection_utility.h"

namespace Halvenir::Events {
namespace {

using engine::Kind;
using engine::MethodInfo;
using engine::TypeInfo;
using engine::Value;
using engine::ValueOf;
using Utility::ReflectionUtility;

/// The class of component that a method takes, by reference or as a `Ref`.
const TypeInfo& ComponentTakenBy(const MethodInfo& method) {
    return method.parameter->kind == Kind::Reference ? method.parameter->Element() : *method.parameter;
}

/// Of the methods of that name that take the component, the one with the most specific parameter.
const MethodInfo* FindTakingComponent(const TypeInfo& type, std::string_view name, const TypeInfo& component,
                                      const MethodInfo* best = nullptr) {
    // A candidate replaces the best only if the best's parameter is not already of the candidate's
    // class. With B derived from A and a component of class B, the method taking B wins over the
    // one taking A, whichever is listed first. Own methods are seen before those of the bases.
    for (const MethodInfo& method : type.methods) {
        // The null check must stand before `ComponentTakenBy`, which dereferences the parameter.
        if (method.name != name || !method.parameter || !component.IsA(ComponentTakenBy(method))) continue;
        if (!best || !ComponentTakenBy(*best).IsA(ComponentTakenBy(method))) best = &method;
    }
    // Passing `best` down lets a base's method win only under the same rule, instead of starting
    // the comparison afresh.
    for (const TypeInfo::Base& base : type.bases) best = FindTakingComponent(*base.type, name, component, best);
    return best;
}

void InvokeWithComponent(const MethodInfo& method, Value object, EventParameterComponent& component) {
    if (method.parameter->kind != Kind::Reference) return method.Invoke(object, ValueOf(component));
    // A method that takes a `Ref` cannot be given the component itself, so a `Ref` of the exact
    // parameter type is created and pointed at it. The box is a local that stays alive until the
    // call returns.
    const engine::Boxed reference = method.parameter->Create();
    method.parameter->reference->set(reference.pointer.get(), &component);
    method.Invoke(object, reference.View());
}

}  // namespace

void EventActionParameters::Describe(engine::Type<EventActionParameters>& type) {
    type.Field("parametersComponent", &EventActionParameters::parametersComponent);
    type.Field("stringParameter", &EventActionParameters::stringParameter);
    type.Field("floatParameter", &EventActionParameters::floatParameter);
    type.Field("intParameter", &EventActionParameters::intParameter);
    type.Field("boolParameter", &EventActionParameters::boolParameter);
}

// The looked-up `method` is not described here; `Initialize` has to find it from these fields.
void EventAction::Describe(engine::Type<EventAction>& type) {
    type.Field("actionType", &EventAction::actionType);
    type.Field("classType", &EventAction::classType);
    type.Field("classMethod", &EventAction::classMethod);
    type.Field("parameterType", &EventAction::parameterType);
    type.Field("actionComponent", &EventAction::actionComponent);
    type.Field("parameters", &EventAction::parameters);
}

void EventAction::Initialize(const TypeInfo* argumentType) {
    method = FindMethod(argumentType);
}

const MethodInfo* EventAction::FindMethod(const TypeInfo* argumentType) const {
    // An event-defined action of an event without an argument does not enter here. It goes on to
    // the lookup below, where `PlainArgument` yields an empty value.
    if (argumentType && parameterType == ParameterType::EventDefined) {
        // This kind of action alone does not know former names.
        if (const TypeInfo* type = ReflectionUtility::GetType(classType))
            return type->FindMethod(classMethod, argumentType);
        Log::Warning("Undefined action");
        return nullptr;
    }

    const TypeInfo* type = ReflectionUtility::GetTypeIncludingFormerNames(classType);
    if (!type) return nullptr;
    // The type of the configured value selects the overload: for `Int` it is the type of
    // `intParameter`. The value itself plays no part until execution.
    if (parameterType != ParameterType::Component) return type->FindMethod(classMethod, PlainArgument().type);
    // The lookup below needs the component's own class, so without a component there is nothing to
    // search by.
    if (!parameters.parametersComponent) {
        Log::Error("Event definition error. Event cannot be initialized");
        return nullptr;
    }
    return FindTakingComponent(*type, classMethod, *ValueOf(*parameters.parametersComponent).type);
}

void EventAction::Execute(Value argument) const {
    if (!method) return;
    // A static method gets an empty object even when a component is configured.
    const Value object = actionComponent && !method->isStatic ? ValueOf(*actionComponent) : Value();
    switch (parameterType) {
        case ParameterType::EventDefined: return method->Invoke(object, argument);
        case ParameterType::Component: return InvokeWithComponent(*method, object, *parameters.parametersComponent);
        default: return method->Invoke(object, PlainArgument());
    }
}

Value EventAction::PlainArgument() const {
    switch (parameterType) {
        case ParameterType::String: return ValueOf(parameters.stringParameter);
        case ParameterType::Float: return ValueOf(parameters.floatParameter);
        case ParameterType::Int: return ValueOf(parameters.intParameter);
        case ParameterType::Bool: return ValueOf(parameters.boolParameter);
        default: return {};
    }
}

void EventBase::Describe(engine::Type<EventBase>& type) {
    type.Abstract().Field("actions", &EventBase::actions);
}

// Actions added to the list after this have no method yet and do nothing until the event is
// initialized again.
void EventBase::InitializeActions(const TypeInfo* argumentType) {
    for (EventAction& action : actions) action.Initialize(argumentType);
}

void EventBase::ExecuteActions(Value argument) const {
    // A copy, because an action may destroy the component that holds the event.
    for (const EventAction& action : std::vector(actions)) action.Execute(argument);
}

}  // namespace Halvenir::Events
