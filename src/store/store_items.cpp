/*
 * Sells, unlocks, adds, consumes and restores items, and raises the events that tell of it.
 * Records change inside `InTransaction`, and a pack's contents are handed out by
 * `GrantPackContents` and `GrantPackEntry`, which call each other down through nested packs. One
 * `Grant` goes along the whole walk, carrying the packs now open and the arguments for the
 * bindings. The public calls that buy, unlock, add or consume check that the data is ready; the
 * inner steps `Unlock`, `AddUnits` and `MarkPurchased` do not check it again.
 */
#include <algorithm>

#include "core/log.h"
#include "store/saturating.h"
#include "store/store_service.h"

namespace MurelStore {

using Halvenir::Log;

bool StoreService::IsItemPurchased(const std::string& itemId) const {
    const auto record = storeData.FindItemData(itemId);
    // An item that is consumable now does not count as purchased, even if its record says that it
    // is owned.
    return record && record->IsOwned() && !IsItemConsumable(itemId);
}

// Reading can write: it creates a missing record and refreshes an untouched count, which is why
// this method is not const.
int StoreService::GetItemCount(const std::string& itemId) {
    const ItemPointer item = configData.GetStoreItem(itemId);
    return item ? storeData.GetOrCreateItemData(*item)->itemCount : 0;
}

bool StoreService::TryItemPurchaseForCurrency(const std::string& itemId, const std::string& currencyId, int itemCount) {
    const ItemPointer item = CheckPurchase(itemId, currencyId, itemCount);
    // For an item already owned nothing is charged or granted, yet the call still reports success.
    if (item && !IsItemPurchased(itemId)) {
        InTransaction([&] {
            // `CheckPurchase` gives an item only if a total could be worked out, so one is
            // expected here. The currency is taken before anything is granted, so a pack that
            // contains the same currency adds to the reduced balance.
            const std::int64_t total = TotalCost(itemId, currencyId, itemCount).value();
            SetCurrencyCount(currencyId, SaturatingSubtract(GetCurrencyCount(currencyId), total));
            Grant grant;
            GrantPackContents(*item, grant, itemCount);
            item->isConsumable ? AddUnits(*item, itemCount, grant) : MarkPurchased(*item, grant);
        });
    }
    RaiseSafely(item ? ItemPurchaseSuccess : ItemPurchaseFail, itemId);
    return item != nullptr;
}

// Changes nothing itself: it returns the item when the purchase can go ahead, and otherwise logs
// the reason and returns null.
ItemPointer StoreService::CheckPurchase(const std::string& itemId, const std::string& currencyId, int itemCount) const {
    if (!IsDataReady()) {
        Log::ErrorFormat("Cannot purchase item '{0}' for currency '{1}' until data container '{2}' is initialized.",
                         itemId, currencyId, dataContainerKey);
        return nullptr;
    }
    if (!IsCurrencyConsumable(currencyId)) {
        Log::ErrorFormat("Cannot purchase items with non consumable currency '{0}'", currencyId);
        return nullptr;
    }

    Log::InfoFormat("Try Item Purchase For Currency, '{0}' for '{1}'", itemId, currencyId);
    ItemPointer item = configData.GetStoreItem(itemId);
    if (!item) {
        Log::InfoFormat("Failed to find item with ID '{0}' in store configuration.", itemId);
    } else if (GetItemCurrencyCost(itemId, currencyId) < 0) {
        // Asked before the balance, so that the log tells a missing price from a balance that is
        // too low.
        Log::InfoFormat("Item '{0}' has no cost in currency '{1}'", itemId, currencyId);
    } else if (!CanPurchaseForCurrency(itemId, currencyId, itemCount)) {
        Log::InfoFormat("Cannot afford item '{0}' for currency '{1}'", itemId, currencyId);
    } else {
        return item;
    }
    return nullptr;
}

void StoreService::UnlockStoreItem(const std::string& itemId) {
    const ItemPointer item = configData.GetStoreItem(itemId);
    if (!item) {
        Log::ErrorFormat("Item with identifier '{0}' not found", itemId);
        Log::WarningFormat("The failure is ignored, because item '{0}' is not in the store configuration.", itemId);
        return;
    }
    if (item->isConsumable) {
        Log::Error("Cannot Unlock consumable items. Use AddConsumableItems instead");
    } else if (!IsDataReady()) {
        Log::ErrorFormat("Cannot unlock item '{0}' until data container '{1}' is initialized.", itemId,
                         dataContainerKey);
    } else {
        Grant grant;
        // `Unlock` raises the success event itself. The two refusals above go on to the shared
        // failure steps below, while an unknown item has already returned without them.
        return Unlock(*item, grant);
    }
    state = StoreState::Idle;
    RaiseSafely(ItemPurchaseFail, std::string());
}

void StoreService::AddConsumableItems(const std::string& itemId, int count) {
    const ItemPointer item = configData.FindItem(itemId);
    if (!item || !item->isConsumable) {
        return Log::Error("Cannot use AddConsumableItems on non consumable item. Try using UnlockStoreItem instead");
    }
    if (!IsDataReady()) {
        return Log::ErrorFormat("Cannot add consumable item '{0}' until data container '{1}' is initialized.", itemId,
                                dataContainerKey);
    }
    InTransaction([&] {
        Grant grant;
        GrantPackContents(*item, grant, count);
        AddUnits(*item, count, grant);
    });
    RaiseSafely(ItemPurchaseSuccess, itemId);
}

bool StoreService::ConsumeItem(const std::string& itemId, int amount) {
    if (!IsDataReady()) {
        Log::ErrorFormat("Cannot consume item '{0}' until data container '{1}' is initialized.", itemId,
                         dataContainerKey);
        return false;
    }
    const ItemPointer item = configData.FindItem(itemId);
    if (!item || !item->isConsumable) return false;
    const auto record = storeData.GetOrCreateItemData(*item);
    if (record->itemCount < amount) return false;

    InTransaction([&] {
        // With 5 units and an amount of 2 the record goes to 3 and the binding is told twice, once
        // for each unit.
        record->itemCount = SaturatingSubtract(record->itemCount, amount);
        record->countChanged = true;
        // Whether there is a binding is asked again for each unit, since the call before may have
        // changed the bindings.
        for (int unit = 0; unit < amount && itemBindings.Contains(itemId); ++unit) TellBinding(*item, {});
        RaiseSafely(ItemCountChanged, itemId);
    });
    RaiseSafely(ItemConsumed, itemId);
    return true;
}

void StoreService::RestoreOwnedPacks() {
    // One `Grant` serves all the packs, because each walk takes off the open packs that it put on.
    // Marked as restored, it lets missing permanent contents be unlocked without adding consumable
    // units a second time.
    Grant grant{.args = {.isRestored = true}};
    for (const std::string& id : storeData.OwnedItemIDs()) {
        // The record of an item that has left the catalogue is kept for its return.
        if (const ItemPointer item = configData.FindItem(id)) GrantPackContents(*item, grant);
    }
}

// Refreshes the untouched counts of items that have a record. Items without one are skipped, as
// they get the current initial amount when their record is created.
bool StoreService::ReapplyInitialCounts() {
    bool hasChanged = false;
    for (const ItemPointer& item : configData.GetAllItems()) {
        const auto record = storeData.FindItemData(item->itemID);
        if (!record) continue;
        // Taken beforehand, because the next call changes this same record in place.
        const int previousCount = record->itemCount;
        if (storeData.GetOrCreateItemData(*item)->itemCount == previousCount) continue;
        RaiseSafely(ItemCountChanged, item->itemID);
        hasChanged = true;
    }
    return hasChanged;
}

void StoreService::MarkPurchased(const StoreItem& item, const Grant& grant) {
    const auto record = storeData.GetOrCreateItemData(item);
    // A count that is already there is kept, for example from an untouched initial amount.
    if (record->itemCount == 0) record->itemCount = 1;
    record->countChanged = true;
    record->itemState = ItemState::Purchased;
    TellBinding(item, grant.args);
}

void StoreService::Unlock(const StoreItem& item, Grant& grant) {
    Log::InfoFormat("Unlock Store Item '{0}'", item.itemID);
    // An item already owned keeps its record and its contents are not granted again, but the
    // success event is still raised.
    if (const auto record = storeData.GetOrCreateItemData(item); !record->IsOwned()) {
        InTransaction([&] {
            *record = {.itemState = ItemState::Unlocked, .itemCount = 1, .countChanged = true};
            // The record is marked as owned first, so a check made while the contents go out
            // already finds the item owned.
            GrantPackContents(item, grant);
        });
        TellBinding(item, grant.args);
    }
    RaiseSafely(ItemPurchaseSuccess, item.itemID);
}

// Hands out the contents `times` times over; zero or less hands out nothing.
void StoreService::GrantPackContents(const StoreItem& pack, Grant& grant, int times) {
    // A copy, since a handler may patch the catalogue in the middle of the walk.
    const std::vector<DependentItem> entries = pack.dependentItems;
    if (entries.empty()) return;
    // The list holds the path from the outermost pack to this one, not every pack visited. One
    // item may therefore appear in two separate branches. If "starter" contains "bonus" and
    // "bonus" contains "starter", the inner "starter" is found on the path and skipped, which ends
    // the recursion.
    grant.openPacks.push_back(pack.itemID);
    for (int time = 0; time < times; ++time) {
        for (const DependentItem& entry : entries) GrantPackEntry(pack, entry, grant);
    }
    grant.openPacks.pop_back();
}

void StoreService::GrantPackEntry(const StoreItem& pack, const DependentItem& entry, Grant& grant) {
    const ItemPointer item = configData.FindItem(entry.itemID);
    if (!item) {
        Log::ErrorFormat("Item '{0}' has '{1}' set as dependent item, but '{1}' is not defined in store config",
                         pack.itemID, entry.itemID);
    } else if (std::ranges::find(grant.openPacks, entry.itemID) != grant.openPacks.end()) {
        Log::ErrorFormat("Item '{0}' has '{1}' set as dependent item, which makes a cycle. Check store config!",
                         pack.itemID, entry.itemID);
    } else if (item->isConsumable) {
        // Nested counts multiply: 3 of a consumable pack that holds 2 units of an item give 6
        // units.
        GrantPackContents(*item, grant, entry.itemCount);
        // A restore stops only after the nested contents have been walked, since they can include
        // permanent items that are still to be unlocked.
        if (grant.args.isRestored) return;
        AddUnits(*item, entry.itemCount, grant);
        RaiseSafely(ItemPurchaseSuccess, entry.itemID);
    } else if (IsItemPurchased(entry.itemID)) {
        // The item itself is left as it is, but its contents are walked, so entries that are not
        // yet owned are still reached.
        GrantPackContents(*item, grant);
    } else {
        Unlock(*item, grant);
    }
}

void StoreService::AddUnits(const StoreItem& item, int count, const Grant& grant) {
    Log::InfoFormat("Add Consumable Items Internal '{0}' {1}", item.itemID, count);
    if (item.autoconsumeOnPurchase) {
        // Units used up at once never enter the record; each one is passed to the binding instead.
        // Without a binding nothing is told and no event is raised.
        for (int unit = 0; unit < count && itemBindings.Contains(item.itemID); ++unit) {
            TellBinding(item, grant.args);
            RaiseSafely(ItemConsumed, item.itemID);
        }
    } else {
        // An untouched count is first brought up to the initial amount, so 3 units added to an
        // initial 5 give 8. Setting `countChanged` afterwards keeps that sum from being reset.
        const auto record = storeData.GetOrCreateItemData(item);
        record->itemCount = SaturatingAdd(record->itemCount, count);
        record->countChanged = true;
        RaiseSafely(ItemCountChanged, item.itemID);
    }
}

void StoreService::TellBinding(const StoreItem& item, const CurrencyPurchaseArgs& args) {
    // An item without a binding is passed over silently.
    if (const auto* binding = itemBindings.Find(item.itemID)) (*binding)->ItemPurchased(item, args);
}

}  // namespace MurelStore
