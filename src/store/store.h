#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/core_service.h"
#include "core/services/published.h"
#include "engine/reflection/containers.h"

namespace Halvenir::Store {

enum class StoreState { NotInitialized, Initializing, Idle };
enum class PriceFormat { Raw, Name, Symbol };

/// A currency of the catalogue.
class ICurrency {
public:
    virtual ~ICurrency() = default;

    virtual const std::string& CurrencyID() const = 0;
    virtual const std::string& CurrencyNameLocaleKey() const = 0;
    virtual const std::string& CurrencyPriceFormatLocaleKey() const = 0;
    /// A consumable currency is spent on items. Any other unlocks an item when its balance reaches the cost.
    virtual bool IsConsumable() const = 0;
};

/// An item of the catalogue.
class IStoreItem {
public:
    virtual ~IStoreItem() = default;

    virtual const std::string& ItemID() const = 0;
    virtual const std::string& ItemNameLocaleKey() const = 0;
    virtual const std::string& ItemDescriptionLocaleKey() const = 0;
    /// A consumable item is held as a count of units; any other is owned once.
    virtual bool IsConsumable() const = 0;
    virtual bool AutoconsumeOnPurchase() const = 0;
    /// What the item contains when it is a pack.
    virtual std::vector<std::string> DependentItemIDs() const = 0;
    virtual int GetDependentItemCount(const std::string& itemId) const = 0;
    /// The catalogue's cost without remote overrides; 0 when there is none.
    virtual int GetCurrencyCost(const std::string& currencyId) const = 0;
};

/// The player's currencies and items, published as `Core::Store()`. For the main thread only.
///
/// An overload without a currency uses the default one. A change is saved before its event is raised, and a handler
/// that throws is logged without disturbing the store.
class IStoreService : public virtual IAsyncCoreService {
public:
    using Parameters = engine::OrderedMap<std::string, std::string>;

    /// The balance of an unknown currency, and the cost of an item that has no price.
    static constexpr std::int64_t None = -1;

    static void Describe(engine::Type<IStoreService>& type);

    /// These pass the item's identifier, but for a failed unlock, which passes an empty one.
    engine::Event<const std::string&> ItemPurchaseSuccess;
    engine::Event<const std::string&> ItemPurchaseFail;
    engine::Event<const std::string&> ItemConsumed;
    engine::Event<const std::string&> ItemCountChanged;
    /// The currency's identifier and its new balance; the second adds the previous balance.
    engine::Event<const std::string&, std::int64_t> CurrencyCountChanged;
    engine::Event<const std::string&, std::int64_t, std::int64_t> CurrencyCountChangedFrom;
    /// A start raises this pair twice: before the saved data is known to be ready, and once it is.
    engine::Event<> StoreInitializationStarted;
    engine::Event<> StoreInitializationSuccess;

    virtual StoreState State() const = 0;
    virtual void InitializeItems(std::function<void(bool hasSucceeded)> callback = {}) = 0;

    /// Never null: without one in the catalogue it is a currency with an empty identifier.
    virtual std::shared_ptr<const ICurrency> DefaultCurrency() const = 0;
    virtual std::shared_ptr<const ICurrency> GetCurrency(const std::string& currencyId) const = 0;
    virtual std::vector<std::string> GetAllCurrencyIDs() const = 0;
    virtual bool IsCurrencyConsumable(const std::string& currencyId) const = 0;

    /// Balances may be negative. Sums stop at the ends of the range.
    virtual std::int64_t GetCurrencyCount(const std::string& currencyId) const = 0;
    virtual void SetCurrencyCount(const std::string& currencyId, std::int64_t count) = 0;
    virtual void AddCurrency(const std::string& currencyId, std::int64_t amount) = 0;
    /// Changes nothing when the balance is smaller than the amount.
    virtual bool TryReduceCurrency(const std::string& currencyId, std::int64_t amount) = 0;

    std::int64_t GetCurrencyCount() const { return GetCurrencyCount(DefaultId()); }
    void SetCurrencyCount(std::int64_t count) { SetCurrencyCount(DefaultId(), count); }
    void AddCurrency(std::int64_t amount) { AddCurrency(DefaultId(), amount); }
    bool TryReduceCurrency(std::int64_t amount) { return TryReduceCurrency(DefaultId(), amount); }

    virtual std::shared_ptr<const IStoreItem> GetStoreItem(const std::string& itemId) const = 0;
    virtual std::vector<std::shared_ptr<const IStoreItem>> GetAllItems() const = 0;
    virtual std::vector<std::string> GetAllItemIDs() const = 0;
    virtual bool IsItemDefined(const std::string& itemId) const = 0;
    virtual bool IsItemConsumable(const std::string& itemId) const = 0;
    /// Whether the first item is a pack that contains the second.
    virtual bool IsItemUnlockDependent(const std::string& itemId, const std::string& dependencyId) const = 0;
    /// The parameters of the item's binding, with their remote overrides; nothing when it has none.
    virtual std::optional<Parameters> GetItemParameters(const std::string& itemId) const = 0;

    virtual std::int64_t GetItemCurrencyCost(const std::string& itemId, const std::string& currencyId) const = 0;
    virtual std::string GetItemFormattedPrice(const std::string& itemId, const std::string& currencyId,
                                              PriceFormat format) const = 0;
    /// Whether the item has any price; a price in that currency; one that the balance covers so many times.
    virtual bool CanPurchaseForCurrency(const std::string& itemId) const = 0;
    virtual bool CanPurchaseForCurrency(const std::string& itemId, const std::string& currencyId) const = 0;
    virtual bool CanPurchaseForCurrency(const std::string& itemId, const std::string& currencyId,
                                        std::int64_t itemCount) const = 0;
    /// The smallest currency pack that would make the items affordable; nothing when they are, or when none would.
    virtual std::optional<std::string> GetMinimumSufficientPackToBuyItem(const std::string& itemId,
                                                                         const std::string& currencyId,
                                                                         std::int64_t itemCount) const = 0;

    std::int64_t GetItemCurrencyCost(const std::string& itemId) const {
        return GetItemCurrencyCost(itemId, DefaultId());
    }
    bool IsItemAffordable(const std::string& itemId, const std::string& currencyId) const {
        return CanPurchaseForCurrency(itemId, currencyId, 1);
    }
    bool IsItemAffordable(const std::string& itemId) const { return IsItemAffordable(itemId, DefaultId()); }

    /// Always false for a consumable item.
    virtual bool IsItemPurchased(const std::string& itemId) const = 0;
    virtual int GetItemCount(const std::string& itemId) = 0;
    /// Buying an item that is owned succeeds and costs nothing, though the balance must cover it.
    virtual bool TryItemPurchaseForCurrency(const std::string& itemId, const std::string& currencyId,
                                            int itemCount) = 0;
    virtual void UnlockStoreItem(const std::string& itemId) = 0;
    virtual void AddConsumableItems(const std::string& itemId, int count) = 0;
    virtual bool ConsumeItem(const std::string& itemId, int amount) = 0;

    bool TryItemPurchaseForCurrency(const std::string& itemId, int itemCount) {
        return TryItemPurchaseForCurrency(itemId, DefaultId(), itemCount);
    }

private:
    std::string DefaultId() const { return DefaultCurrency()->CurrencyID(); }
};

}  // namespace Halvenir::Store

namespace Core {

/// The store service, or null when the core has none.
inline std::shared_ptr<Halvenir::Store::IStoreService> Store() {
    return Published<Halvenir::Store::IStoreService>();
}

}  // namespace Core
