/*
 * Makes the configuration, JSON and event types known to the engine's reflection, each under a
 * dotted text name. RegisterConfigTypes opens one module and passes it through three helpers, for
 * properties, nodes and events. The names are written out by hand and are independent of the C++
 * ones, so renaming a class does not change the name it is registered under.
 */
#include "core/config/types.h"

#include "core/config/config.h"
#include "core/events/event.h"
#include "core/json/json_property.h"

namespace Halvenir {
namespace {

// The fold calls Register once for each listed value type, from left to right. Register is given
// no module, so these types do not go through the `types` object that the other registrations use.
template <class... Values>
void RegisterSmartProperties() {
    (SmartProperty<Values>::Register(), ...);
}

// The callback runs on the type's description and marks it as an interface, which a plain Add with
// a name alone does not ask for.
template <class T>
void AddInterface(engine::TypeModule& types, std::string_view name) {
    types.Add<T>(name, [](engine::Type<T>& type) { type.Interface(); });
}

void AddProperties(engine::TypeModule& types) {
    using namespace Serialization;
    using enum Json::JsonObjectType;

    types.Add<ISmartProperty>("Halvenir.ISmartProperty");
    // Each value type is a separate SmartProperty class and needs its own entry; one that is not
    // listed is not registered by this call.
    RegisterSmartProperties<bool, int, std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string,
                            engine::DateTime, engine::TimeSpan>();
    // The bare enumerators come from the `using enum` above and are those of JsonObjectType. In
    // AddEvents the same word `String` means ParameterType::String, which is why each function
    // keeps its own using declarations.
    types.AddEnum<Json::JsonObjectType>("Halvenir.Serialization.Json.JsonObjectType", {{"String", String},
                                                                                       {"Object", Object},
                                                                                       {"Number", Number},
                                                                                       {"Boolean", Boolean},
                                                                                       {"Array", Array},
                                                                                       {"Null", Null}});
    types.Add<Json::JsonProperty>("Halvenir.Serialization.Json.JsonProperty");
    types.Add<PropertyTree>("Halvenir.PropertyTree");

    AddInterface<IDeserializationCallback>(types, "Halvenir.Serialization.IDeserializationCallback");
    AddInterface<Json::ICustomJsonSerialization>(types, "Halvenir.Serialization.Json.ICustomJsonSerialization");
    // What JSON of no particular type is read into.
    types.AddContainer<engine::Array<engine::Boxed>>();
    // Boxed elements let one array or map hold values of different types, as JSON does.
    types.AddContainer<engine::OrderedMap<std::string, engine::Boxed>>();
}

void AddNodes(engine::TypeModule& types) {
    types.Add<IExternalUpdateController>("Halvenir.IExternalUpdateController");
    types.Add<IExternalUpdateNotifier>("Halvenir.IExternalUpdateNotifier");
    // Here the registered name and the C++ namespace differ: the class lives in Config, the name
    // says Google.Sheets. Look types up by the text, not by the C++ path.
    types.Add<Config::GoogleSheetsCache>("Halvenir.Google.Sheets.GoogleSheetsCache");
    types.Add<Config::ConfigNode>("Halvenir.Config.ConfigNode");
    types.Add<Config::SerializedConfigNode>("Halvenir.Config.SerializedConfigNode");
    types.Add<Config::JsonConfigNode>("Halvenir.Config.JsonConfigNode");
    types.Add<Config::ConfigNodeExtension>("Halvenir.Config.ConfigNodeExtension");
    AddInterface<Config::IVersionedConfigNode>(types, "Halvenir.Config.IVersionedConfigNode");
}

void AddEvents(engine::TypeModule& types) {
    using namespace Events;
    using enum ParameterType;

    // ActionType is spelled out because only ParameterType's enumerators are brought into scope
    // here.
    types.AddEnum<ActionType>("Halvenir.Events.ActionType",
                              {{"Static", ActionType::Static}, {"Instance", ActionType::Instance}});
    types.AddEnum<ParameterType>("Halvenir.Events.ParameterType", {{"EventDefined", EventDefined},
                                                                   {"Void", Void},
                                                                   {"Component", Component},
                                                                   {"String", String},
                                                                   {"Float", Float},
                                                                   {"Int", Int},
                                                                   {"Bool", Bool}});
    types.Add<EventParameterComponent>("Halvenir.Events.EventParameterComponent");
    types.Add<EventActionParameters>("Halvenir.Events.EventActionParameters");
    types.Add<EventAction>("Halvenir.Events.EventAction");
    types.Add<EventBase>("Halvenir.Events.EventBase");
    types.Add<Event>("Halvenir.Events.Event");
    // The four instantiations share one registered name, and the type argument after the class is
    // what differs between them. A further TypedEvent needs a line of its own with its value type
    // given twice.
    types.Add<TypedEvent<bool>, bool>("Halvenir.Events.TypedEvent");
    types.Add<TypedEvent<int>, int>("Halvenir.Events.TypedEvent");
    types.Add<TypedEvent<float>, float>("Halvenir.Events.TypedEvent");
    types.Add<TypedEvent<std::string>, std::string>("Halvenir.Events.TypedEvent");
}

}  // namespace

// The module is a local passed by reference, so the helpers must finish with it before this
// function returns.
void RegisterConfigTypes() {
    engine::TypeModule types("Core");
    AddProperties(types);
    AddNodes(types);
    AddEvents(types);
}

}  // namespace Halvenir
