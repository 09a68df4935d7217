#include "data/types.h"

#include "data/data_commands.h"
#include "data/data_service.h"
#include "data/providers/keystash_data_provider.h"
#include "data/saving/save_request_batcher.h"

namespace Halvenir::Data {

namespace {

/// The description of a class that has nothing to describe but its bases.
template <class... Bases>
constexpr auto DerivedFrom = [](auto& type) -> void { (type.template Base<Bases>(), ...); };

void AddConfiguration(engine::TypeModule& types) {
    using namespace Configuration;
    using enum SavingMode;
    using enum SerializationFormat;

    types.AddEnum<SavingMode>("Halvenir.Data.SavingMode",
                              {{"Minimal", Minimal}, {"Aggresive", Aggresive}, {"ManualOnly", ManualOnly}});
    types.AddEnum<SerializationFormat>("Halvenir.Data.SerializationFormat", {{"Binary", Binary}, {"Json", Json}});
    types.Add<DataContainerDefinition>("Halvenir.Data.Configuration.DataContainerDefinition");
    types.Add<PropertyDefinition>("Halvenir.Data.Configuration.PropertyDefinition");
    types.Add<GeneratedPropertiesDefinition>("Halvenir.Data.Configuration.GeneratedPropertiesDefinition");
    types.Add<DataContainerConfiguration>("Halvenir.Data.Configuration.DataContainerConfiguration");
    types.Add<GeneratedDataContainerConfiguration>("Halvenir.Data.Configuration.GeneratedDataContainerConfiguration");
    types.Add<ProfileDefinition>("Halvenir.Data.Configuration.ProfileDefinition");
    types.Add<FormerTypeNameDefinition>("Halvenir.Data.Configuration.FormerTypeNameDefinition");
    types.Add<DataConfigNode>("Halvenir.Data.Configuration.DataConfigNode");
}

void AddStorage(engine::TypeModule& types) {
    types.Add<PropertyData>("Halvenir.Data.PropertyData");
    types.AddContainer<PropertyDataMap>();
    types.Add<ISmartPropertyConverter>("Halvenir.Data.ISmartPropertyConverter");
    SmartProperty<std::vector<int>>::Register();
    SmartProperty<std::vector<std::string>>::Register();

    types.Add<IDataProvider>("Halvenir.Data.IDataProvider");
    types.Add<KeystashDataProvider>(KeystashDataProvider::TypeName, DerivedFrom<IDataProvider>);
    types.Add<IDictionaryProviderFormatter>("Halvenir.Data.IDictionaryProviderFormatter");
    types.Add<IDictionaryContainerFormatter>("Halvenir.Data.IDictionaryContainerFormatter");
    types.Add<IStringContainerFormatter>("Halvenir.Data.IStringContainerFormatter");
    types.Add<DictionaryContainerFormatter>(DictionaryContainerFormatter::TypeName,
                                            DerivedFrom<IDictionaryProviderFormatter, IDictionaryContainerFormatter>);
    types.Add<StringContainerToDictionaryProviderFormatter>(
        StringContainerToDictionaryProviderFormatter::TypeName,
        DerivedFrom<IDictionaryProviderFormatter, IStringContainerFormatter>);

    types.Add<SaveRequestBatcher>("Halvenir.Data.SaveRequestBatcher");
    types.Add<TaskSaveRequestBatcher>("TaskSaveRequestBatcher", DerivedFrom<SaveRequestBatcher>);
    types.Add<RoutineSaveRequestBatcher>("RoutineSaveRequestBatcher", DerivedFrom<SaveRequestBatcher>);
}

}  // namespace

void RegisterDataTypes() {
    engine::TypeModule types("Data");
    AddConfiguration(types);
    AddStorage(types);
    types.Add<IDataService>("Halvenir.Data.IDataService");
    types.Add<DataService>("Halvenir.Data.DataService");
    types.Add<SetPropertyParam<std::string>, std::string>("Halvenir.Data.SetPropertyParam");
    types.Add<SetPropertyParam<bool>, bool>("Halvenir.Data.SetPropertyParam");
    types.Add<DataCommands>("Halvenir.Data.DataCommands");
}

}  // namespace Halvenir::Data
