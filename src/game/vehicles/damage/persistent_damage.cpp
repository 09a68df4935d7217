/*
 * Carries the damage of cars from one run to the next, by two separate ways. Blend weights live in
 * the records of a PersistentBlendDataObject: loading puts the records of its JSON file in place
 * of those from the content, SetData marks them as changed, and SaveChanges writes them when a
 * level finishes or the asset is destroyed. PersistentBlendState passes a car's requests on to
 * that object. PersistentHealth instead listens to the part attributes and copies each new value
 * into a property of the game's data.
 */
#include "game/vehicles/damage/persistent_damage.h"

#include "core/json/json.h"
#include "core/utility/file_utility.h"
#include "data/data.h"
#include "engine/content/content_node.h"
#include "engine/render/mesh.h"
#include "engine/runtime/log.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/parts.h"
#include "game/vehicles/car/vehicle.h"

namespace MeshBlend {
namespace {

namespace Json = Halvenir::Serialization::Json;
using Halvenir::Utility::FileUtility;
using Managers::LevelManager;
using Records = PersistentBlendDataObject::Records;

constexpr auto DataFolder = Halvenir::Utility::TargetDirectory::PersistentDataPath;

/// None when the file is missing or empty, and after a warning when it is anything but a whole list.
std::optional<Records> ReadRecords(const std::string& file) {
    // An exception from reading or parsing ends here as a warning and no records, so a spoilt file
    // does not stop the asset from loading.
    try {
        const std::string text = FileUtility::ReadTextFile(file, DataFolder).value_or("");
        if (text.empty()) return {};
        // The framework's reader would make something of a text that is garbled or cut short.
        if (!engine::ContentNode::Parse(text, file).IsList()) throw std::runtime_error("It is no list.");

        // A whole list without entries gives zero records, which is not the same as none: the
        // caller clears its own records for none, but takes over an empty list.
        Records records;
        Json::DeserializeInto(engine::ValueOf(records), Json::GetPropertyTreeFromJson(text));
        // The code that walks the records follows every pointer unchecked, so null entries have to
        // go here.
        std::erase(records, nullptr);
        return records;
    } catch (const std::exception& error) {
        engine::Log::Warning("The saved damage in \"{}\" cannot be read: {}", file, error.what());
        return {};
    }
}

}  // namespace

void PersistentBlendData::Describe(engine::Type<PersistentBlendData>& type) {
    type.Field("id", &PersistentBlendData::id);
    type.Field("blendWeights", &PersistentBlendData::blendWeights);
    type.ReadsContentWith([](PersistentBlendData& record, const engine::ContentNode& node) {
        // A record is written either as fields or as plain text. Text is the path of a mesh and
        // gives one weight per vertex, so a mesh of 300 vertices fills a new record with 300
        // zeros.
        if (!node.IsText()) return node.ReadFields(engine::ValueOf(record));
        const auto mesh = node.As<std::shared_ptr<engine::Mesh>>();
        record.id = mesh->Name();
        record.blendWeights.resize(mesh->Vertices().size());
    });
}

void PersistentBlendDataObject::Describe(engine::Type<PersistentBlendDataObject>& type) {
    type.Field("persistentData", &PersistentBlendDataObject::persistentData);
}

PersistentBlendDataObject::~PersistentBlendDataObject() {
    // The members still exist while the destructor's body runs, so the records can be written
    // here. Nothing is written when no change is waiting.
    engine::Contain("the saved damage", [this] { SaveChanges(); });
}

void PersistentBlendDataObject::OnLoaded() {
    // This comes before the load, which looks through these records or clears them.
    std::erase(persistentData, nullptr);
    LoadPersistentState();
    // The event covers level managers that are set up later, and the direct call after it covers
    // one that is already there.
    LevelManager::InstanceInitialized.Add(this, &PersistentBlendDataObject::OnLevelManagerInitialized);
    OnLevelManagerInitialized();
}

void PersistentBlendDataObject::OnLevelManagerInitialized() {
    if (const auto level = LevelManager::Instance) {
        level->OnLevelFinishStatus.Add(this, &PersistentBlendDataObject::SaveChanges);
    }
}

// A record without an id never matches. The pointer belongs to the list of records, so it should
// not be kept across a load, which replaces the list.
PersistentBlendData* PersistentBlendDataObject::GetData(std::string_view id) const {
    const auto found = std::ranges::find_if(persistentData, [id](const auto& record) { return record->id == id; });
    return found == persistentData.end() ? nullptr : found->get();
}

// Changes a record that exists and never adds one. The weights are replaced as a whole, so the
// record also takes on their number.
void PersistentBlendDataObject::SetData(std::string_view id, std::span<const float> weights) {
    PersistentBlendData* record = GetData(id);
    if (!record) {
        engine::Log::Error("'{}' SetData for '{}' failed. Check persistent data object!", Name(), id);
        return;
    }
    record->blendWeights.assign(weights.begin(), weights.end());
    isDataChanged = true;
}

// The records keep their ids and their number of weights.
void PersistentBlendDataObject::Clear() {
    for (const auto& record : persistentData) std::ranges::fill(record->blendWeights, 0.0f);
}

void PersistentBlendDataObject::LoadPersistentState() {
    std::optional<Records> saved = ReadRecords(FileIdentifier());
    if (!saved) return Clear();

    // A known record whose number of weights differs from the content's is reset: if the content
    // has 320 and the file 300, it becomes 320 zeros. Records with an id that the content lacks
    // pass unchanged.
    for (const auto& record : *saved) {
        const PersistentBlendData* known = record->id ? GetData(*record->id) : nullptr;
        if (!known || known->blendWeights.size() == record->blendWeights.size()) continue;
        engine::Log::Warning("\"{}\" in \"{}\" has {} weights instead of {}", *record->id, FileIdentifier(),
                             record->blendWeights.size(), known->blendWeights.size());
        record->blendWeights.assign(known->blendWeights.size(), 0);
    }
    // This has to follow the loop, in which GetData still searches the content's records for the
    // right sizes.
    persistentData = std::move(*saved);
    isDataChanged = false;
}

// Writes whether or not anything has changed; SaveChanges is the call that looks at the flag
// first.
void PersistentBlendDataObject::SavePersistentState() {
    // After a failed write the records count as changed, so that the next occasion tries again.
    isDataChanged = !FileUtility::WriteTextFile(FileIdentifier(), Json::SerializeToString(persistentData), DataFolder);
    if (isDataChanged) engine::Log::Warning("The damage of the cars could not be saved in \"{}\"", FileIdentifier());
}

void PersistentBlendDataObject::SaveChanges() {
    if (isDataChanged) SavePersistentState();
}

void PersistentBlendState::Describe(engine::Type<PersistentBlendState>& type) {
    type.Field("persistentDataObject", &PersistentBlendState::persistentDataObject);
}

// The span looks into the record's own vector and is no copy, so a later SetData for the same id
// can leave it dangling.
std::span<const float> PersistentBlendState::GetBlendWeights(std::string_view id) const {
    const PersistentBlendData* record = persistentDataObject ? persistentDataObject->GetData(id) : nullptr;
    return record ? record->blendWeights : std::span<const float>();
}

void PersistentBlendState::SetBlendWeights(std::string_view id, std::span<const float> weights) const {
    if (persistentDataObject) persistentDataObject->SetData(id, weights);
}

void PersistentBlendState::Save() const {
    if (persistentDataObject) persistentDataObject->SavePersistentState();
}

}  // namespace MeshBlend

namespace QNVehiclePhysics {

void PersistentHealth::Describe(engine::Type<PersistentHealth>& type) {
    type.Field("identifier", &PersistentHealth::identifier);
}

void PersistentHealth::OnCreate() {
    const auto parts = Get<Parts>();
    if (!Get<Vehicle>() || !parts) return;
    for (AttributeVehicleBase& attribute : parts->AttributesList()) {
        attribute.CurrValueChanged.Add(this, &PersistentHealth::OnHealthChanged);
        const std::string key = fmt::format("{}_{}_health", identifier, attribute.AttributeName());
        // An identifier "a" and an attribute "b" give the key "a_b_health". The map holds one
        // property per attribute type, so of two attributes with the same type the later one's
        // property stays.
        attributeHealth[attribute.GetAttributeType()] = Core::Data()->GetProperty<float>(key, attribute.GetCurrValue());
    }
}

// Looking up an unknown type adds a null entry to the map, and the check then skips it.
void PersistentHealth::OnHealthChanged(AttributeTypeVehicle type, float /*previous*/, float current,
                                       float /*maximum*/) {
    // Like the condition itself, it goes to disk with the next save.
    if (const auto& property = attributeHealth[type]) property->MutableValue() = current;
}

}  // namespace QNVehiclePhysics
