/*
 * Describes the catalogue's data to reflection, answers lookups within an item, and merges
 * extensions into the main catalogue. The lookups share FindBy, which returns a pointer into the
 * item's own list, and the public getters turn a missing entry into 0. MergeTo adds an extension's
 * currencies and items to the ends of the StoreConfig lists.
 */
#include "store/store_config.h"

#include <algorithm>

namespace MurelStore {

namespace {

// Linear search that compares the given member of each element. The first match wins when there
// are duplicates, and no match gives null. The pointer refers into the vector, so it must not
// outlive the vector or a change to it.
template <class T>
const T* FindBy(const std::vector<T>& list, std::string T::*field, const std::string& value) {
    const auto found = std::ranges::find(list, value, field);
    return found == list.end() ? nullptr : &*found;
}

// Does nothing unless both lists are present. The entries are copied, so the extension keeps its
// own, and duplicates are not checked: 3 entries and 2 additions make 5, with the additions last.
template <class T>
void Append(Config::Entries<T>& list, const Config::Entries<T>& additions) {
    if (list && additions) list->insert(list->end(), additions->begin(), additions->end());
}

}  // namespace

// The strings are the field names known to reflection, separate from the C++ members. Each
// FormerName ties a further name to the same member, so removing one cuts the link for data that
// still uses it.
void Currency::Describe(engine::Type<Currency>& type) {
    type.Field("currencyID", &Currency::currencyID);
    type.Field("nameLocalizedStringKey", &Currency::nameLocalizedStringKey)
        .FormerName("currencyNameLocale")
        .FormerName("currencyNameLocaleKey");
    type.Field("priceFormatLocalizedStringKey", &Currency::priceFormatLocalizedStringKey)
        .FormerName("currencyPriceFormatLocale")
        .FormerName("currencyPriceFormatLocaleKey");
    type.Field("isConsumable", &Currency::isConsumable);
    type.Field("initialAmount", &Currency::initialAmount).FormerName("initialAmmount");
}

void DependentItem::Describe(engine::Type<DependentItem>& type) {
    type.Field("itemID", &DependentItem::itemID);
    type.Field("itemCount", &DependentItem::itemCount);
}

void ItemCurrencyCost::Describe(engine::Type<ItemCurrencyCost>& type) {
    type.Field("cost", &ItemCurrencyCost::cost);
    type.Field("currencyID", &ItemCurrencyCost::currencyID);
}

void BindingParameter::Describe(engine::Type<BindingParameter>& type) {
    type.Field("name", &BindingParameter::name);
    type.Field("value", &BindingParameter::value);
}

void StoreItem::Describe(engine::Type<StoreItem>& type) {
    type.Field("itemID", &StoreItem::itemID);
    type.Field("nameLocalizedStringKey", &StoreItem::nameLocalizedStringKey)
        .FormerName("itemNameLocaleKey")
        .FormerName("itemLocale");
    type.Field("descriptionLocalizedStringKey", &StoreItem::descriptionLocalizedStringKey)
        .FormerName("itemDescriptionLocaleKey");
    type.Field("isConsumable", &StoreItem::isConsumable);
    type.Field("initialAmount", &StoreItem::initialAmount);
    type.Field("autoconsumeOnPurchase", &StoreItem::autoconsumeOnPurchase);
    type.Field("dependentItems", &StoreItem::dependentItems);
    type.Field("itemsCurrencyCosts", &StoreItem::itemsCurrencyCosts);
    type.Field("bindingClassName", &StoreItem::bindingClassName);
    type.Field("bindingParameters", &StoreItem::bindingParameters);
}

// Keeps the order of the list and any repeated identifiers; the counts are left out.
std::vector<std::string> StoreItem::DependentItemIDs() const {
    std::vector<std::string> ids;
    ids.reserve(dependentItems.size());
    for (const DependentItem& dependent : dependentItems) ids.push_back(dependent.itemID);
    return ids;
}

// An item that is not in the pack and one listed with a count of 0 both give 0. FindDependentItem
// tells them apart, as it returns null for the first.
int StoreItem::GetDependentItemCount(const std::string& itemId) const {
    const DependentItem* dependent = FindDependentItem(itemId);
    return dependent ? dependent->itemCount : 0;
}

// With a single price of 100 in "gold", asking for "gold" gives 100 and for "gems" 0. A listed
// price of 0 looks the same as no price, so use FindCost where that matters.
int StoreItem::GetCurrencyCost(const std::string& currencyId) const {
    const ItemCurrencyCost* price = FindCost(currencyId);
    return price ? price->cost : 0;
}

const DependentItem* StoreItem::FindDependentItem(const std::string& itemId) const {
    return FindBy(dependentItems, &DependentItem::itemID, itemId);
}

const ItemCurrencyCost* StoreItem::FindCost(const std::string& currencyId) const {
    return FindBy(itemsCurrencyCosts, &ItemCurrencyCost::currencyID, currencyId);
}

const BindingParameter* StoreItem::FindParameter(const std::string& name) const {
    return FindBy(bindingParameters, &BindingParameter::name, name);
}

namespace Config {

// enableAggresiveSaving is spelled this way in the registered name too, so correcting the string
// would change the name that data is matched by.
void StoreConfig::Describe(engine::Type<StoreConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("defaultCurrency", &StoreConfig::defaultCurrency);
    type.Field("enableAggresiveSaving", &StoreConfig::enableAggresiveSaving);
    type.Field("currencies", &StoreConfig::currencies);
    type.Field("storeItems", &StoreConfig::storeItems);
}

void StoreConfigExtension::Describe(engine::Type<StoreConfigExtension>& type) {
    type.Base<ConfigNodeExtension>();
    type.Field("currencies", &StoreConfigExtension::currencies);
    type.Field("storeItems", &StoreConfigExtension::storeItems);
}

// Names the same type that MergeTo casts to; the two have to change together.
const engine::TypeInfo& StoreConfigExtension::ExtendedType() const {
    return engine::TypeOf<StoreConfig>();
}

// The pointer form of dynamic_cast gives null for another kind of node, which is then left
// untouched instead of raising an exception. The default currency and the saving flag stay those
// of the main catalogue. Merging the same extension twice would append its entries twice.
void StoreConfigExtension::MergeTo(Halvenir::Config::ConfigNode& node) const {
    if (auto* catalogue = dynamic_cast<StoreConfig*>(&node)) {
        Append(catalogue->currencies, currencies);
        Append(catalogue->storeItems, storeItems);
    }
}

}  // namespace Config
}  // namespace MurelStore
