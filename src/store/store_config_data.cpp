/*
 * Answers look-ups in the loaded catalogue node and lets remote parameters stand in for single
 * prices, starting balances and item parameters. `Load` fetches the node and passes its external
 * updates on through `ConfigUpdated`; the look-ups read that node afresh at each call and give
 * null or empty results while there is none. The remote functions build a key from the ids, put it
 * in upper case, and fall back to the configured value when no usable text comes back.
 */
#include "store/store_config_data.h"

#include <algorithm>

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "core/plugins/plugins_service.h"
#include "core/utility/remote_range.h"
#include "core/utility/text_utility.h"

namespace MurelStore {

namespace {

// Null entries are dropped, so callers can use each pointer without a test. The result is a copy
// of the list, so it can be walked while the catalogue's own list changes.
template <class T>
std::vector<std::shared_ptr<const T>> Present(const Config::Entries<T>& entries) {
    std::vector<std::shared_ptr<const T>> present;
    if (entries) present.assign(entries->begin(), entries->end());
    std::erase(present, nullptr);
    return present;
}

template <class T>
std::shared_ptr<const T> FindEntry(const Config::Entries<T>& entries, std::string T::*field, const std::string& id) {
    // An empty id matches nothing, not even an entry whose own id is empty.
    if (!entries || id.empty()) return nullptr;
    const auto found =
        std::ranges::find_if(*entries, [&](const auto& entry) { return entry && (*entry).*field == id; });
    return found == entries->end() ? nullptr : *found;
}

/// Remote values are kept under keys in upper case, whatever the case of the ids in them.
std::string RemoteKey(const std::string& key) {
    using namespace Halvenir::Utility;
    return TextUtility::ToCase(key, TextCaseFormat::UpperCase);
}

/// Empty when there is none.
std::string RemoteText(const std::string& remoteKey) {
    const auto plugins = Core::Plugins();
    const auto* config = plugins ? plugins->Config() : nullptr;
    return config ? config->GetParameter(remoteKey, {}) : "";
}

/// A price or an amount of currency. A negative price would pay the buyer, and one beyond a billion passes what a
/// balance is meant to hold.
constexpr Halvenir::Utility::RemoteRange AmountRange{0, 1e9};

// With a configured 50, no remote text gives 50, and so does a text for which `Read` returns
// nothing. The configured value itself is not checked against `AmountRange`.
std::int64_t RemoteNumber(const std::string& key, std::int64_t configuredValue) {
    const std::string remoteKey = RemoteKey(key);
    const std::string text = RemoteText(remoteKey);
    if (text.empty()) return configuredValue;
    return AmountRange.Read<std::int64_t>(remoteKey, text).value_or(configuredValue);
}

}  // namespace

void StoreConfigData::Load(Halvenir::Config::Config& config) {
    // Takes the handler off the former node first, so that a repeated load does not leave an old
    // node raising `ConfigUpdated`.
    Unload();
    node = config.GetDeserializedPropertyTree<Config::StoreConfig>(Config::StoreConfig::ConfigKey);
    node->UpdatedExternally.Add(this, [this] { ConfigUpdated.Raise(); });
}

void StoreConfigData::Unload() {
    if (node) node->UpdatedExternally.RemoveAll(this);
    node = nullptr;
}

CurrencyPointer StoreConfigData::DefaultCurrency() const {
    const CurrencyPointer currency = node ? GetCurrency(node->defaultCurrency) : nullptr;
    return currency ? currency : std::make_shared<Currency>();
}

CurrencyPointer StoreConfigData::GetCurrency(const std::string& currencyId) const {
    return node ? FindEntry(node->currencies, &Currency::currencyID, currencyId) : nullptr;
}

ItemPointer StoreConfigData::FindItem(const std::string& itemId) const {
    return node ? FindEntry(node->storeItems, &StoreItem::itemID, itemId) : nullptr;
}

ItemPointer StoreConfigData::GetStoreItem(const std::string& itemId) const {
    if (!node || !node->storeItems) Halvenir::Log::ErrorFormat("Undefined item {0}", itemId);
    return FindItem(itemId);
}

std::vector<CurrencyPointer> StoreConfigData::GetAllCurrencies() const {
    return node ? Present(node->currencies) : std::vector<CurrencyPointer>();
}

std::vector<ItemPointer> StoreConfigData::GetAllItems() const {
    return node ? Present(node->storeItems) : std::vector<ItemPointer>();
}

// For the item "gem_pack" and the currency "gold" the key becomes STORE_ITEM_COST_GEM_PACK_GOLD.
std::int64_t RemoteValues::Cost(const StoreItem& item, const ItemCurrencyCost& price) {
    return RemoteNumber(fmt::format("STORE_ITEM_COST_{0}_{1}", item.itemID, price.currencyID), price.cost);
}

std::int64_t RemoteValues::InitialAmount(const Currency& currency) {
    const auto plugins = Core::Plugins();
    // Before the plug-ins are initialized the configured amount is given, so a later call can give
    // another one. `ReapplyInitialBalances` takes up that difference for balances that are still
    // unused.
    if (!plugins || !plugins->IsInitialized()) return currency.initialAmount;
    return RemoteNumber("CURRENCY_INITIAL_AMOUNT_" + currency.currencyID, currency.initialAmount);
}

std::string RemoteValues::Parameter(const StoreItem& item, const std::string& name,
                                    const std::string& configuredValue) {
    // An empty remote text counts as no replacement, so a parameter cannot be blanked remotely.
    const std::string text = RemoteText(RemoteKey(fmt::format("STORE_ITEM_PARAMETER_{0}_{1}", item.itemID, name)));
    return text.empty() ? configuredValue : text;
}

}  // namespace MurelStore
