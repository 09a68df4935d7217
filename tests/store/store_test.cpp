/*
 * Runs the store service through whole program starts, kills and restarts, and checks balances,
 * item counts, prices and the order in which saves and events come. A test writes its
 * configuration as JSON text, boots with it, acts on Shop() and compares the recorded event
 * strings. Record subscribes to the services of the current boot, so it has to follow Boot, and
 * TakeEvents empties the list so that the next comparison starts afresh.
 */
#include "core/config/config_tools.h"
#include "core/plugins/plugins_service.h"
#include "data/support/data_test.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/object.h"
#include "store/item_bindings.h"
#include "store/store_commands.h"
#include "store/store_service.h"
#include "store/types.h"

using namespace Halvenir;
using Halvenir::Store::PriceFormat;
using testing::ElementsAre;

namespace {

constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();

// Coins start at 100 and can be spent. Fame starts at 0, cannot be spent and has no price format,
// which the tests of thresholds and quotes rely on.
const std::string Currencies = R"(
    {"currencyID": "coins", "isConsumable": true, "initialAmount": 100, "priceFormatLocalizedStringKey": "{0} coins"},
    {"currencyID": "fame"})";

// Nitro brings the hat along, and the kit brings two nitro and through them the hat. The kit has
// no price, so it can be unlocked but not bought.
const std::string Items = R"(
    {"itemID": "hat", "itemsCurrencyCosts": [{"currencyID": "coins", "cost": 30}]},
    {"itemID": "crown", "itemsCurrencyCosts": [{"currencyID": "fame", "cost": 150}]},
    {"itemID": "nitro", "isConsumable": true, "initialAmount": 1, "dependentItems": [{"itemID": "hat"}],
     "itemsCurrencyCosts": [{"currencyID": "coins", "cost": 10}]},
    {"itemID": "kit", "dependentItems": [{"itemID": "nitro", "itemCount": 2}]})";

struct RudeBinding : MurelStore::IStoreItemBinding {
    static void Describe(engine::Type<RudeBinding>& type) { type.Base<IStoreItemBinding>(); }

    void Bind(std::shared_ptr<const MurelStore::StoreItem>) override {}
    // Throws in the middle of a sale, when the price has been taken already.
    void ItemPurchased(const MurelStore::StoreItem&, const MurelStore::CurrencyPurchaseArgs&) override {
        throw std::runtime_error("A rude binding");
    }
};

/// A hub with remote values, which is ready only when the test says so.
struct LateHub : Plugins::IPluginsService, Plugins::Configuration::IConfig {
    static void Describe(engine::Type<LateHub>& type) {
        type.Base<IPluginsService>().Attribute(RequiredServicesAttribute{});
    }

    // Initialize does nothing, so the hub becomes ready when a test sets isReady and raises
    // Initialized itself.
    bool IsInitialized() const override { return isReady; }
    void Initialize() override {}
    void Deinitialize() override {}
    Plugins::Tracking::ITracking* Tracking() override { return nullptr; }
    IConfig* Config() override { return this; }
    Plugins::Sys::ISystem* System() override { return nullptr; }
    std::string GetParameter(std::string_view key, std::string_view defaultValue) const override {
        const auto found = values.find(std::string(key));
        return std::string(found == values.end() ? defaultValue : found->second);
    }

    std::map<std::string, std::string> values;
    bool isReady = false;
};

class StoreTest : public DataTest {
protected:
    StoreTest() { Store::RegisterStoreTypes(); }

    static std::string StoreNode(std::string_view items, std::string_view currencies = Currencies) {
        return fmt::format(R"("storeConfig": {{"defaultCurrency": "coins", "currencies": [{0}], "storeItems": [{1}]}})",
                           currencies, items);
    }

    // The text begins with a comma, so it can only follow another item, and non-empty members must
    // end with a comma of their own.
    static std::string Purse(std::string_view id, int count, std::string_view members = {}) {
        return fmt::format(R"(, {{"itemID": "{0}", "isConsumable": true, {2}
            "bindingClassName": "MurelStore.Bindings.CurrencyPackItemBinding",
            "bindingParameters": [{{"name": "currency", "value": "coins"}}, {{"name": "count", "value": "{1}"}}]}})",
                           id, count, members);
    }

    // Both otherNodes and members are pasted in front of other JSON members, so a non-empty one
    // must end with a comma. Saved data outlives a second call, which is how tests change the
    // catalogue between runs.
    void BootStore(std::string_view items = Items, std::string_view otherNodes = {}, std::string_view members = {}) {
        const std::string container =
            Container("Local", BinaryLayout, std::string(members) + R"("serializeOnThread": false)");
        Boot(fmt::format("{{{0}{1}, {2}}}", otherNodes, DataNode(container), StoreNode(items)));
        Record();
    }

    void Record() {
        const auto named = [this](std::string name) {
            return [this, name](const std::string& id) { events.push_back(name + " " + id); };
        };
        Data()->WillSaveContainer.AddUnowned([this] { events.push_back("save"); });
        Shop()->ItemPurchaseSuccess.AddUnowned(named("got"));
        Shop()->ItemPurchaseFail.AddUnowned(named("failed"));
        Shop()->ItemConsumed.AddUnowned(named("consumed"));
        Shop()->ItemCountChanged.AddUnowned(named("counted"));
        // The event passes the new count before the old one, while the record reads old>new, as in
        // "coins 100>70".
        Shop()->CurrencyCountChangedFrom.AddUnowned(
            [this](const std::string& id, std::int64_t count, std::int64_t from) {
                events.push_back(fmt::format("{} {}>{}", id, from, count));
            });
        events.clear();
    }

    static std::shared_ptr<Store::IStoreService> Shop() { return Core::Store(); }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

private:
    std::vector<std::string> events;
};

// Adding 500 and taking 200 leaves initial + 300. A kill follows either change, so it must have
// been saved by then without an orderly end of the program.
TEST_F(StoreTest, ThePackagedConfigurationLosesNothingToAKill) {
    RestartProgram();
    EXPECT_EQ(Shop()->DefaultCurrency()->CurrencyID(), "gold");
    const std::int64_t initial = Shop()->GetCurrencyCount();
    Shop()->AddCurrency(500);
    RestartAfterKill();
    EXPECT_EQ(Shop()->GetCurrencyCount(), initial + 500);

    EXPECT_TRUE(Shop()->TryReduceCurrency(200));
    Data()->GetProperty<int>("engineLevel", 1)->SetValue(2);
    RestartAfterKill();
    EXPECT_EQ(Shop()->GetCurrencyCount(), initial + 300);
    EXPECT_EQ(Data()->GetProperty<int>("engineLevel", 1)->Value(), 2);
}

TEST_F(StoreTest, NeedsACloudContainer) {
    Boot();
    EXPECT_FALSE(Core::IsInitialized());
    ExpectError("Store service requires you to set");
}

TEST_F(StoreTest, SavesABalanceWithItsFlagBeforeItTellsOfIt) {
    BootStore();
    // The exception is logged; it neither reaches the caller nor keeps the recorder from its
    // event.
    Shop()->CurrencyCountChanged.AddUnowned([] { throw std::runtime_error("A rude handler"); });
    // Adding 0 leaves no trace: the list below begins with the save for fame.
    Shop()->AddCurrency(0);
    Shop()->AddCurrency("fame", 50);
    EXPECT_THAT(TakeEvents(), ElementsAre("save", "fame 0>50"));
    ExpectError("A rude handler");
    RestartAfterKill();
    EXPECT_EQ(Shop()->GetCurrencyCount("fame"), 50);
}

TEST_F(StoreTest, KeepsBalancesWithinTheirRange) {
    BootStore();
    // Of 100 coins, 101 cannot be taken but 100 can. Adding -5 to the remaining 0 goes through, so
    // AddCurrency, unlike TryReduceCurrency, can leave a debt.
    EXPECT_FALSE(Shop()->TryReduceCurrency(101));
    EXPECT_TRUE(Shop()->TryReduceCurrency(100));
    Shop()->AddCurrency(-5);
    EXPECT_EQ(Shop()->GetCurrencyCount(), -5);
    // Adding 10 and taking -10 would both pass the upper limit, and the balance stops at Most.
    Shop()->SetCurrencyCount(Most - 1);
    Shop()->AddCurrency(10);
    EXPECT_TRUE(Shop()->TryReduceCurrency(-10));
    EXPECT_EQ(Shop()->GetCurrencyCount(), Most);
    // The price is 30 times 2^62 - 1. Wrapped to 64 bits that would be Most - 29, which a balance
    // of Most covers, so the product must not wrap.
    EXPECT_FALSE(Shop()->CanPurchaseForCurrency("hat", "coins", Most / 2));

    EXPECT_EQ(Shop()->GetCurrencyCount("gems"), -1);
    Shop()->AddCurrency("gems", 1);
    ExpectError("Undefined currency 'gems'");
}

TEST_F(StoreTest, TakesOverBalancesOfOlderLayouts) {
    struct Case {
        std::optional<int> legacyCount;
        std::optional<std::int64_t> countWithoutFlag;
        std::int64_t balance;
    };
    // A long count wins over a legacy int: with 500 and 70 present the balance is 70. A legacy -1
    // comes out as twice the greatest int and not as a debt.
    for (const auto& [legacyCount, countWithoutFlag, balance] :
         {Case{500, {}, 500}, Case{-1, {}, 4'294'967'294}, Case{{}, 70, 70}, Case{500, 70, 70}}) {
        BootStore();
        Data()->Clear("Local");
        // GetProperty is called for its effect here: it creates the key with the given value as
        // its default.
        if (legacyCount) Data()->GetProperty<int>("coinsCount", *legacyCount);
        if (countWithoutFlag) Data()->GetProperty<std::int64_t>("coinsLongCount", *countWithoutFlag);
        RestartProgram();
        EXPECT_EQ(Shop()->GetCurrencyCount(), balance);
        // The kill comes right after the start, so the conversion must have been saved during that
        // start, with the old key removed.
        RestartAfterKill();
        EXPECT_FALSE(Data()->ContainsPropertyKey("coinsCount"));
        EXPECT_EQ(Shop()->GetCurrencyCount(), balance);
    }
}

TEST_F(StoreTest, ReadsTheSaveOfAnEarlierVersion) {
    // The first key holds the name of the second, which holds the container. Both must be there
    // before the boot, since the container is read then.
    engine::KeyValueStore::SetString("dict_formatter_meta_Local", "chunk_Local_0");
    engine::KeyValueStore::SetString(
        "chunk_Local_0",
        "AQgBBFJvb3QAAQhwcm9wZXJ0eQELc3RvcmVkVmFsdWUBB3ZlcnNpb24BCWl0ZW1TdGF0ZQEJaXRlbUNvdW50AQxjb3VudENoYW5nZWQBCAFE"
        "TWFwYDJbW1N0cmluZywgUnVudGltZV0sW0hhbHZlbmlyLkRhdGEuUHJvcGVydHlEYXRhLCBEYXRhXV0sIFJ1bnRpbWUBD1N0cmluZywgUnVu"
        "dGltZQEgSGFsdmVuaXIuRGF0YS5Qcm9wZXJ0eURhdGEsIERhdGEAATBIYWx2ZW5pci5TbWFydFByb3BlcnR5YDFbW0ludDY0LCBSdW50aW1l"
        "XV0sIENvcmUBL0hhbHZlbmlyLlNtYXJ0UHJvcGVydHlgMVtbQm9vbCwgUnVudGltZV1dLCBDb3JlAWBIYWx2ZW5pci5TbWFydFByb3BlcnR5"
        "YDFbW01hcGAyW1tTdHJpbmcsIFJ1bnRpbWVdLFtNdXJlbFN0b3JlLkl0ZW1EYXRhLCBTdG9yZV1dLCBSdW50aW1lXV0sIENvcmUBGk11cmVs"
        "U3RvcmUuSXRlbURhdGEsIFN0b3JlAwAAAQEBAgABBgYBAQEDAQ5jb2luc0xvbmdDb3VudAIBAQEDAQICAQIBBAEBBgEDAQMBKAAAAAAAAAAG"
        "AQQBAwEAAAAABgEBAQMBDWNvaW5zX1dhc1VzZWQCAQEBAwECAgECAQUBAQYBAwEDAQEGAQQBAwEAAAAABgEBAQMBDWZhbWVMb25nQ291bnQC"
        "AQEBAwECAgECAQQBAQYBAwEDAQAAAAAAAAAABgEEAQMBAAAAAAYBAQEDAQxmYW1lX1dhc1VzZWQCAQEBAwECAgECAQUBAQYBAwEDAQAGAQQB"
        "AwEAAAAABgEBAQMBDm11cmVsU3RvcmVEYXRhAgEBAQMBAgIBAgEGAQEDAQMBAwEBAQcAAQIGAQEBAwEDaGF0AgEBAQMBAwYBBQEDAQEAAAAG"
        "AQYBAwEBAAAABgEHAQMBAQYBAQEDAQVuaXRybwIBAQEDAQMGAQUBAwEAAAAABgEGAQMBBAAAAAYBBwEDAQEGAQQBAwEAAAAABgEBAQMBIG11"
        "cmVsU3RvcmVJdGVtQ291bnRDaGFuZ2VVcGRhdGVkAgEBAQMBAgIBAgEFAQEGAQMBAwEBBgEEAQMBAAAAAA==");
    BootStore();
    // None of these is a starting value: without the save there would be 100 coins, one nitro and
    // no hat.
    EXPECT_EQ(Shop()->GetCurrencyCount(), 40);
    EXPECT_EQ(Shop()->GetItemCount("nitro"), 4);
    EXPECT_TRUE(Shop()->IsItemPurchased("hat"));
}

TEST_F(StoreTest, QuotesPrices) {
    BootStore();
    EXPECT_EQ(Shop()->GetItemFormattedPrice("hat", "coins", PriceFormat::Name), "30 coins");
    EXPECT_EQ(Shop()->GetItemFormattedPrice("hat", "coins", PriceFormat::Symbol), "30 coins");
    ExpectError("Symbol formatting for currencies not yet implemented");
    // A text format answers N/A for an unknown currency, and also for the crown, whose price
    // exists but whose currency has no format. Raw answers -1 where there is no price.
    EXPECT_EQ(Shop()->GetItemFormattedPrice("hat", "gems", PriceFormat::Name), "N/A");
    EXPECT_EQ(Shop()->GetItemFormattedPrice("hat", "fame", PriceFormat::Raw), "-1");
    EXPECT_EQ(Shop()->GetItemFormattedPrice("crown", "fame", PriceFormat::Name), "N/A");
    EXPECT_TRUE(Shop()->IsItemAffordable("hat"));
    EXPECT_FALSE(Shop()->IsItemAffordable("crown"));
    // Three hats cost 90 of the 100 coins, four would cost 120. The kit's missing price means not
    // for sale, rather than free.
    EXPECT_TRUE(Shop()->CanPurchaseForCurrency("hat", "coins", 3));
    EXPECT_FALSE(Shop()->CanPurchaseForCurrency("hat", "coins", 4));
    EXPECT_FALSE(Shop()->CanPurchaseForCurrency("kit"));
}

TEST_F(StoreTest, SellsInOneSaveAndChargesOnce) {
    BootStore();
    // Three nitro cost 30, so 100 becomes 70, and their count goes from 1 to 4. The hat comes
    // once, not three times, and "got nitro" follows the one save that covers the whole sale.
    EXPECT_TRUE(Shop()->TryItemPurchaseForCurrency("nitro", 3));
    EXPECT_THAT(TakeEvents(), ElementsAre("coins 100>70", "got hat", "counted nitro", "save", "got nitro"));
    // Buying an owned hat again succeeds without a charge or a save. Eight nitro would cost 80 of
    // the remaining 70, the kit has no price and fame cannot be spent, so those purchases fail.
    EXPECT_TRUE(Shop()->TryItemPurchaseForCurrency("hat", 1));
    EXPECT_FALSE(Shop()->TryItemPurchaseForCurrency("nitro", 8));
    EXPECT_FALSE(Shop()->TryItemPurchaseForCurrency("kit", 1));
    EXPECT_FALSE(Shop()->TryItemPurchaseForCurrency("crown", "fame", 1));
    EXPECT_THAT(TakeEvents(), ElementsAre("got hat", "failed nitro", "failed kit", "failed crown"));
    ExpectError("non consumable currency 'fame'");

    RestartAfterKill();
    EXPECT_EQ(Shop()->GetCurrencyCount(), 70);
    EXPECT_EQ(Shop()->GetItemCount("nitro"), 4);
    EXPECT_TRUE(Shop()->IsItemPurchased("hat"));
}

TEST_F(StoreTest, UnlocksPacksAndThresholds) {
    BootStore();
    // The contents are handed out innermost first, and one save covers them before the kit itself
    // is reported.
    Shop()->UnlockStoreItem("kit");
    EXPECT_THAT(TakeEvents(), ElementsAre("got hat", "counted nitro", "got nitro", "save", "got kit"));
    // Fame works as a threshold: at 149 the crown stays locked, at 150 it unlocks, and the fame is
    // kept. The crown is saved and reported before the balance is.
    Shop()->SetCurrencyCount("fame", 149);
    Shop()->AddCurrency("fame", 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("save", "fame 0>149", "save", "got crown", "save", "fame 149>150"));
    Shop()->UnlockStoreItem("nitro");
    EXPECT_THAT(TakeEvents(), ElementsAre("failed "));
    ExpectError("Cannot Unlock consumable items");
}

TEST_F(StoreTest, FollowsACatalogueThatChangedBetweenRuns) {
    BootStore();
    Shop()->UnlockStoreItem("kit");
    BootStore(R"({"itemID": "horn"}, {"itemID": "nitro", "isConsumable": true},
                 {"itemID": "kit", "dependentItems": [{"itemID": "nitro"}, {"itemID": "horn"}]})");
    // The owned kit now holds a horn, which is granted at the start. Nitro, being consumable, is
    // not granted again and stays at 1 + 2 = 3, and the hat counts 0 while the catalogue lacks it.
    EXPECT_TRUE(Shop()->IsItemPurchased("horn"));
    EXPECT_EQ(Shop()->GetItemCount("nitro"), 3);
    EXPECT_EQ(Shop()->GetItemCount("hat"), 0);
    // The hat's saved state outlived its absence from the catalogue, so bringing it back restores
    // the purchase.
    BootStore(R"({"itemID": "hat"})");
    EXPECT_EQ(Shop()->GetItemCount("hat"), 1);
}

TEST_F(StoreTest, CutsACycleOfPacks) {
    BootStore(R"({"itemID": "a", "dependentItems": [{"itemID": "b"}]},
                 {"itemID": "b", "isConsumable": true, "dependentItems": [{"itemID": "b"}, {"itemID": "a"}]})");
    // Both b inside itself and a inside b lead back to a pack being opened. Those repeats are
    // skipped, so b is granted once.
    Shop()->UnlockStoreItem("a");
    EXPECT_EQ(Shop()->GetItemCount("b"), 1);
    ExpectError("makes a cycle");
}

TEST_F(StoreTest, PaysOutCurrencyPacks) {
    BootStore(Items + Purse("purse", 500) + Purse("tip", 5, R"("autoconsumeOnPurchase": true,)"));
    Shop()->AddConsumableItems("tip", 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("coins 100>105", "consumed tip", "save", "got tip"));
    EXPECT_EQ(Shop()->GetItemCount("tip"), 0);

    Shop()->AddConsumableItems("purse", 2);
    TakeEvents();
    EXPECT_FALSE(Shop()->ConsumeItem("purse", 3));
    // Two purses pay one after the other, 105 to 605 to 1105, yet share one count change and one
    // save. The refused use of 3 has left no event.
    EXPECT_TRUE(Shop()->ConsumeItem("purse", 2));
    EXPECT_THAT(TakeEvents(),
                ElementsAre("coins 105>605", "coins 605>1105", "counted purse", "save", "consumed purse"));

    Shop()->AddConsumableItems("purse", std::numeric_limits<int>::max());
    Shop()->AddConsumableItems("purse", 1);
    EXPECT_EQ(Shop()->GetItemCount("purse"), std::numeric_limits<int>::max());
}

TEST_F(StoreTest, SuggestsTheSmallestPackThatIsEnough) {
    BootStore(Items + Purse("small", 150) + Purse("large", 500) + Purse("first", 250) + Purse("second", 250));
    // Ten hats cost 300, so 200 coins are missing. A pack of 150 is too little, 500 is more than
    // needed, and of the two with 250 the earlier one wins.
    EXPECT_EQ(Shop()->GetMinimumSufficientPackToBuyItem("hat", "coins", 10), "first");
    // Three hats for 90 need no pack. A hundred hats leave 2900 missing, which no single pack
    // gives.
    EXPECT_EQ(Shop()->GetMinimumSufficientPackToBuyItem("hat", "coins", 3), std::nullopt);
    EXPECT_EQ(Shop()->GetMinimumSufficientPackToBuyItem("hat", "coins", 100), std::nullopt);
}

TEST_F(StoreTest, GoesOnSavingAfterABindingHasThrown) {
    engine::TypeModule("Tests").Add<RudeBinding>("RudeBinding");
    BootStore(R"({"itemID": "trap", "bindingClassName": "RudeBinding",
                  "itemsCurrencyCosts": [{"currencyID": "coins", "cost": 1}]})");
    // The exception reaches the caller, but the sale is still saved and the coin is not given
    // back. The next change saves again, so the throw has not left saving held up.
    EXPECT_THROW(Shop()->TryItemPurchaseForCurrency("trap", 1), std::runtime_error);
    Shop()->AddCurrency(1);
    EXPECT_THAT(TakeEvents(), ElementsAre("coins 100>99", "save", "save", "coins 99>100"));
}

TEST_F(StoreTest, MovesOnlyUntouchedAmountsWithAPatch) {
    BootStore(R"({"itemID": "nitro", "isConsumable": true, "initialAmount": 1})");
    // Reading a count does not pin it: nitro still moves from 1 to 5. Fame, to which 0 has been
    // added, is absent from the events although the patch gives it 9.
    Shop()->GetItemCount("nitro");
    Shop()->AddCurrency("fame", 0);
    const std::string patch =
        StoreNode(R"({"itemID": "nitro", "isConsumable": true, "initialAmount": 5})",
                  R"({"currencyID": "coins", "initialAmount": 250}, {"currencyID": "fame", "initialAmount": 9})");
    Config::ConfigTools::ApplyPatch("{" + patch + "}", false);
    EXPECT_THAT(TakeEvents(), ElementsAre("save", "coins 100>250", "counted nitro", "save"));
    EXPECT_EQ(Shop()->GetItemCount("nitro"), 5);
}

TEST_F(StoreTest, TakesRemoteValuesAndExtensions) {
    engine::TypeModule("Tests").Add<LateHub>("LateHub");
    BootStore(Items + Purse("purse", 500), R"(
        "servicesFacade": {"servicesConfig": {"pluginsServiceType": "LateHub"}},
        "extensions": [{"core_InstanceType": "MurelStore.Config.StoreConfigExtension, Store",
                        "currencies": [{"currencyID": "gems"}]}],)");
    log.TakeErrors();
    EXPECT_THAT(Shop()->GetAllCurrencyIDs(), ElementsAre("coins", "fame", "gems"));

    const auto hub = Core::GetService<LateHub>();
    // A cost of 2.5 is not a whole number and is passed over, so nitro keeps its 10. The others
    // replace the catalogue's values, even the starting balance, as the coins are still unused.
    hub->values = {{"STORE_ITEM_COST_HAT_COINS", "250"},
                   {"STORE_ITEM_COST_NITRO_COINS", "2.5"},
                   {"STORE_ITEM_PARAMETER_PURSE_COUNT", "750"},
                   {"CURRENCY_INITIAL_AMOUNT_COINS", "40"}};
    // The values and isReady must be in place before the event is raised, because the store takes
    // the new starting balance in response to it.
    hub->isReady = true;
    hub->Initialized.Raise();
    EXPECT_EQ(Shop()->GetCurrencyCount(), 40);
    EXPECT_EQ(Shop()->GetItemCurrencyCost("hat"), 250);
    EXPECT_EQ(Shop()->GetItemCurrencyCost("nitro"), 10);
    EXPECT_EQ(*Shop()->GetItemParameters("purse")->Find("count"), "750");
    Shop()->AddConsumableItems("purse", 1);
    Shop()->ConsumeItem("purse", 1);
    EXPECT_EQ(Shop()->GetCurrencyCount(), 790);

    // A price below nothing would pay the buyer.
    hub->values = {{"STORE_ITEM_COST_HAT_COINS", "-250"}};
    // The cost is looked up during the call, so the new value is met without another event. It is
    // refused, and the catalogue's 30 stands.
    EXPECT_EQ(Shop()->GetItemCurrencyCost("hat"), 30);
    ExpectError("The remote value STORE_ITEM_COST_HAT_COINS is -250");
}

TEST_F(StoreTest, InitializesItsItemsAtStartAndWhenTheContainerLoads) {
    BootStore();
    Shop()->TryItemPurchaseForCurrency("hat", 1);
    BootStore(Items, {}, R"("initializeAutomatically": false, )");
    // This boot leaves the container unloaded, and until it is loaded the store refuses changes
    // with an error.
    EXPECT_FALSE(Shop()->TryReduceCurrency(1));
    ExpectError("until data container 'Local' is initialized");

    int starts = 0;
    Shop()->StoreInitializationSuccess.AddUnowned([&] { ++starts; });
    Data()->InitializeDataContainer("Local");
    // Loading reports how the saved state differs from the starting one: 70 coins instead of 100,
    // and the hat.
    EXPECT_THAT(TakeEvents(), ElementsAre("coins 100>70", "got hat"));
    EXPECT_EQ(starts, 1);

    // When the container is there already, both passes run within the start.
    std::vector<std::string> steps;
    const auto store = std::make_shared<MurelStore::StoreService>();
    store->StoreInitializationStarted.AddUnowned([&] { steps.push_back("started"); });
    store->StoreInitializationSuccess.AddUnowned([&] { steps.push_back("succeeded"); });
    store->InitializationSucceeded.AddUnowned([&] { steps.push_back("initialized"); });
    store->Initialize();
    EXPECT_THAT(steps, ElementsAre("started", "succeeded", "started", "succeeded", "initialized"));
}

TEST_F(StoreTest, ObeysConfigurableEvents) {
    BootStore();
    const auto param = engine::Object::Create("Button")->Add<Store::BuyItemForCurrencyParam>();
    // No amount is set, and the expected balance of 90 shows that one nitro is bought for 10.
    param->itemID = "nitro";
    param->currencyID = "coins";
    Events::EventAction action;
    action.actionType = Events::ActionType::Static;
    action.classType = "Halvenir.Store.StoreCommands";
    action.classMethod = "BuyItemForCurrency";
    action.parameterType = Events::ParameterType::Component;
    action.parameters.parametersComponent = param;
    action.Initialize();
    action.Execute();
    EXPECT_EQ(Shop()->GetCurrencyCount(), 90);
}

}  // namespace
