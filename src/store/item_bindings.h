#pragma once

#include <memory>
#include <string>

#include "store/store_config.h"

namespace MurelStore {

/// What a binding is told about a grant.
struct CurrencyPurchaseArgs {
    /// True when the start-up is granting what an owned pack was found to lack.
    bool isRestored = false;
};

/// Gives an item of the catalogue a behaviour. Each item gets an object of its own.
class IStoreItemBinding {
public:
    virtual ~IStoreItemBinding() = default;

    virtual void Bind(std::shared_ptr<const StoreItem> item) = 0;
    /// The item has become the player's, or one unit of it was consumed.
    virtual void ItemPurchased(const StoreItem& item, const CurrencyPurchaseArgs& args) = 0;
};

namespace Bindings {

/// Pays out the amount in the parameter "count" of the currency in the parameter "currency".
class CurrencyPackItemBinding : public IStoreItemBinding {
public:
    static void Describe(engine::Type<CurrencyPackItemBinding>& type);

    /// Bad parameters go to the exception policy.
    void Bind(std::shared_ptr<const StoreItem> boundItem) override;
    void ItemPurchased(const StoreItem&, const CurrencyPurchaseArgs&) override;

    const std::string& GetCurrencyId() const { return currencyId; }
    /// With its remote override.
    int GetCurrencyCount() const;

private:
    void ReportBadParameter(const std::string& name) const;

    std::shared_ptr<const StoreItem> item;
    std::string currencyId;
    int currencyCount = 0;
};

}  // namespace Bindings
}  // namespace MurelStore
