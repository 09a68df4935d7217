#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/containers/readonly_data_container.h"
#include "data/properties/property_data.h"
#include "data/providers/data_provider.h"

namespace Halvenir::Data {

namespace Configuration {
struct DataContainerDefinition;
}

class DataContainer;

/// An immediate save waits for no batch and uses no thread: it is on disk when the call returns.
enum class SaveTiming { Deferrable, Immediate };

/// The two versions of one profile's data.
struct ConflictingDataContainers {
    std::shared_ptr<DataContainer> currentDataContainer;
    std::shared_ptr<DataContainer> alternativeDataContainer;
};

/// By profile identifier.
using ConflictsByProfile = engine::OrderedMap<std::string, ConflictingDataContainers>;

/// Turns properties into the texts that a provider stores, and back. Each stored layout has a class of its own.
///
/// Saves may finish out of order, since some are serialized on a thread. So each is numbered when it takes its snapshot
/// of the values, and none is stored over a later one.
class DataContainer : public IReadonlyDataContainer,
                      public engine::Tracked,
                      public std::enable_shared_from_this<DataContainer> {
public:
    using Keys = std::vector<std::string>;
    /// Receives, for a text that could not be decoded, a function that logs the error and dumps the text to a file.
    /// Without a handler that is done at once.
    using DecodingErrorHandler = std::function<void(std::function<void()> signalError)>;

    static inline const std::string ProviderSaveError = "Save failed becase of provider error.";

    engine::Event<const ConflictsByProfile&, const ConflictActions&> DataConflict;

    /// After an error, which goes to the exception policy, the container is left without a provider.
    void SetupProvider(const std::string& uniqueDataIdentifier, const std::string& profileIdentifier,
                       const Configuration::DataContainerDefinition& definition);
    void SetupProvider(std::shared_ptr<IDataProvider> providerInstance, const std::string& formatterType,
                       SerializationFormat serializationFormat);

    const std::shared_ptr<IDataProvider>& Provider() const { return provider; }
    void SetSerializeOnThread(bool value) { serializeOnThread = value; }
    bool IsAvailable() const { return provider && provider->IsAvailable(); }
    bool IsInitialized() const override { return provider && provider->IsInitialized(); }

    void Initialize(ResultCallback callback) override { Initialize(Access::ReadOnly, std::move(callback)); }
    void Initialize(Access access, ResultCallback callback);
    void Deinitialize();

    /// Nothing when any of the stored data cannot be decoded.
    virtual std::optional<PropertyDataMap> TryLoadAll(const DecodingErrorHandler& handler = {}) = 0;
    /// Null when the property is missing or cannot be decoded.
    virtual std::shared_ptr<PropertyData> TryLoad(const std::string& key) = 0;

    /// Stores exactly these properties.
    virtual void SaveAll(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) = 0;
    /// Stores these properties and keeps the others.
    virtual void SaveProperties(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) = 0;
    virtual void SaveProperty(const std::shared_ptr<PropertyData>& entry, SaveTiming timing, SaveCallback callback);
    /// Deletes nothing unless every key is stored.
    virtual void DeleteProperties(const Keys& keys, SaveTiming timing, ResultCallback callback) = 0;
    virtual void DeleteAll(ResultCallback callback);

    /// Waits for the saves that are on a thread, and stores them. Answers whether there were any.
    bool FinishThreadedSaves();

protected:
    using Snapshot = std::uint64_t;
    /// Receives nothing when the serialization failed.
    using TextCallback = std::function<void(std::optional<std::string> text)>;

    static inline const std::string SerializerError = "Save failed because the data could not be serialized.";

    /// The short name of the class.
    virtual std::string_view ClassName() const = 0;
    /// Answers whether the formatter suits this layout.
    virtual bool TakeFormatter(const engine::Boxed& formatterObject) = 0;
    std::shared_ptr<ISmartProperty> LoadProperty(const std::string& key) override;

    /// Captures the value at once, though the text may come later.
    void TrySerialize(engine::Value value, SaveTiming timing, TextCallback callback);
    bool IsSerializing() const { return !threadedSaves.empty(); }
    /// Nothing for an empty text, and after an error. `validate` throws for a result that is unfit.
    engine::Boxed TryDeserialize(const engine::TypeInfo& type, const std::string& text,
                                 void (*validate)(const engine::Boxed&), const DecodingErrorHandler& handler);
    static void RequireProperty(const PropertyData* entry);
    /// Logs the error and dumps the text, through the handler when there is one.
    void ReportUndecodable(std::string message, std::string text, const DecodingErrorHandler& handler) const;

    Snapshot NextSnapshot() { return ++snapshotCount; }
    /// When a later snapshot of the whole container was stored, reports how that went and answers true.
    bool ReportIfSuperseded(Snapshot snapshot, const SaveCallback& callback) const;
    /// Stores all that the formatter holds, as that snapshot of the whole container.
    void StoreWhole(Snapshot snapshot, SaveCallback callback);
    /// The callback to give the provider for a write.
    ResultCallback OnWritten(SaveCallback callback);

    std::shared_ptr<IDataProvider> provider;
    std::string formatterTypeName;

private:
    void SerializeOnThread(engine::Value value, TextCallback callback);
    void OnDataUpdateConflict(const IDataProvider::Conflicts& conflicts, const ConflictActions& actions);
    std::shared_ptr<DataContainer> ContainerFor(const std::shared_ptr<IDataProvider>& otherProvider);

    bool serializeOnThread = false;
    std::map<std::uint64_t, TextCallback> threadedSaves;
    std::uint64_t threadedSaveCount = 0;
    Snapshot snapshotCount = 0;
    Snapshot lastWholeSnapshot = 0;
    bool hasLastWriteSucceeded = true;
};

}  // namespace Halvenir::Data
