/*
 * Registers the store's config, data, binding, service and command types under fixed names. The
 * names are strings of their own, so renaming a C++ class does not change them.
 */
#include "store/types.h"

#include "store/store_commands.h"
#include "store/store_service.h"

namespace Halvenir::Store {

void RegisterStoreTypes() {
    using namespace MurelStore;
    using enum ItemState;
    engine::TypeModule types("Store");

    types.Add<Currency>("MurelStore.Currency");
    types.Add<DependentItem>("MurelStore.DependentItem");
    types.Add<ItemCurrencyCost>("MurelStore.ItemCurrencyCost");
    types.Add<BindingParameter>("MurelStore.BindingParameter");
    types.Add<StoreItem>("MurelStore.StoreItem");
    types.Add<MurelStore::Config::StoreConfig>("MurelStore.Config.StoreConfig");
    types.Add<MurelStore::Config::StoreConfigExtension>("MurelStore.Config.StoreConfigExtension");

    // Each value is paired with its name by hand, so a value added to ItemState needs an entry
    // here as well.
    types.AddEnum<ItemState>("MurelStore.ItemState",
                             {{"None", None}, {"Purchased", Purchased}, {"Unlocked", Unlocked}});
    types.Add<ItemData>("MurelStore.ItemData");
    StoreData::ItemsProperty::Register();

    types.Add<IStoreItemBinding>("MurelStore.IStoreItemBinding");
    // CreateBindings makes bindings from the class name in an item's config, so this name is one
    // that configs may hold.
    types.Add<Bindings::CurrencyPackItemBinding>("MurelStore.Bindings.CurrencyPackItemBinding");
    types.Add<IStoreService>("Halvenir.Store.IStoreService");
    // IStoreService::Describe gives the same string next to its config key, so the two must be
    // changed together.
    types.Add<StoreService>("MurelStore.StoreService");

    types.Add<BuyItemParam>("Halvenir.Store.BuyItemParam");
    types.Add<BuyItemForCurrencyParam>("Halvenir.Store.BuyItemForCurrencyParam");
    types.Add<AddCurrencyParam>("Halvenir.Store.AddCurrencyParam");
    types.Add<StoreCommands>("Halvenir.Store.StoreCommands");
}

}  // namespace Halvenir::Store
