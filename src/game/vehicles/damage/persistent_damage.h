#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/scene/component.h"

enum class AttributeTypeVehicle;

namespace Halvenir {
template <class T>
class SmartProperty;
}

namespace MeshBlend {

/// The saved weights of one blend worker. Content may write the path of a mesh, for zeros under that mesh's name.
struct PersistentBlendData {
    static void Describe(engine::Type<PersistentBlendData>& type);

    std::optional<std::string> id;
    std::vector<float> blendWeights;
};

/// Blend weights that outlive a run, in a file of the data folder that is named after the asset. The file is read when
/// the asset is loaded; changes are written at the end of each run and when the asset goes.
class PersistentBlendDataObject : public engine::Asset, public engine::Tracked {
public:
    using Records = std::vector<std::shared_ptr<PersistentBlendData>>;

    static void Describe(engine::Type<PersistentBlendDataObject>& type);

    ~PersistentBlendDataObject() override;

    const Records& PersistentData() const { return persistentData; }
    std::string FileIdentifier() const { return std::string(Name()) + ".dat"; }
    bool IsDataChanged() const { return isDataChanged; }

    /// The first record with that id, or null.
    PersistentBlendData* GetData(std::string_view id) const;
    void SetData(std::string_view id, std::span<const float> weights);
    /// Sets every weight to 0.
    void Clear();

    void LoadPersistentState();
    void SavePersistentState();
    void SaveChanges();

private:
    void OnLoaded() override;
    void OnLevelManagerInitialized();

    Records persistentData;
    bool isDataChanged = false;
};

/// Names the saved blend weights of the car that it sits on.
class PersistentBlendState final : public engine::Component {
public:
    static void Describe(engine::Type<PersistentBlendState>& type);

    /// Empty when there is no such record.
    std::span<const float> GetBlendWeights(std::string_view id) const;
    void SetBlendWeights(std::string_view id, std::span<const float> weights) const;
    void Save() const;

    const std::shared_ptr<PersistentBlendDataObject>& PersistentDataObject() const { return persistentDataObject; }

private:
    std::shared_ptr<PersistentBlendDataObject> persistentDataObject;
};

}  // namespace MeshBlend

namespace QNVehiclePhysics {

/// Mirrors the condition of each of a car's part attributes into a saved property.
class PersistentHealth final : public engine::Component {
public:
    static void Describe(engine::Type<PersistentHealth>& type);

    /// Scales a repair of the structure to a part with another maximum.
    static float NormalizedRepairValue(float value, float max, float structureMax) {
        return structureMax != 0 ? value * max / structureMax : 0;
    }

private:
    void OnCreate() override;
    void OnHealthChanged(AttributeTypeVehicle type, float previous, float current, float maximum);

    std::string identifier;
    std::map<AttributeTypeVehicle, std::shared_ptr<Halvenir::SmartProperty<float>>> attributeHealth;
};

}  // namespace QNVehiclePhysics
