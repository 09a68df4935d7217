/*
 * Brings the store up from its configuration and saved data, and answers questions about the
 * catalogue of currencies and items. Initialization loads the config, takes the key of the cloud
 * container, loads the saved data against the catalogue, and then attaches handlers that turn data
 * changes into store events. Item bindings wait until the container under that key is ready,
 * either at once or through a subscription that ends when its turn has come. A changed balance
 * comes back through a handler that asks for a save and then raises events, and a transaction
 * holds such saves back until it ends.
 */
#include "store/store_service.h"

#include <algorithm>

#include "core/core.h"
#include "core/log.h"
#include "core/plugins/plugins_service.h"
#include "core/services/service_attributes.h"
#include "core/utility/reflection_utility.h"
#include "data/data.h"

using Halvenir::Log;

void Halvenir::Store::IStoreService::Describe(engine::Type<IStoreService>& type) {
    type.Interface().Base<IAsyncCoreService>().Attribute(Initialization::FailsCoreInitialization);
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/storeServiceType", "MurelStore.StoreService"});
}

namespace MurelStore {

void StoreService::Describe(engine::Type<StoreService>& type) {
    type.Base<AsyncCoreService>().Base<IStoreService>().FormerName("MurelStore.Store");
    // OnInitialize uses Core::Data() without testing it for null, so the data service has to be a
    // required one. The plugins service is merely listed for ordering, and LoadStoreData tests its
    // pointer.
    type.Attribute(Halvenir::RequiredServicesAttribute{{"Halvenir.Data.IDataService"}});
    type.Attribute(Halvenir::InitializeAfterServicesAttribute{{"Halvenir.Logging.ILoggerConfiguratorService",
                                                               "Halvenir.Plugins.IPluginsService",
                                                               "Halvenir.IActivityService", "Halvenir.UI.IUIService"}});
}

void StoreService::OnInitialize(std::function<void(bool)> callback) {
    // The config must be loaded first, because LoadStoreData takes the currencies and items from
    // it.
    configData.Load(*Core::Config());
    dataContainerKey = Core::Data()->DefaultCloudContainerKey();
    if (dataContainerKey.empty()) {
        Log::Error("Store service requires you to set 'Core.Data.DefaultCloudContainerKey'. Check DataConfig.");
        return callback(false);
    }

    LoadStoreData();
    configData.ConfigUpdated.Add(this, &StoreService::OnConfigUpdated);
    // This pass sets the state to Idle even if the container is not ready yet. InitializeItems
    // makes a second pass later, so listeners hear the started and success events twice during one
    // startup.
    RunItemInitialization({});
    RestoreOwnedPacks();
    if (IsDataReady()) {
        InitializeItems({});
    } else {
        Core::Data()->ContainerInitializationSucceeded.Add(this, &StoreService::OnContainerInitialized);
    }
    callback(true);
}

void StoreService::OnDeinitialize(std::function<void()> callback) {
    configData.ConfigUpdated.RemoveAll(this);
    configData.Unload();
    callback();
}

void StoreService::LoadStoreData() {
    storeData.Load(dataContainerKey, configData.GetAllCurrencies(), configData.GetAllItems());

    // A store that is initialized for a second time finds its own handlers.
    storeData.ItemsDatas().ValueChangedFrom.RemoveAll(this);
    storeData.ItemsDatas().ValueChangedFrom.Add(this, &StoreService::OnItemsReplaced);
    for (const auto& [id, currency] : storeData.Currencies()) {
        currency.count->ValueChangedFrom.RemoveAll(this);
        // The init capture copies the id: the structured binding is a reference tied to the loop
        // step, while the handler stays on the count.
        currency.count->ValueChangedFrom.Add(this, [this, id = id](std::int64_t count, std::int64_t previous) {
            // The save is asked for before the events, so it does not depend on what their
            // handlers do.
            SaveStoreData();
            RaiseSafely(CurrencyCountChanged, id, count);
            RaiseSafely(CurrencyCountChangedFrom, id, count, previous);
        });
    }

    if (const auto plugins = Core::Plugins(); plugins && !plugins->IsInitialized()) {
        plugins->Initialized.Add(this, [this] { ReapplyInitialBalances(); });
    }
}

void StoreService::OnContainerInitialized(const std::string& containerKey) {
    // The event is raised for other containers too. Those are passed over, and the subscription
    // stays until the store's own key arrives.
    if (containerKey != dataContainerKey) return;
    Core::Data()->ContainerInitializationSucceeded.RemoveAll(this);
    InitializeItems({});
}

void StoreService::OnItemsReplaced(const std::shared_ptr<ItemDataMap>& records,
                                   const std::shared_ptr<ItemDataMap>& previous) {
    // Only newly owned items are announced. With {a} owned before and {a, b} after, b alone raises
    // ItemPurchaseSuccess, and an id that the catalogue does not define raises nothing.
    const std::vector<std::string> ownedBefore = StoreData::OwnedItemIDs(previous);
    for (const std::string& id : StoreData::OwnedItemIDs(records)) {
        if (IsItemDefined(id) && std::ranges::find(ownedBefore, id) == ownedBefore.end()) {
            RaiseSafely(ItemPurchaseSuccess, id);
        }
    }
}

void StoreService::OnConfigUpdated() {
    // The result is kept in a variable so that both functions run. If the two calls were joined by
    // ||, a change in the first would skip the second. One save then covers both.
    const bool haveBalancesChanged = ReapplyInitialBalances();
    if (ReapplyInitialCounts() || haveBalancesChanged) SaveStoreData();
}

void StoreService::InitializeItems(std::function<void(bool)> callback) {
    // InitializeItems is public and may be called again; the flag keeps a repeated call from
    // making a second set of bindings.
    if (!areBindingsCreated) CreateBindings();
    RunItemInitialization(callback);
}

void StoreService::RunItemInitialization(const std::function<void(bool)>& callback) {
    // The items need nothing from outside, so there is no time at which the state could be seen as `Initializing`.
    RaiseSafely(StoreInitializationStarted);
    // The state is set before the callback and the success event, so whoever asks for it there
    // already sees Idle. The callback has run by the time this function returns.
    state = StoreState::Idle;
    if (callback) callback(true);
    RaiseSafely(StoreInitializationSuccess);
}

void StoreService::CreateBindings() {
    for (const ItemPointer& item : configData.GetAllItems()) {
        if (item->bindingClassName.empty()) continue;
        using Halvenir::Utility::ReflectionUtility;
        if (const auto binding = ReflectionUtility::CreateInstance<IStoreItemBinding>(item->bindingClassName)) {
            itemBindings[item->itemID] = binding;
            binding->Bind(item);
        } else {
            // A class name that yields no instance costs only this item its binding; the loop goes
            // on with the next one.
            Log::ErrorFormat("Cannot create binding for item '{0}' from type '{1}'", item->itemID,
                             item->bindingClassName);
        }
    }
    areBindingsCreated = true;
}

bool StoreService::IsDataReady() const {
    const auto data = Core::Data();
    return data && data->IsContainerInitialized(dataContainerKey);
}

void StoreService::SaveStoreData() {
    // A refused request is dropped and not remembered. That is why InTransaction has to ask again
    // after it has released the semaphore.
    if (transactionPending.IsLocked() || !configData.IsAggresiveSavingEnabled() || !IsDataReady()) return;
    Core::Data()->Save(dataContainerKey);
}

// If the action changes two balances, both of their handlers ask for a save and are refused, and
// the single request after the release covers them. In a nested transaction the inner request is
// still refused, since the outer one holds the semaphore.
void StoreService::InTransaction(const std::function<void()>& action) {
    std::exception_ptr failure;
    transactionPending.Raise();
    try {
        action();
    } catch (...) {
        failure = std::current_exception();
    }
    transactionPending.Release();
    SaveStoreData();
    // The exception goes on only after the save request, so changes made before the throw are
    // saved like others and the caller still learns of the failure.
    if (failure) std::rethrow_exception(failure);
}

std::shared_ptr<const StoreService::ICurrency> StoreService::DefaultCurrency() const {
    // One who asks before the catalogue is loaded must not fix the empty currency for good.
    if (!defaultCurrency || defaultCurrency->currencyID.empty()) defaultCurrency = configData.DefaultCurrency();
    return defaultCurrency;
}

std::shared_ptr<const StoreService::ICurrency> StoreService::GetCurrency(const std::string& currencyId) const {
    return configData.GetCurrency(currencyId);
}

std::vector<std::string> StoreService::GetAllCurrencyIDs() const {
    std::vector<std::string> ids;
    for (const CurrencyPointer& currency : configData.GetAllCurrencies()) ids.push_back(currency->currencyID);
    return ids;
}

// An unknown currency counts as not consumable, so false does not prove that the id exists.
bool StoreService::IsCurrencyConsumable(const std::string& currencyId) const {
    const CurrencyPointer currency = configData.GetCurrency(currencyId);
    return currency && currency->isConsumable;
}

std::shared_ptr<const StoreService::IStoreItem> StoreService::GetStoreItem(const std::string& itemId) const {
    return configData.GetStoreItem(itemId);
}

std::vector<std::shared_ptr<const StoreService::IStoreItem>> StoreService::GetAllItems() const {
    const std::vector<ItemPointer> items = configData.GetAllItems();
    // The range constructor converts each pointer to one to the const interface; the items
    // themselves are shared, not copied.
    return {items.begin(), items.end()};
}

std::vector<std::string> StoreService::GetAllItemIDs() const {
    std::vector<std::string> ids;
    for (const ItemPointer& item : configData.GetAllItems()) ids.push_back(item->itemID);
    return ids;
}

bool StoreService::IsItemConsumable(const std::string& itemId) const {
    const ItemPointer item = configData.FindItem(itemId);
    return item && item->isConsumable;
}

bool StoreService::IsItemUnlockDependent(const std::string& itemId, const std::string& dependencyId) const {
    const ItemPointer item = configData.GetStoreItem(itemId);
    return item && item->FindDependentItem(dependencyId);
}

std::optional<StoreService::Parameters> StoreService::GetItemParameters(const std::string& itemId) const {
    const ItemPointer item = configData.GetStoreItem(itemId);
    // An unknown item and an item without parameters give the same answer, so a map that is
    // returned has at least one entry.
    if (!item || item->bindingParameters.empty()) return std::nullopt;
    Parameters parameters;
    for (const auto& [name, value] : item->bindingParameters) {
        // The value is asked of RemoteValues, with the configured one passed along, and not copied
        // straight from the item.
        parameters[name] = RemoteValues::Parameter(*item, name, value);
    }
    return parameters;
}

}  // namespace MurelStore
