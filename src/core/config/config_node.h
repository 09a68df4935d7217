#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/json/json_attributes.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Halvenir {

/// Lets an object stay as it is when a patch arrives.
class IExternalUpdateController {
public:
    static void Describe(engine::Type<IExternalUpdateController>& type);

    virtual ~IExternalUpdateController() = default;
    virtual bool WantsExternalUpdates() const { return true; }
};

/// Tells an object, and then its users, that a patch has changed its fields.
class IExternalUpdateNotifier {
public:
    static void Describe(engine::Type<IExternalUpdateNotifier>& type);

    virtual ~IExternalUpdateNotifier() = default;
    void NotifyExternalUpdate();

    engine::Event<> UpdatedExternally;

protected:
    virtual void OnContentExternallyUpdated() {}
};

namespace Config {

/// The spreadsheet that a node's values were taken from.
struct GoogleSheetsCache {
    static void Describe(engine::Type<GoogleSheetsCache>& type);

    /// Empty when no sheet has the preferred name.
    std::string PreferredSheetGuid() const;

    std::string url;
    engine::Array<std::string> sheetsNames;
    engine::Array<std::string> sheetsGuids;
    std::string preferredSheet;
};

/// An attribute of a node class: a member of its subtree that code reads as a tree of its own, beside the fields.
struct ReadAsTree {
    std::string_view key;
};

/// The base of the typed objects that are read from the configuration. A node declares its key as a constant, returns
/// it from `Key`, and begins its description with `type.Base<ConfigNode>()`.
class ConfigNode : public IExternalUpdateController,
                   public IExternalUpdateNotifier,
                   public Serialization::IDeserializationCallback {
public:
    static void Describe(engine::Type<ConfigNode>& type);

    virtual std::string Key() const = 0;
    void OnDeserialization() override {}

    bool useThisConfig = true;
    bool isUpToDateWithConfig = true;
    GoogleSheetsCache googleSheetsCache;
};

/// A node that keeps free-form data, as a JSON text, beside its typed fields.
class SerializedConfigNode : public ConfigNode {
public:
    static void Describe(engine::Type<SerializedConfigNode>& type);

    /// Parsed on first use.
    const std::shared_ptr<PropertyTree>& GenericData();
    /// The subtree at a path, or null.
    std::shared_ptr<PropertyTree> GetGenericData(std::string_view path);
    std::shared_ptr<PropertyTree> GetOrCreateGenericData(std::string_view path);

    void MarkDirty();
    /// Writes changed generic data back into its text; call it before the node is written.
    void UpdateIfDirty();

private:
    std::string serializedGenericData;
    std::shared_ptr<PropertyTree> genericData;
    bool isDirty = false;
};

/// A node whose key is the qualified name of its class.
class JsonConfigNode : public IExternalUpdateController, public IExternalUpdateNotifier {
public:
    static void Describe(engine::Type<JsonConfigNode>& type);

    static std::string GetConfigKey(const engine::TypeInfo& type) { return type.QualifiedName(); }
};

/// Adds content to another node. Extensions are listed, each with its "core_InstanceType", under "extensions" in the
/// configuration, and are merged in that order into every node of their extended type when it is read.
class ConfigNodeExtension {
public:
    virtual ~ConfigNodeExtension() = default;
    virtual const engine::TypeInfo& ExtendedType() const = 0;
    virtual void MergeTo(ConfigNode& node) const = 0;
};

/// A node that brings values of an older version up to date once it has been read.
class IVersionedConfigNode {
public:
    virtual ~IVersionedConfigNode() = default;
    /// Answers whether it changed the node.
    virtual bool UpgradeVersion() = 0;
};

}  // namespace Config
}  // namespace Halvenir
