#pragma once

#include <string>

#include "core/events/event.h"

namespace Halvenir::Store {

class BuyItemParam : public Events::EventParameterComponent {
public:
    static void Describe(engine::Type<BuyItemParam>& type);

    std::string itemID;
};

class BuyItemForCurrencyParam : public BuyItemParam {
public:
    static void Describe(engine::Type<BuyItemForCurrencyParam>& type);

    std::string currencyID;
};

class AddCurrencyParam : public Events::EventParameterComponent {
public:
    static void Describe(engine::Type<AddCurrencyParam>& type);

    int currencyCount = 0;
    std::string currencyID;
};

/// Lets configurable events, such as a button's, act on the store. The outcome shows in the store's own events.
class StoreCommands {
public:
    static void Describe(engine::Type<StoreCommands>& type);

    static void UnlockItem(const BuyItemParam& param);
    /// Buys one unit.
    static void BuyItemForCurrency(const BuyItemForCurrencyParam& param);
    static void AddCurrency(const AddCurrencyParam& param);
};

}  // namespace Halvenir::Store
