#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_node.h"
#include "store/store.h"

namespace MurelStore {

struct Currency : Halvenir::Store::ICurrency {
    static void Describe(engine::Type<Currency>& type);

    const std::string& CurrencyID() const override { return currencyID; }
    const std::string& CurrencyNameLocaleKey() const override { return nameLocalizedStringKey; }
    const std::string& CurrencyPriceFormatLocaleKey() const override { return priceFormatLocalizedStringKey; }
    bool IsConsumable() const override { return isConsumable; }

    /// Goes into the stored keys, so it must never change.
    std::string currencyID;
    std::string nameLocalizedStringKey;
    /// Used as the format itself, with the cost as {0}.
    std::string priceFormatLocalizedStringKey;
    bool isConsumable = false;
    /// The balance for as long as it has never been set.
    int initialAmount = 0;
};

/// One line of a pack's contents.
struct DependentItem {
    static void Describe(engine::Type<DependentItem>& type);

    std::string itemID;
    int itemCount = 1;
};

struct ItemCurrencyCost {
    static void Describe(engine::Type<ItemCurrencyCost>& type);

    int cost = 0;
    std::string currencyID;
};

struct BindingParameter {
    static void Describe(engine::Type<BindingParameter>& type);

    std::string name;
    std::string value;
};

struct StoreItem : Halvenir::Store::IStoreItem {
    static void Describe(engine::Type<StoreItem>& type);

    const std::string& ItemID() const override { return itemID; }
    const std::string& ItemNameLocaleKey() const override { return nameLocalizedStringKey; }
    const std::string& ItemDescriptionLocaleKey() const override { return descriptionLocalizedStringKey; }
    bool IsConsumable() const override { return isConsumable; }
    bool AutoconsumeOnPurchase() const override { return autoconsumeOnPurchase; }
    std::vector<std::string> DependentItemIDs() const override;
    int GetDependentItemCount(const std::string& itemId) const override;
    int GetCurrencyCost(const std::string& currencyId) const override;

    /// These give the first match, or null.
    const DependentItem* FindDependentItem(const std::string& itemId) const;
    const ItemCurrencyCost* FindCost(const std::string& currencyId) const;
    const BindingParameter* FindParameter(const std::string& name) const;

    std::string itemID;
    std::string nameLocalizedStringKey;
    std::string descriptionLocalizedStringKey;
    bool isConsumable = false;
    /// The count of a consumable item for as long as it has never been changed.
    std::uint32_t initialAmount = 0;
    /// Whether units are used up the moment that they are granted.
    bool autoconsumeOnPurchase = false;
    std::vector<DependentItem> dependentItems;
    std::vector<ItemCurrencyCost> itemsCurrencyCosts;
    /// The type name of the item's binding, if it has one.
    std::string bindingClassName;
    std::vector<BindingParameter> bindingParameters;
};

namespace Config {

/// A list that the configuration may leave out.
template <class T>
using Entries = std::optional<std::vector<std::shared_ptr<T>>>;

/// The node "storeConfig": the catalogue.
class StoreConfig : public Halvenir::Config::ConfigNode {
public:
    static constexpr std::string_view ConfigKey = "storeConfig";

    static void Describe(engine::Type<StoreConfig>& type);

    std::string Key() const override { return std::string(ConfigKey); }

    std::string defaultCurrency;
    /// Whether the store asks for a save after every change.
    bool enableAggresiveSaving = true;
    Entries<Currency> currencies;
    Entries<StoreItem> storeItems;
};

/// Appends entries to those lists that the catalogue has.
class StoreConfigExtension : public Halvenir::Config::ConfigNodeExtension {
public:
    static void Describe(engine::Type<StoreConfigExtension>& type);

    const engine::TypeInfo& ExtendedType() const override;
    void MergeTo(Halvenir::Config::ConfigNode& node) const override;

    Entries<Currency> currencies;
    Entries<StoreItem> storeItems;
};

}  // namespace Config
}  // namespace MurelStore
