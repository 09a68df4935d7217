/*
 * Turns the grant of an item into a payment of currency. Bind keeps the item and reads its
 * parameters, and ItemPurchased later pays through the store. Bind has to come first, because
 * GetCurrencyCount reads the kept item.
 */
#include "store/item_bindings.h"

#include <fmt/core.h>

#include "core/core.h"
#include "core/exceptions.h"
#include "core/json/json_scalars.h"
#include "store/store_config_data.h"

namespace MurelStore::Bindings {

using Halvenir::Serialization::Json::TryParse;

namespace {

const std::string CurrencyIdParamName = "currency";
const std::string CurrencyCountParamName = "count";

}  // namespace

void CurrencyPackItemBinding::Describe(engine::Type<CurrencyPackItemBinding>& type) {
    type.Base<IStoreItemBinding>();
}

void CurrencyPackItemBinding::Bind(std::shared_ptr<const StoreItem> boundItem) {
    item = std::move(boundItem);
    if (const BindingParameter* currency = item->FindParameter(CurrencyIdParamName)) currencyId = currency->value;
    if (currencyId.empty()) ReportBadParameter(CurrencyIdParamName);

    // The count is assigned before the report, so an unreadable one leaves 0 whether or not the
    // report throws.
    if (const BindingParameter* count = item->FindParameter(CurrencyCountParamName)) {
        const std::optional<int> parsed = TryParse<int>(count->value);
        currencyCount = parsed.value_or(0);
        if (!parsed) ReportBadParameter(CurrencyCountParamName);
    }
}

// Both arguments are ignored, so a restored grant pays the same as a purchase.
void CurrencyPackItemBinding::ItemPurchased(const StoreItem&, const CurrencyPurchaseArgs&) {
    Core::Store()->AddCurrency(currencyId, GetCurrencyCount());
}

// Looked up at each call, not stored by Bind. With 100 bound, a remote "250" gives 250, and text
// that does not parse gives 100 again.
int CurrencyPackItemBinding::GetCurrencyCount() const {
    const std::string text = RemoteValues::Parameter(*item, CurrencyCountParamName, std::to_string(currencyCount));
    return TryParse<int>(text).value_or(currencyCount);
}

void CurrencyPackItemBinding::ReportBadParameter(const std::string& name) const {
    Halvenir::Exceptions::Throw(std::invalid_argument(
        fmt::format("Missing or misformated binding parameter '{0}' for item '{1}'", name, item->itemID)));
}

}  // namespace MurelStore::Bindings
