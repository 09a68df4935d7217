#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/store_config.h"

namespace Halvenir::Config {
class Config;
}

namespace MurelStore {

using CurrencyPointer = std::shared_ptr<const Currency>;
using ItemPointer = std::shared_ptr<const StoreItem>;

/// Answers questions about the catalogue, as the latest patch has left it. Until it is loaded the catalogue is empty.
class StoreConfigData : public engine::Tracked {
public:
    engine::Event<> ConfigUpdated;

    void Load(Halvenir::Config::Config& config);
    void Unload();

    /// An empty currency when there is none.
    CurrencyPointer DefaultCurrency() const;
    /// These give the first entry with that identifier, or null.
    CurrencyPointer GetCurrency(const std::string& currencyId) const;
    ItemPointer FindItem(const std::string& itemId) const;
    /// Like `FindItem`, but logs an error when the catalogue has no list of items at all.
    ItemPointer GetStoreItem(const std::string& itemId) const;

    std::vector<CurrencyPointer> GetAllCurrencies() const;
    std::vector<ItemPointer> GetAllItems() const;
    bool IsAggresiveSavingEnabled() const { return !node || node->enableAggresiveSaving; }

private:
    std::shared_ptr<Config::StoreConfig> node;
};

/// Values of the catalogue that the plug-in hub's remote configuration can replace one by one.
namespace RemoteValues {

std::int64_t Cost(const StoreItem& item, const ItemCurrencyCost& price);
std::int64_t InitialAmount(const Currency& currency);
std::string Parameter(const StoreItem& item, const std::string& name, const std::string& configuredValue);

}  // namespace RemoteValues
}  // namespace MurelStore
