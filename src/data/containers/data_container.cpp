#include "data/containers/data_container.h"

#include <fmt/chrono.h>

#include "core/exceptions.h"
#include "core/host/thread_utility.h"
#include "core/json/json.h"
#include "core/log.h"
#include "core/utility/file_utility.h"
#include "core/utility/reflection_utility.h"
#include "data/binary/binary_serializer.h"
#include "data/configuration/data_config_node.h"
#include "data/containers/data_container_utility.h"
#include "engine/runtime/time.h"

namespace Halvenir::Data {

using Serialization::BinarySerializer;
using Utility::FileUtility;
using Utility::ReflectionUtility;

namespace {

std::string SortableLocalTime() {
    const auto now = std::chrono::floor<std::chrono::seconds>(engine::Time::UtcNow().ToCalendar());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}", fmt::localtime(std::chrono::system_clock::to_time_t(now)));
}

void DumpInvalidData(std::string_view className, const std::string& text) {
    constexpr auto Folder = Utility::TargetDirectory::PersistentDataPath;
    const std::string path = fmt::format("DataContainerDump/{0}_{1}.txt", className, SortableLocalTime());
    const std::string fullPath = FileUtility::GetGlobalPathToFile(path, Folder);
    if (FileUtility::WriteTextFile(path, text, Folder)) {
        Log::ErrorFormat("Saved invalid data dump at '{0}'", fullPath);
    } else {
        Log::ErrorFormat("Unable to save data dump. Exception:\n'{0}' could not be written.", fullPath);
    }
}

[[noreturn]] void ThrowUnknownFormat(SerializationFormat format) {
    throw std::out_of_range(fmt::format("Unknown serialization format {0}.", static_cast<int>(format)));
}

std::string Encode(SerializationFormat format, engine::Value value) {
    switch (format) {
        case SerializationFormat::Binary: return BinarySerializer::SerializeToString(value);
        case SerializationFormat::Json: return Serialization::Json::SerializeToString(value);
    }
    ThrowUnknownFormat(format);
}

engine::Boxed Decode(SerializationFormat format, const engine::TypeInfo& type, const std::string& text) {
    switch (format) {
        case SerializationFormat::Binary: return BinarySerializer::DeserializeFromString(type, text);
        case SerializationFormat::Json: return Serialization::Json::DeserializeFromString(type, text);
    }
    ThrowUnknownFormat(format);
}

void LogSerializerError(const std::exception& error) {
    Log::ErrorFormat("Unable to serialize data: {0}", error.what());
}

}  // namespace

void DataContainer::SetupProvider(const std::string& uniqueDataIdentifier, const std::string& profileIdentifier,
                                  const Configuration::DataContainerDefinition& definition) {
    const auto created = ReflectionUtility::CreateInstance<IDataProvider>(definition.providerTypeName);
    if (!created) {
        return Exceptions::Throw(
            std::runtime_error(fmt::format("Could not load provider type '{0}'. Check configuration of Data Containers "
                                           "in Data Config to fix the issue.",
                                           definition.providerTypeName)));
    }
    created->SetDataIdentifier(uniqueDataIdentifier);
    created->SetProfileIdentifier(definition.enableProfileSupport ? profileIdentifier : std::string());
    SetupProvider(created, definition.formatterTypeName, definition.serializationFormat);
}

void DataContainer::SetupProvider(std::shared_ptr<IDataProvider> providerInstance, const std::string& formatterType,
                                  SerializationFormat serializationFormat) {
    if (formatterType.empty()) return Exceptions::Throw(std::invalid_argument("formatterTypeName"));
    formatterTypeName = formatterType;
    const engine::Boxed formatter = ReflectionUtility::CreateInstance(formatterTypeName);
    if (!providerInstance->SetFormatterObject(formatter) || !TakeFormatter(formatter)) return;
    provider = std::move(providerInstance);
    provider->SetSerializationFormat(serializationFormat);
    provider->DataUpdateConflict.Add(this, &DataContainer::OnDataUpdateConflict);
}

void DataContainer::Initialize(Access access, ResultCallback callback) {
    if (!provider) return Notify(callback, false);
    provider->Initialize(access, std::move(callback));
}

void DataContainer::Deinitialize() {
    FinishThreadedSaves();
    provider->Deinitialize();
}

void DataContainer::SaveProperty(const std::shared_ptr<PropertyData>& entry, SaveTiming timing, SaveCallback callback) {
    SaveProperties({{entry->key, entry}}, timing, std::move(callback));
}

void DataContainer::DeleteAll(ResultCallback callback) {
    lastWholeSnapshot = NextSnapshot();
    provider->DeleteAll(OnWritten(WithoutError(std::move(callback))));
}

bool DataContainer::FinishThreadedSaves() {
    const bool wasSerializing = IsSerializing();
    // Finishing one save can start another.
    while (IsSerializing()) {
        const std::uint64_t newest = threadedSaves.rbegin()->first;
        BinarySerializer::JoinWorkers();
        Utility::ThreadUtility::InvokeAwaitingCallbacks();
        // A result that was dropped from the queue must not be waited for for ever.
        while (IsSerializing() && threadedSaves.begin()->first <= newest) {
            threadedSaves.extract(threadedSaves.begin()).mapped()(std::nullopt);
        }
    }
    return wasSerializing;
}

std::shared_ptr<ISmartProperty> DataContainer::LoadProperty(const std::string& key) {
    if (const auto entry = provider ? TryLoad(key) : nullptr) return entry->property;
    Log::ErrorFormat("Property not found: {0}", key);
    return nullptr;
}

void DataContainer::TrySerialize(engine::Value value, SaveTiming timing, TextCallback callback) {
    const SerializationFormat format = provider->SerializationFormat();
    if (serializeOnThread && timing == SaveTiming::Deferrable) {
        if (format == SerializationFormat::Binary) return SerializeOnThread(value, std::move(callback));
        Log::Warning("Serialization on thread is not supported by JSON serializer.");
    }
    std::optional<std::string> text;
    try {
        text = Encode(format, value);
    } catch (const std::exception& error) {
        LogSerializerError(error);
    }
    callback(std::move(text));
}

void DataContainer::SerializeOnThread(engine::Value value, TextCallback callback) {
    // The callback stays here, so that nothing of the main thread is ever released on the worker.
    const std::uint64_t id = ++threadedSaveCount;
    const auto deliver = [self = engine::Ref(this), id](std::optional<std::string> text) {
        if (!self) return;
        if (const auto save = self->threadedSaves.extract(id)) save.mapped()(std::move(text));
    };
    threadedSaves[id] = std::move(callback);
    try {
        BinarySerializer::SerializeToStringAsync(value, deliver);
    } catch (const std::exception& error) {
        LogSerializerError(error);
        deliver(std::nullopt);
    }
}

engine::Boxed DataContainer::TryDeserialize(const engine::TypeInfo& type, const std::string& text,
                                            void (*validate)(const engine::Boxed&),
                                            const DecodingErrorHandler& handler) {
    if (text.empty()) return {};
    try {
        engine::Boxed result = Decode(provider->SerializationFormat(), type, text);
        validate(result);
        return result;
    } catch (const std::exception& error) {
        ReportUndecodable(error.what(), text, handler);
        return {};
    }
}

void DataContainer::ReportUndecodable(std::string message, std::string text,
                                      const DecodingErrorHandler& handler) const {
    auto signalError = [className = ClassName(), message = std::move(message), text = std::move(text)] {
        Log::Error(message);
        DumpInvalidData(className, text);
    };
    handler ? handler(std::move(signalError)) : signalError();
}

void DataContainer::RequireProperty(const PropertyData* entry) {
    if (!entry || !entry->property) throw std::runtime_error("The stored data has an entry without a property.");
}

bool DataContainer::ReportIfSuperseded(Snapshot snapshot, const SaveCallback& callback) const {
    if (snapshot > lastWholeSnapshot) return false;
    Notify(callback, hasLastWriteSucceeded, hasLastWriteSucceeded ? std::string() : ProviderSaveError);
    return true;
}

void DataContainer::StoreWhole(Snapshot snapshot, SaveCallback callback) {
    lastWholeSnapshot = snapshot;
    provider->SaveAll(OnWritten(std::move(callback)));
}

ResultCallback DataContainer::OnWritten(SaveCallback callback) {
    return [this, callback = std::move(callback)](bool hasSucceeded) {
        hasLastWriteSucceeded = hasSucceeded;
        Notify(callback, hasSucceeded, hasSucceeded ? std::string() : ProviderSaveError);
    };
}

void DataContainer::OnDataUpdateConflict(const IDataProvider::Conflicts& conflicts, const ConflictActions& actions) {
    if (!DataConflict.HasSubscribers()) return;
    ConflictsByProfile containers;
    for (const auto& [profile, providers] : conflicts) {
        containers[profile] = {ContainerFor(providers.currentDataProvider),
                               ContainerFor(providers.alternativeDataProvider)};
    }
    DataConflict.Raise(containers, actions);
}

std::shared_ptr<DataContainer> DataContainer::ContainerFor(const std::shared_ptr<IDataProvider>& otherProvider) {
    if (otherProvider == provider) return shared_from_this();
    auto container = DataContainerUtility::CreateDataContainer(formatterTypeName);
    if (otherProvider) container->SetupProvider(otherProvider, formatterTypeName, provider->SerializationFormat());
    if (container->Provider()) return container;
    Log::ErrorFormat("Unable to create instance of '{0}'.", ClassName());
    return nullptr;
}

}  // namespace Halvenir::Data
