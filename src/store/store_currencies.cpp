/*
 * Keeps currency balances, works out prices and picks a pack that covers a shortfall. Setting,
 * adding and reducing all go through `TrySetCurrencyCount`, which checks the catalogue and the
 * data container, marks the balance as used and then writes it. `ReapplyInitialBalances` writes
 * counts directly instead, so that untouched balances stay unused. Prices come from the catalogue
 * by way of `RemoteValues`, and a negative one is treated as no price.
 */
#include <fmt/format.h>

#include "core/log.h"
#include "store/saturating.h"
#include "store/store_service.h"

namespace MurelStore {

using Halvenir::Log;

namespace {

const std::string NoPrice = "N/A";

std::string FormatPrice(const Currency& currency, std::int64_t cost) {
    // The format is known only at run time, so a malformed one shows itself as an exception here
    // and not when the code is built. The format "{0} coins" with a cost of 250 gives "250 coins".
    if (currency.priceFormatLocalizedStringKey.empty()) return NoPrice;
    try {
        return fmt::format(fmt::runtime(currency.priceFormatLocalizedStringKey), cost);
    } catch (const fmt::format_error& error) {
        Log::ErrorFormat("Invalid price format of currency '{0}': {1}", currency.currencyID, error.what());
        return NoPrice;
    }
}

}  // namespace

std::int64_t StoreService::GetCurrencyCount(const std::string& currencyId) const {
    const CurrencyData* currency = storeData.FindCurrency(currencyId);
    return currency ? currency->count->Value() : None;
}

void StoreService::SetCurrencyCount(const std::string& currencyId, std::int64_t count) {
    TrySetCurrencyCount(currencyId, count);
}

void StoreService::AddCurrency(const std::string& currencyId, std::int64_t amount) {
    // For an unknown currency the sum starts from `None`, but it is never stored, because
    // `TrySetCurrencyCount` turns such a currency down.
    TrySetCurrencyCount(currencyId, SaturatingAdd(GetCurrencyCount(currencyId), amount));
}

bool StoreService::TryReduceCurrency(const std::string& currencyId, std::int64_t amount) {
    const std::int64_t balance = GetCurrencyCount(currencyId);
    // The save is asked for only after the new balance has been accepted; a refused reduction
    // changes and saves nothing.
    if (balance < amount || !TrySetCurrencyCount(currencyId, SaturatingSubtract(balance, amount))) return false;
    SaveStoreData();
    return true;
}

bool StoreService::TrySetCurrencyCount(const std::string& currencyId, std::int64_t count) {
    if (!configData.GetCurrency(currencyId)) {
        Log::ErrorFormat("Undefined currency '{0}'", currencyId);
        return false;
    }
    if (!IsDataReady()) {
        Log::ErrorFormat("Cannot set count of currency '{0}' until data container '{1}' is initialized.", currencyId,
                         dataContainerKey);
        return false;
    }
    const CurrencyData* currency = storeData.FindCurrency(currencyId);
    // A currency that joined the catalogue after the store data was loaded passes the checks above
    // but has no properties yet, so it is refused here without a log entry.
    if (!currency) return false;

    // The new count is passed along because the stored balance still has its former value at this
    // point.
    if (!IsCurrencyConsumable(currencyId)) UnlockByThreshold(currencyId, count);
    // The flag goes first: the balance is saved as it changes, and without the flag the next start would reset it.
    currency->used->SetValue(true);
    currency->count->SetValue(count);
    return true;
}

// In a non-consumable currency a price is a threshold and nothing is deducted. When the balance is
// set to 100, items at 50 and 100 are unlocked and one at 150 is not. Items already owned are
// passed over, so setting the same balance again does not unlock them twice, and a lower balance
// takes nothing away.
void StoreService::UnlockByThreshold(const std::string& currencyId, std::int64_t count) {
    for (const ItemPointer& item : configData.GetAllItems()) {
        const std::int64_t cost = GetItemCurrencyCost(item->itemID, currencyId);
        if (cost < 0) continue;
        if (item->isConsumable) {
            Log::ErrorFormat(
                "Consumable item '{0}' cannot have cost defined in non consumable currency. Check store config!",
                item->itemID);
        } else if (cost <= count && !IsItemPurchased(item->itemID)) {
            Grant grant;
            Unlock(*item, grant);
        }
    }
}

// Brings unused balances in line with the current initial amounts, and tells whether one of them
// changed. The flag is left unset, so these balances go on following later changes of the amount.
bool StoreService::ReapplyInitialBalances() {
    bool hasChanged = false;
    for (const CurrencyPointer& currency : configData.GetAllCurrencies()) {
        const CurrencyData* data = storeData.FindCurrency(currency->currencyID);
        const std::int64_t amount = RemoteValues::InitialAmount(*currency);
        if (!data || data->used->Value() || data->count->Value() == amount) continue;
        data->count->SetValue(amount);
        hasChanged = true;
    }
    return hasChanged;
}

std::int64_t StoreService::GetItemCurrencyCost(const std::string& itemId, const std::string& currencyId) const {
    const ItemPointer item = configData.GetStoreItem(itemId);
    // Without a currency id there is no price, even if a cost entry has an empty id too.
    const ItemCurrencyCost* price = item && !currencyId.empty() ? item->FindCost(currencyId) : nullptr;
    return price ? RemoteValues::Cost(*item, *price) : None;
}

std::optional<std::int64_t> StoreService::TotalCost(const std::string& itemId, const std::string& currencyId,
                                                    std::int64_t itemCount) const {
    const std::int64_t cost = GetItemCurrencyCost(itemId, currencyId);
    std::int64_t total = 0;
    // The built-in returns true when the product does not fit in 64 bits. Such a total is given as
    // missing, since a wrapped one could come out small and look affordable. A cost of 30 for 4
    // items gives 120.
    if (cost < 0 || __builtin_mul_overflow(cost, itemCount, &total)) return std::nullopt;
    return total;
}

std::string StoreService::GetItemFormattedPrice(const std::string& itemId, const std::string& currencyId,
                                                PriceFormat format) const {
    const CurrencyPointer currency = configData.GetCurrency(currencyId);
    if (!currency) return NoPrice;
    const std::int64_t cost = GetItemCurrencyCost(itemId, currencyId);
    switch (format) {
        case PriceFormat::Raw: return std::to_string(cost);
        case PriceFormat::Symbol: Log::Error("Symbol formatting for currencies not yet implemented"); [[fallthrough]];
        case PriceFormat::Name: return FormatPrice(*currency, cost);
    }
    return NoPrice;
}

bool StoreService::CanPurchaseForCurrency(const std::string& itemId) const {
    const ItemPointer item = configData.GetStoreItem(itemId);
    return item && !item->itemsCurrencyCosts.empty();
}

bool StoreService::CanPurchaseForCurrency(const std::string& itemId, const std::string& currencyId) const {
    return GetItemCurrencyCost(itemId, currencyId) != None;
}

bool StoreService::CanPurchaseForCurrency(const std::string& itemId, const std::string& currencyId,
                                          std::int64_t itemCount) const {
    const auto total = TotalCost(itemId, currencyId, itemCount);
    return total && GetCurrencyCount(currencyId) >= *total;
}

// Looks for one pack that is enough by itself; packs are not combined. With 500 needed and a
// balance of 120, packs of 300, 400 and 1000 would lead to 420, 520 and 1120, so the pack of 400
// is chosen. Nothing is returned when the item has no price, when the balance already suffices, or
// when no pack is large enough, and the caller cannot tell these apart.
std::optional<std::string> StoreService::GetMinimumSufficientPackToBuyItem(const std::string& itemId,
                                                                           const std::string& currencyId,
                                                                           std::int64_t itemCount) const {
    const auto needed = TotalCost(itemId, currencyId, itemCount);
    const std::int64_t balance = GetCurrencyCount(currencyId);
    if (!needed || balance >= *needed) return std::nullopt;

    std::optional<std::string> bestPackId;
    int bestAmount = 0;
    for (const auto& [packId, binding] : itemBindings) {
        // Bindings of another kind give null here and are skipped.
        const auto* pack = dynamic_cast<const Bindings::CurrencyPackItemBinding*>(binding.get());
        if (!pack || pack->GetCurrencyId() != currencyId) continue;
        const int amount = pack->GetCurrencyCount();
        // The comparison is strict, so of two packs with equal amounts the one met first stays.
        if (SaturatingAdd(balance, amount) >= *needed && (!bestPackId || amount < bestAmount)) {
            bestPackId = packId;
            bestAmount = amount;
        }
    }
    return bestPackId;
}

}  // namespace MurelStore
