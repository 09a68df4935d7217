/*
 * Loads the store's saved properties and brings older layouts up to the present one on the way.
 * `Load` takes the item records first, then a count and a flag for each catalogue currency, and
 * last has the older balances removed once a save has succeeded. Item records are handed out as
 * shared pointers to the very objects in the map, so a caller's change to a record is a change to
 * the saved map's contents, though the property is not set anew.
 */
#include "store/store_data.h"

#include <limits>

#include "core/core.h"
#include "data/data.h"
#include "engine/math/scalar.h"
#include "store/store_config_data.h"

namespace MurelStore {

using Halvenir::SmartProperty;

namespace {

// These names are part of the saved data, so changing one would leave the values under the old
// name unread. For the currency "gold" the balance is under goldLongCount, its flag under
// gold_WasUsed, and a balance of the older layout under goldCount.
const std::string ItemsKey = "murelStoreData";
const std::string CountChangeUpdatedKey = "murelStoreItemCountChangeUpdated";
const std::string LegacyCountPostfix = "Count";
const std::string CountPostfix = "LongCount";
const std::string UsedPostfix = "_WasUsed";

/// What is added to a 32-bit balance that had wrapped round. It is one short of 2^32, as it has always been.
constexpr std::int64_t LegacyWrap = std::numeric_limits<std::uint32_t>::max();

/// Where the key holds another type, which is logged, the store goes on with a property that is not saved.
template <class T>
std::shared_ptr<SmartProperty<T>> GetProperty(const std::string& key, T defaultValue, const std::string& containerKey) {
    const auto property = Core::Data()->GetProperty<T>(key, defaultValue, containerKey);
    return property ? property : std::make_shared<SmartProperty<T>>(defaultValue);
}

// The flag is fetched before the count, because its default depends on whether a count was already
// saved. An older balance, if there is one, takes the place of the initial amount, and its key is
// noted for removal.
CurrencyData LoadCurrency(const Currency& currency, const std::string& containerKey,
                          std::vector<std::string>& legacyKeys) {
    const auto data = Core::Data();
    const std::string countKey = currency.currencyID + CountPostfix;
    const std::string legacyKey = currency.currencyID + LegacyCountPostfix;

    // A balance that was saved before there were flags counts as used.
    const auto used = GetProperty(currency.currencyID + UsedPostfix, data->ContainsPropertyKey(countKey), containerKey);
    std::int64_t initialValue = RemoteValues::InitialAmount(currency);
    const bool hasLegacyBalance = data->ContainsPropertyKey(legacyKey);
    if (hasLegacyBalance) {
        initialValue = GetProperty(legacyKey, 0, containerKey)->Value();
        // A saved -5 becomes -5 + 4294967295 = 4294967290.
        if (initialValue < 0) initialValue += LegacyWrap;
        legacyKeys.push_back(legacyKey);
    }

    const auto count = GetProperty(countKey, initialValue, containerKey);
    // An unused balance is overwritten even when a count was saved, which is how it follows the
    // initial amount. A used one keeps its saved count, also when an older balance is still lying
    // beside it.
    if (!used->Value()) count->SetValue(initialValue);
    // Set after the test above, so that the older balance is written first and the next load then
    // leaves it alone.
    if (hasLegacyBalance) used->SetValue(true);
    return {count, used};
}

}  // namespace

void ItemData::Describe(engine::Type<ItemData>& type) {
    type.FormerName("MurelStore.ItemData, Assembly-Gamecode");
    type.Field("itemState", &ItemData::itemState);
    type.Field("itemCount", &ItemData::itemCount);
    type.Field("countChanged", &ItemData::countChanged);
}

void StoreData::Load(const std::string& containerKey, const std::vector<CurrencyPointer>& catalogueCurrencies,
                     const std::vector<ItemPointer>& catalogueItems) {
    // This must come before the step below, since `FindItemData` reads the map.
    itemsDatas = GetProperty(ItemsKey, std::make_shared<ItemDataMap>(), containerKey);

    // Records from before there was such a flag keep their counts.
    const auto isCountChangeUpdated = GetProperty(CountChangeUpdatedKey, false, containerKey);
    if (!isCountChangeUpdated->Value()) {
        for (const ItemPointer& item : catalogueItems) {
            // Only consumable items need this, because `GetOrCreateItemData` does not reset the
            // count of others.
            if (const auto record = item->isConsumable ? FindItemData(item->itemID) : nullptr) {
                record->countChanged = true;
            }
        }
        isCountChangeUpdated->SetValue(true);
    }

    currencies.clear();
    std::vector<std::string> legacyKeys;
    for (const CurrencyPointer& currency : catalogueCurrencies) {
        // Where an id occurs twice the first entry counts, as it does in
        // `StoreConfigData::GetCurrency`.
        if (currencies.contains(currency->currencyID)) continue;
        currencies[currency->currencyID] = LoadCurrency(*currency, containerKey, legacyKeys);
    }
    if (legacyKeys.empty()) return;
    // The old balances go only once the new ones are safe.
    Core::Data()->SaveImmediately(containerKey, [legacyKeys](const std::string&, bool isSaved) {
        // The list of keys is captured by value, as the callback may run after `Load` has
        // returned. If the save fails the old keys stay, and the next load finds them again.
        if (isSaved) Core::Data()->DeleteProperties(legacyKeys);
    });
}

const CurrencyData* StoreData::FindCurrency(const std::string& currencyId) const {
    const auto found = currencies.find(currencyId);
    return found == currencies.end() || currencyId.empty() ? nullptr : &found->second;
}

std::shared_ptr<ItemData> StoreData::FindItemData(const std::string& itemId) const {
    const auto* record = itemsDatas->Value() ? itemsDatas->Value()->Find(itemId) : nullptr;
    return record ? *record : nullptr;
}

std::shared_ptr<ItemData> StoreData::GetOrCreateItemData(const StoreItem& item) {
    if (!itemsDatas->Value()) itemsDatas->Update(std::make_shared<ItemDataMap>());
    // Indexing adds an empty entry for an unknown item, which the next line fills.
    std::shared_ptr<ItemData>& record = (*itemsDatas->Value())[item.itemID];
    if (!record) record = std::make_shared<ItemData>();
    // An untouched count of 3 becomes 5 once the initial amount is 5; with `countChanged` set it
    // stays at 3.
    if (item.isConsumable && !record->countChanged) record->itemCount = engine::ToInt(item.initialAmount);
    return record;
}

// The ids are copied, so the caller can add records while it goes through them.
std::vector<std::string> StoreData::OwnedItemIDs(const std::shared_ptr<ItemDataMap>& records) {
    std::vector<std::string> ids;
    if (!records) return ids;
    for (const auto& [id, record] : *records) {
        if (record && record->IsOwned()) ids.push_back(id);
    }
    return ids;
}

}  // namespace MurelStore
