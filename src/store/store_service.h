/*
 * Joins the store's configuration, its saved data and its item bindings behind one service
 * interface. Catalogue queries read configData, while balances and item records are held by
 * storeData, whose change handlers raise the store's events. Whoever changes several things at
 * once wraps them in InTransaction, which uses transactionPending to merge the save requests. The
 * granting functions pass one Grant along, so that a walk through nested packs knows where it has
 * been.
 */
#pragma once

#include "core/host/semaphore.h"
#include "engine/runtime/log.h"
#include "store/item_bindings.h"
#include "store/store.h"
#include "store/store_config_data.h"
#include "store/store_data.h"

namespace MurelStore {

/// The store. Its life and its catalogue are in "store_service.cpp", its balances and prices in
/// "store_currencies.cpp", and the granting and consuming of items in "store_items.cpp".
class StoreService : public Halvenir::AsyncCoreService, public Halvenir::Store::IStoreService {
public:
    using ICurrency = Halvenir::Store::ICurrency;
    using IStoreItem = Halvenir::Store::IStoreItem;
    using PriceFormat = Halvenir::Store::PriceFormat;
    using StoreState = Halvenir::Store::StoreState;

    static void Describe(engine::Type<StoreService>& type);

    // Idle says only that the items' initialization has run, not that the cloud container is
    // ready; SaveStoreData asks IsDataReady for that.
    StoreState State() const override { return state; }
    // The callback may be empty. It is called before this function returns, so it must not count
    // on work that the caller does afterwards.
    void InitializeItems(std::function<void(bool hasSucceeded)> callback) override;

    std::shared_ptr<const ICurrency> DefaultCurrency() const override;
    std::shared_ptr<const ICurrency> GetCurrency(const std::string& currencyId) const override;
    std::vector<std::string> GetAllCurrencyIDs() const override;
    bool IsCurrencyConsumable(const std::string& currencyId) const override;
    std::shared_ptr<const IStoreItem> GetStoreItem(const std::string& itemId) const override;
    std::vector<std::shared_ptr<const IStoreItem>> GetAllItems() const override;
    std::vector<std::string> GetAllItemIDs() const override;
    // OnItemsReplaced relies on this to keep quiet about saved items that the catalogue does not
    // contain.
    bool IsItemDefined(const std::string& itemId) const override { return configData.FindItem(itemId) != nullptr; }
    bool IsItemConsumable(const std::string& itemId) const override;
    bool IsItemUnlockDependent(const std::string& itemId, const std::string& dependencyId) const override;
    std::optional<Parameters> GetItemParameters(const std::string& itemId) const override;

    std::int64_t GetCurrencyCount(const std::string& currencyId) const override;
    void SetCurrencyCount(const std::string& currencyId, std::int64_t count) override;
    void AddCurrency(const std::string& currencyId, std::int64_t amount) override;
    bool TryReduceCurrency(const std::string& currencyId, std::int64_t amount) override;
    std::int64_t GetItemCurrencyCost(const std::string& itemId, const std::string& currencyId) const override;
    std::string GetItemFormattedPrice(const std::string& itemId, const std::string& currencyId,
                                      PriceFormat format) const override;
    bool CanPurchaseForCurrency(const std::string& itemId) const override;
    bool CanPurchaseForCurrency(const std::string& itemId, const std::string& currencyId) const override;
    bool CanPurchaseForCurrency(const std::string& itemId, const std::string& currencyId,
                                std::int64_t itemCount) const override;
    std::optional<std::string> GetMinimumSufficientPackToBuyItem(const std::string& itemId,
                                                                 const std::string& currencyId,
                                                                 std::int64_t itemCount) const override;

    bool IsItemPurchased(const std::string& itemId) const override;
    // Unlike the queries around it this one is not const, so it cannot be called through a const
    // store.
    int GetItemCount(const std::string& itemId) override;
    bool TryItemPurchaseForCurrency(const std::string& itemId, const std::string& currencyId, int itemCount) override;
    void UnlockStoreItem(const std::string& itemId) override;
    void AddConsumableItems(const std::string& itemId, int count) override;
    bool ConsumeItem(const std::string& itemId, int amount) override;

private:
    /// One walk through an item and the packs inside it.
    struct Grant {
        CurrencyPurchaseArgs args = {};
        /// The packs that the walk is in the middle of; to meet one of them again would never end.
        std::vector<std::string> openPacks = {};
    };

    // Private here, so that the two lifecycle steps are reached through the base class and not by
    // users of the store.
    void OnInitialize(std::function<void(bool hasSucceeded)> callback) override;
    void OnDeinitialize(std::function<void()> callback) override;
    // Needs configData loaded and dataContainerKey set. It may run again, because it removes its
    // handlers from the items and balances before it adds them.
    void LoadStoreData();
    void OnContainerInitialized(const std::string& containerKey);
    void OnItemsReplaced(const std::shared_ptr<ItemDataMap>& records, const std::shared_ptr<ItemDataMap>& previous);
    void OnConfigUpdated();
    // Takes the callback by reference, which is enough because it is called before the function
    // returns and is not stored.
    void RunItemInitialization(const std::function<void(bool)>& callback);
    void CreateBindings();

    // False as long as the container under dataContainerKey is not initialized; until then
    // SaveStoreData does nothing.
    bool IsDataReady() const;
    void SaveStoreData();
    /// Holds the store's save requests back until the outermost transaction has ended, however it ends.
    void InTransaction(const std::function<void()>& action);

    // The arguments are bound as const references and not forwarded, so no handler can move a
    // value away from the next one. All events share the one label that engine::Contain is given.
    template <class Event, class... Args>
    static void RaiseSafely(Event& event, const Args&... arguments) {
        engine::Contain("A handler of a store event", [&] { event.Raise(arguments...); });
    }

    bool TrySetCurrencyCount(const std::string& currencyId, std::int64_t count);
    void UnlockByThreshold(const std::string& currencyId, std::int64_t count);
    /// Nothing when the item has no price in that currency, or when the product is out of range.
    std::optional<std::int64_t> TotalCost(const std::string& itemId, const std::string& currencyId,
                                          std::int64_t itemCount) const;
    /// These two answer whether they changed anything.
    bool ReapplyInitialBalances();
    bool ReapplyInitialCounts();

    /// Null, after logging why, when the purchase is not possible.
    ItemPointer CheckPurchase(const std::string& itemId, const std::string& currencyId, int itemCount) const;
    void RestoreOwnedPacks();
    void MarkPurchased(const StoreItem& item, const Grant& grant);
    // The three functions from here on take the Grant by mutable reference, since they share its
    // list of open packs. MarkPurchased and AddUnits can only read it.
    void Unlock(const StoreItem& item, Grant& grant);
    void GrantPackContents(const StoreItem& pack, Grant& grant, int times = 1);
    void GrantPackEntry(const StoreItem& pack, const DependentItem& entry, Grant& grant);
    void AddUnits(const StoreItem& item, int count, const Grant& grant);
    void TellBinding(const StoreItem& item, const CurrencyPurchaseArgs& args);

    StoreConfigData configData;
    StoreData storeData;
    // Set once in OnInitialize from the data service. An empty key makes initialization fail
    // before any handler is attached.
    std::string dataContainerKey;
    StoreState state = StoreState::NotInitialized;
    // Raised for the length of each transaction. Every Raise needs its Release, or SaveStoreData
    // would refuse from then on.
    Halvenir::Semaphore transactionPending;
    // Keyed by item id. Items without a binding class, or whose class could not be created, have
    // no entry, so a lookup must be ready to find none.
    engine::OrderedMap<std::string, std::shared_ptr<IStoreItemBinding>> itemBindings;
    // Set after one pass through the items, even if some bindings failed; those are not tried
    // again.
    bool areBindingsCreated = false;
    // Mutable because the const DefaultCurrency fills it on demand. A currency with an empty id
    // does not count as filled and is looked up again at the next call.
    mutable CurrencyPointer defaultCurrency;
};

}  // namespace MurelStore
