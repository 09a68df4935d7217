/*
 * Connects configurable events to the store: the parameter types describe the fields an event
 * carries, and each StoreCommands method hands them to the published store service.
 */
#include "store/store_commands.h"

#include "core/core.h"
#include "store/store.h"

namespace Halvenir::Store {

void BuyItemParam::Describe(engine::Type<BuyItemParam>& type) {
    type.Base<EventParameterComponent>();
    type.Field("itemID", &BuyItemParam::itemID);
}

// itemID is described by the base, so just the added field is listed.
void BuyItemForCurrencyParam::Describe(engine::Type<BuyItemForCurrencyParam>& type) {
    type.Base<BuyItemParam>();
    type.Field("currencyID", &BuyItemForCurrencyParam::currencyID);
}

void AddCurrencyParam::Describe(engine::Type<AddCurrencyParam>& type) {
    type.Base<EventParameterComponent>();
    type.Field("currencyCount", &AddCurrencyParam::currencyCount);
    type.Field("currencyID", &AddCurrencyParam::currencyID);
}

void StoreCommands::Describe(engine::Type<StoreCommands>& type) {
    type.Method("UnlockItem", &StoreCommands::UnlockItem);
    type.Method("BuyItemForCurrency", &StoreCommands::BuyItemForCurrency);
    type.Method("AddCurrency", &StoreCommands::AddCurrency);
}

void StoreCommands::UnlockItem(const BuyItemParam& param) {
    Core::Store()->UnlockStoreItem(param.itemID);
}

// The returned bool is dropped, so a refused purchase is not reported to the caller.
void StoreCommands::BuyItemForCurrency(const BuyItemForCurrencyParam& param) {
    Core::Store()->TryItemPurchaseForCurrency(param.itemID, param.currencyID, 1);
}

// Uses the overload that takes an identifier, so this code does not substitute the default
// currency when currencyID is left unset.
void StoreCommands::AddCurrency(const AddCurrencyParam& param) {
    Core::Store()->AddCurrency(param.currencyID, param.currencyCount);
}

}  // namespace Halvenir::Store
