#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/properties/smart_property.h"
#include "store/store_config.h"

namespace MurelStore {

/// Stored as its number. `Unlocked` is for an item that was granted without payment.
enum class ItemState { None, Purchased, Unlocked };

/// The saved record of one item.
struct ItemData {
    static void Describe(engine::Type<ItemData>& type);

    bool IsOwned() const { return itemState > ItemState::None; }

    ItemState itemState = ItemState::None;
    /// The units of a consumable item; 1 for one that is owned.
    int itemCount = 0;
    /// Until this is set, the count of a consumable item follows its initial amount.
    bool countChanged = false;
};

using ItemDataMap = engine::OrderedMap<std::string, std::shared_ptr<ItemData>>;

/// The saved state of one currency.
struct CurrencyData {
    std::shared_ptr<Halvenir::SmartProperty<std::int64_t>> count;
    /// Until this is set, the balance follows the initial amount.
    std::shared_ptr<Halvenir::SmartProperty<bool>> used;
};

/// The store's properties in the saved data: their keys, their defaults and their migration from older layouts.
class StoreData {
public:
    using ItemsProperty = Halvenir::SmartProperty<std::shared_ptr<ItemDataMap>>;

    void Load(const std::string& containerKey, const std::vector<std::shared_ptr<const Currency>>& catalogueCurrencies,
              const std::vector<std::shared_ptr<const StoreItem>>& catalogueItems);

    const std::map<std::string, CurrencyData>& Currencies() const { return currencies; }
    /// Null for a currency that the catalogue did not have at the load.
    const CurrencyData* FindCurrency(const std::string& currencyId) const;

    /// Its events tell only of a whole new map, as when the container loads late.
    ItemsProperty& ItemsDatas() const { return *itemsDatas; }
    /// Null when the item has no record yet.
    std::shared_ptr<ItemData> FindItemData(const std::string& itemId) const;
    /// Also brings an unchanged count up to the item's initial amount.
    std::shared_ptr<ItemData> GetOrCreateItemData(const StoreItem& item);
    std::vector<std::string> OwnedItemIDs() const { return OwnedItemIDs(itemsDatas->Value()); }
    static std::vector<std::string> OwnedItemIDs(const std::shared_ptr<ItemDataMap>& records);

private:
    std::map<std::string, CurrencyData> currencies;
    std::shared_ptr<ItemsProperty> itemsDatas = std::make_shared<ItemsProperty>();
};

}  // namespace MurelStore
