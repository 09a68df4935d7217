#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/callbacks.h"
#include "engine/reflection/containers.h"
#include "engine/reflection/type_info.h"
#include "engine/runtime/event.h"

namespace Halvenir::Data {

class IDataProvider;

/// How a container turns its properties into text: as the Base64 of a binary image, or as compact JSON.
enum class SerializationFormat { Binary, Json };

enum class Access { ReadWrite, ReadOnly };

/// The two versions of one profile's data.
struct ConflictingDataProviders {
    std::shared_ptr<IDataProvider> currentDataProvider;
    std::shared_ptr<IDataProvider> alternativeDataProvider;
};

/// The ways to end a conflict. Any of them may be empty.
struct ConflictActions {
    std::function<void()> useCurrent;
    std::function<void()> useAlternative;
    std::function<void()> resolutionFailed;
};

/// The storage behind one container. It exchanges texts with the container through a formatter.
class IDataProvider {
public:
    using Keys = std::vector<std::string>;
    /// By profile identifier.
    using Conflicts = engine::OrderedMap<std::string, ConflictingDataProviders>;

    /// For storage that changes behind the program's back: all of it, or the property of that key.
    engine::Event<> DataUpdated;
    engine::Event<const std::string&> PropertyDataUpdated;
    /// A conflict is reported between these two.
    engine::Event<> WillCheckDataConflict;
    engine::Event<> DataConflictChecked;
    engine::Event<const Conflicts&, const ConflictActions&> DataUpdateConflict;
    /// Whether the framework must restart, and the error if there was one.
    engine::Event<bool, const std::string&> DataConflictResolutionFinished;

    virtual ~IDataProvider() = default;

    const std::string& DataIdentifier() const { return dataIdentifier; }
    void SetDataIdentifier(std::string value) { dataIdentifier = std::move(value); }
    /// Empty for no profile.
    const std::string& ProfileIdentifier() const { return profileIdentifier; }
    void SetProfileIdentifier(std::string value) { profileIdentifier = std::move(value); }
    Data::SerializationFormat SerializationFormat() const { return serializationFormat; }
    void SetSerializationFormat(Data::SerializationFormat value) { serializationFormat = value; }

    /// Answers whether the provider can work with that formatter.
    virtual bool SetFormatterObject(const engine::Boxed& formatterObject) = 0;

    /// Whether this storage can be used on the device.
    virtual bool IsAvailable() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(Access access, ResultCallback callback) = 0;
    virtual void Deinitialize() = 0;

    virtual void IsProfileEmpty(const std::string& profile, EmptinessCallback callback) = 0;
    virtual void DeleteProfileData(const std::string& profile, ResultCallback callback) = 0;

    /// These fill the formatter. `LoadAll` answers what is wrong with the stored values, if anything: the container
    /// must treat that as data that cannot be decoded, never as an empty store.
    virtual std::optional<std::string> LoadAll() = 0;
    virtual void Load(const std::string& key) = 0;

    virtual bool CanStoreKey(const std::string&) const { return true; }
    virtual void CanSave(ResultCallback callback) = 0;
    /// These store what the formatter holds, and report whether it has reached the disk.
    virtual void SaveAll(ResultCallback callback) = 0;
    virtual void SaveProperties(const Keys& keys, ResultCallback callback) = 0;
    /// Empties the formatter too.
    virtual void DeleteAll(ResultCallback callback) = 0;

private:
    std::string dataIdentifier;
    std::string profileIdentifier;
    Data::SerializationFormat serializationFormat = Data::SerializationFormat::Binary;
};

}  // namespace Halvenir::Data
