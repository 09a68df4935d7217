/*
 * Keeps one entry for each property key, with the container it was loaded from and the one it is
 * requested for. Requests for stored properties go through GetOrCreate, which returns the existing
 * entry or chooses a container, makes the property and registers it. Loaded entries come in
 * through SetPropertyData and merge into an entry that is already there. Both paths, and the bulk
 * move, use Place to note a change of container and to tell the listeners. The noted moves pile up
 * until CompleteMoves declares them stored.
 */
#include "data/properties/properties.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/json/json_scalars.h"
#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "core/utility/type_names.h"
#include "data/configuration/data_config_node.h"
#include "engine/runtime/log.h"

namespace Halvenir::Data {

namespace {

/// One such property would make every save of its container fail, so it must not get in.
void RequireStorable(const std::string& key, const std::type_info& propertyType) {
    const engine::TypeInfo* type = engine::Types::Find(propertyType);
    if (type && type->IsRegistered()) return;
    throw std::logic_error(
        fmt::format("The property '{0}' cannot be saved, because its type is not registered. Register the type of its "
                    "value and call {1}::Register() where your layer registers its types.",
                    key, Utility::TypeNameOf(propertyType)));
}

std::shared_ptr<ISmartProperty> RequireType(const PropertyData& entry, const std::type_info& propertyType) {
    const ISmartProperty& property = *entry.property;
    // Compares the dynamic type exactly, so even a derived property type counts as different. The
    // caller then gets null, and the registered property stays as it is.
    if (typeid(property) == propertyType) return entry.property;
    Log::ErrorFormat("Property with Key '{0}' was already created with different type '{1}'.", entry.key,
                     Utility::TypeNameOf(typeid(property)));
    return nullptr;
}

std::shared_ptr<ISmartProperty> CreateUntyped(const engine::TypeInfo& valueType, const engine::Boxed& defaultValue) {
    // An empty default passes. Any other must have exactly the value's unwrapped type, as nothing
    // is converted: an int default for a float property is refused.
    if (defaultValue && defaultValue.type != &valueType.Unwrapped()) {
        Exceptions::Throw(
            std::invalid_argument(fmt::format("Cannot assign value '{0}' of type '{1}' to SmartProperty of type '{2}'",
                                              Serialization::Json::ObjectValueToString(defaultValue.View()),
                                              defaultValue.type->FullName(), valueType.FullName())));
        // Should Exceptions::Throw return, the null makes GetOrCreate register nothing.
        return nullptr;
    }
    const engine::TypeInfo* propertyType = ISmartProperty::TypeFor(valueType);
    if (!propertyType) {
        Exceptions::Throw(
            std::invalid_argument(fmt::format("Failed to create SmartProperty of type '{0}'", valueType.FullName())));
        return nullptr;
    }
    auto property = propertyType->Create().As<ISmartProperty>();
    if (defaultValue) property->SetUntypedValue(defaultValue);
    return property;
}

/// Applies the converters that the entry has not been through: all of them, or none.
void UpdateFormat(PropertyData& entry, const std::vector<std::string>& converters) {
    // Works on a local pointer, so that the entry changes only after the last converter has
    // succeeded. With three converters and an entry at version 1, converters 1 and 2 run and the
    // version becomes 3. If converter 2 fails, the entry keeps its loaded property and version 1.
    std::shared_ptr<ISmartProperty> property = entry.property;
    for (std::size_t version = entry.version; version < converters.size(); ++version) {
        const auto converter = Utility::ReflectionUtility::CreateInstance<ISmartPropertyConverter>(converters[version]);
        // Emptied before the call, so that a converter that is missing, throws or gives null is
        // caught by the one test below.
        const std::shared_ptr<ISmartProperty> older = std::exchange(property, nullptr);
        // An entry that a throwing converter kept out of the registry would be dropped by the next save.
        if (converter) engine::Contain(converters[version], [&] { property = converter->ConvertSmartProperty(older); });
        if (!property) {
            Log::ErrorFormat("Unable to create converter '{0}'. Data of property '{1}' will not be updated",
                             converters[version], entry.key);
            return;
        }
    }
    entry.property = property;
    // The maximum keeps a version that is ahead of the configuration: with version 5 and three
    // converters, nothing runs and it stays 5.
    entry.version = std::max(entry.version, static_cast<std::uint32_t>(converters.size()));
}

}  // namespace

std::shared_ptr<ISmartProperty> Properties::GetProperty(const PropertyRequest& request,
                                                        const std::string& containerKey) {
    // Checked before the lookup, so that a type that cannot be stored leaves no entry behind. It
    // also covers a temporary property that is now requested for a container.
    RequireStorable(request.key, request.type);
    return RequireType(*GetOrCreate(request.key, containerKey, request.create), request.type);
}

std::shared_ptr<ISmartProperty> Properties::GetProperty(const std::string& key, const engine::TypeInfo& valueType,
                                                        const engine::Boxed& defaultValue,
                                                        const std::string& containerKey) {
    const Entry entry = GetOrCreate(key, containerKey, [&] { return CreateUntyped(valueType, defaultValue); });
    return entry ? entry->property : nullptr;
}

std::shared_ptr<ISmartProperty> Properties::GetTemporaryProperty(const PropertyRequest& request) {
    const Entry entry = Find(request.key);
    // An existing entry is used whatever its container. A new one gets no container, so its type
    // need not be registered.
    return RequireType(entry ? *entry : *Create(request.key, {}, request.create(), 0), request.type);
}

Properties::Entry Properties::Find(const std::string& key) const {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : found->second;
}

PropertyDataMap Properties::GetContainerProperties(const std::string& containerKey) const {
    PropertyDataMap found;
    for (const auto& [key, entry] : entries) {
        if (entry->CurrentDataContainerKey() == containerKey) found[key] = entry;
    }
    return found;
}

bool Properties::RemoveProperty(const std::string& key) {
    // Taken out before the event, so listeners no longer find the key, while the extracted node
    // keeps the entry alive until this method returns.
    const auto removed = entries.extract(key);
    if (removed) PropertyRemoved.Raise(removed.mapped());
    return !removed.empty();
}

void Properties::SetPropertyData(const std::string& key, const Entry& loaded, const std::string& containerKey) {
    loaded->key = key;
    loaded->loadingDataContainerKey = containerKey;
    // Needs a configuration node, so Initialize has to come first.
    const auto [container, definition] = dataConfigNode->TryGetPropertyConfig(key);
    if (container && container->key != containerKey) {
        loaded->requestDataContainerKey = container->key;
        Log::InfoFormat("Changing dataContainerKey for Property '{0}' from '{1}' to '{2}' based on change in config.",
                        key, containerKey, container->key);
    }
    // Converted before the merge, because a converter may change the property's type, and the type
    // check below has to see the newest one.
    if (definition) UpdateFormat(*loaded, definition->converters);

    // Does nothing when the key is taken, so callers keep the property object they already hold.
    const Entry entry = entries.try_emplace(key, loaded).first->second;
    entry->loadingDataContainerKey = containerKey;
    // A container that was already requested for the existing entry wins over the one from the
    // configuration.
    if (entry->requestDataContainerKey.empty()) entry->requestDataContainerKey = loaded->requestDataContainerKey;
    Place(entry);

    const ISmartProperty& stored = *loaded->property;
    // The version is copied together with the value. If the types differ, the existing property
    // keeps both its own.
    if (entry != loaded && RequireType(*entry, typeid(stored))) {
        entry->version = loaded->version;
        entry->property->SetUntypedValue(stored.UntypedValue());
    }
}

void Properties::MoveProperties(const std::string& sourceContainerKey, const std::string& destinationContainerKey) {
    if (!IsContainerConfigured(destinationContainerKey)) {
        Log::ErrorFormat("Cannot move the properties of '{0}' to '{1}', which is not a valid data container.",
                         sourceContainerKey, destinationContainerKey);
        return;
    }
    // Walks a separate map, so listeners that change the registry during Place do not disturb the
    // loop.
    for (const auto& [key, entry] : GetContainerProperties(sourceContainerKey)) {
        entry->requestDataContainerKey = destinationContainerKey;
        Place(entry);
    }
}

bool Properties::WasPropertyMovedToOrFromContainer(const std::string& containerKey) const {
    return std::ranges::any_of(movedProperties, [&](const Entry& entry) {
        // For a move from A to B this is true for both A and B.
        return entry->CurrentDataContainerKey() == containerKey || entry->loadingDataContainerKey == containerKey;
    });
}

void Properties::CompleteMoves() {
    for (const Entry& entry : movedProperties) entry->loadingDataContainerKey = entry->CurrentDataContainerKey();
    movedProperties.clear();
}

Properties::Entry Properties::GetOrCreate(const std::string& key, const std::string& containerKey,
                                          const Factory& create) {
    if (Entry entry = Find(key)) {
        DetectContainerChange(entry, containerKey);
        return entry;
    }
    const std::string chosenContainerKey = ChooseContainer(key, containerKey);
    std::shared_ptr<ISmartProperty> property = create();
    if (!property) return nullptr;
    const auto* definition = dataConfigNode ? dataConfigNode->TryGetPropertyConfig(key).definition : nullptr;
    // A property made now is already in the newest format, so no converter may run on it later:
    // with three converters it starts at version 3.
    const std::size_t version = definition ? definition->converters.size() : 0;
    return Create(key, chosenContainerKey, std::move(property), static_cast<std::uint32_t>(version));
}

Properties::Entry Properties::Create(const std::string& key, const std::string& containerKey,
                                     std::shared_ptr<ISmartProperty> property, std::uint32_t version) {
    // Has to come before the entry is built, since that moves the pointer which the message reads.
    Log::Info([&] {
        return fmt::format("Create Property data '{0}' with default value '{1}', Data Container '{2}', version '{3}'",
                           key, property->ToString(), containerKey, version);
    });
    // Both container keys start out the same, so a new property does not count as moved.
    auto entry =
        std::make_shared<PropertyData>(PropertyData{std::move(property), version, key, containerKey, containerKey});
    // Registered before the event, so that listeners can find it.
    entries[key] = entry;
    PropertyCreated.Raise(entry);
    return entry;
}

std::string Properties::ChooseContainer(const std::string& key, const std::string& requestedContainerKey) const {
    // A container in the configuration overrides the requested one, which is then not even checked
    // for validity.
    if (const auto* configured = dataConfigNode ? dataConfigNode->TryGetPropertyConfig(key).container : nullptr) {
        if (configured->key != requestedContainerKey) {
            Log::WarningFormat(
                "Trying to get property '{0}' from container '{1}', but it is configured in Data Config with container "
                "'{2}'. Container '{2}' will be used for this property.",
                key, requestedContainerKey, configured->key);
        }
        return configured->key;
    }
    if (IsContainerConfigured(requestedContainerKey)) return requestedContainerKey;
    Log::ErrorFormat(
        "Attempting to GetProperty '{0}' from data container '{1}', but '{1}' is not valid data container. Property "
        "will not be saved.",
        key, requestedContainerKey);
    return {};
}

bool Properties::IsContainerConfigured(const std::string& containerKey) const {
    // Without a configuration node no container is valid.
    return dataConfigNode && dataConfigNode->GetDataContainerConfig(containerKey);
}

void Properties::DetectContainerChange(const Entry& entry, const std::string& containerKey) {
    // The first requested container stays. A request for another one is only logged, and the
    // caller still gets the property.
    if (!entry->requestDataContainerKey.empty()) {
        if (entry->requestDataContainerKey == containerKey) return;
        Log::ErrorFormat(
            "You are trying to access property '{0}' from two different data containers: '{1}' and '{2}'. This is not "
            "supported. Call either GetProperty or GetTemporaryProperty for one property key.",
            entry->key, entry->requestDataContainerKey, containerKey);
        return;
    }
    // Reached by temporary properties and by loaded ones that nobody has requested yet. If one was
    // loaded from A and is first requested from B, it is handed to Place as a move from A to B.
    entry->requestDataContainerKey = ChooseContainer(entry->key, containerKey);
    if (entry->CurrentDataContainerKey() == entry->loadingDataContainerKey) return;
    if (!entry->loadingDataContainerKey.empty()) {
        Log::InfoFormat("Changing container for property '{0}' from '{1}' to '{2}' based on request change.",
                        entry->key, entry->loadingDataContainerKey, entry->requestDataContainerKey);
    }
    Place(entry);
}

void Properties::Place(const Entry& entry) {
    // A temporary property that gets a container has none to leave.
    if (entry->loadingDataContainerKey.empty()) entry->loadingDataContainerKey = entry->requestDataContainerKey;
    // Listed once, however often it moves. After A to B to C the loading key is still A, where the
    // stored data lies.
    if (entry->CurrentDataContainerKey() != entry->loadingDataContainerKey &&
        std::ranges::find(movedProperties, entry) == movedProperties.end()) {
        movedProperties.push_back(entry);
    }
    PropertyPlaced.Raise(entry);
}

}  // namespace Halvenir::Data
