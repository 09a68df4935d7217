/*
 * Starts, stops and restarts the core with small sample services and checks the order of events,
 * mostly through the shared journal. The configuration's "A", "B" and "C" choose which type fills
 * each keyed interface, and the types declare what they need or follow. Boot loads a configuration
 * and normally starts the core; services that finish later need frames to be run before the
 * outcome is visible. The cases also cover failures, remote configuration, the back key and the
 * exception policy.
 */
#include "core/config/config.h"
#include "core/config/config_tools.h"
#include "core/events/event.h"
#include "core/exceptions.h"
#include "core/host/frame_hook_host.h"
#include "core/plugins/plugins_service.h"
#include "core/services/core_links.h"
#include "core/services/remote_config_handler.h"
#include "core/support/core_test.h"
#include "engine/reflection/scoped_types.h"
#include "engine/scene/scenes.h"

namespace {

using namespace Halvenir;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Services that use frame hooks as they start or stop require this one, so it starts before them
// and stops after them.
constexpr const char* Host = "Halvenir.Engine.IFrameHookHostService";

// Shared by the services and the tests. The fixture clears it, but a second Boot in the same test
// does not.
std::vector<std::string> journal;

/// Three keyed interfaces, filled by the configuration's "A", "B" and "C". Only C may fail.
template <char Key>
struct ISlot : virtual ICoreService {
    static void Describe(engine::Type<ISlot>& type) {
        // The interface's key is its single letter, the same name that the configuration uses.
        type.Interface().template Base<ICoreService>().Attribute(ServiceTypeKeyAttribute{{Key}});
        if (Key != 'C') type.Attribute(Initialization::FailsCoreInitialization);
    }
};

template <class Base, char Key>
struct Slotted : Base, ISlot<Key> {
    // A required service must be configured, or the start is refused; the after-list just orders
    // what is there. The required list is attached even when empty, because an after-list without
    // one has no effect.
    template <class Self>
    static void Declare(engine::Type<Self>& type, std::vector<std::string> required,
                        std::vector<std::string> after = {}) {
        type.template Base<Base>().template Base<ISlot<Key>>();
        type.Attribute(RequiredServicesAttribute{std::move(required)});
        type.Attribute(InitializeAfterServicesAttribute{std::move(after)});
    }
};

struct Last : Slotted<CoreService, 'A'> {
    // Needs B and also follows C if that is present. The unknown name at the end shows that an
    // after-list may mention services that do not exist.
    static void Describe(engine::Type<Last>& type) { Declare(type, {"IB"}, {"IC", "Halvenir.NoSuchService"}); }
    void OnInitialize() override { journal.emplace_back("+last"); }
    void OnDeinitialize() override { journal.emplace_back("-last"); }
};

/// Takes a second to start and to stop.
struct Slow : Slotted<AsyncCoreService, 'B'> {
    static void Describe(engine::Type<Slow>& type) { Declare(type, {Host}); }

    void OnInitialize(std::function<void(bool)> callback) override {
        // The entry is written before the callback, since the callback lets the next service start
        // and write its own.
        Core::FrameHookHost()->InvokeAfter([callback] { journal.emplace_back("+slow"), callback(true); }, 1);
    }

    void OnDeinitialize(std::function<void()> callback) override {
        // Relies on the host still running, which the requirement on it ensures.
        Core::FrameHookHost()->InvokeAfter([callback] { journal.emplace_back("-slow"), callback(); }, 1);
    }
};

// Requires A; with Last in A, which requires B, the two wait for each other.
struct Circular : Slotted<CoreService, 'B'> {
    static void Describe(engine::Type<Circular>& type) { Declare(type, {"IA"}); }
};

template <char Key>
struct Failing : Slotted<AsyncCoreService, Key> {
    // Declare comes from a base that depends on Key, so it has to be qualified to be found.
    static void Describe(engine::Type<Failing>& type) { Failing::Declare(type, {}); }
    // Reports failure at once and without an exception, unlike Throwing.
    void OnInitialize(std::function<void(bool)> callback) override { callback(false); }
    void OnDeinitialize(std::function<void()> callback) override { callback(); }
};

// Follows B. With Slow there the exception comes a second later, out of a frame instead of out of
// Boot.
struct Throwing : Slotted<CoreService, 'C'> {
    // Static, so that a test can mend the service before an instance exists.
    static inline bool isBroken = true;
    static void Describe(engine::Type<Throwing>& type) { Declare(type, {}, {"IB"}); }
    void OnInitialize() override {
        if (isBroken) throw std::runtime_error("out of order");
    }
};

struct Stubborn : Slotted<AsyncCoreService, 'B'> {
    static void Describe(engine::Type<Stubborn>& type) { Declare(type, {Host}); }
    void OnInitialize(std::function<void(bool)> callback) override { callback(true); }
    // Throws without calling its callback, so the core cannot count on hearing back.
    void OnDeinitialize(std::function<void()>) override { throw std::runtime_error("will not stop"); }
};

struct Restarter : Slotted<CoreService, 'C'> {
    static void Describe(engine::Type<Restarter>& type) { Declare(type, {Host}); }

    void OnInitialize() override {
        // The service owns this subscription, so the core can drop it while the instance is still
        // alive.
        Core::InitializationSucceeded.Add(this, [] { journal.emplace_back("heard"); });
    }

    void RestartOnUpdate() {
        // Keeps a raw pointer to the service inside callbacks that run during and after the
        // deinitialization, so the core must keep the instance alive until they are done.
        Core::FrameHookHost()->Update.Add(this, [this] {
            // Unsubscribes first, or the next frame would ask for another restart.
            Core::FrameHookHost()->Update.RemoveAll(this);
            Core::Deinitialize([this] { Core::Initialize([this](bool) { journal.push_back(farewell); }); });
            // Touches the service after the deinitialization was requested. The restart callback
            // may run before or after this, so the test looks for a part of the text.
            farewell += " too";
        });
    }

    // Long enough not to fit inside the string object, so using it after the service is gone would
    // touch freed memory.
    std::string farewell = "long enough to live on the heap";
};

struct States : Slotted<CoreService, 'C'>, IStateMachine {
    static void Describe(engine::Type<States>& type) { Declare(type, {}); }
    void StartUp() override { journal.emplace_back("start up"); }
    void ShutDown(std::function<void()> callback) override { journal.emplace_back("shut down"), callback(); }
    void ProcessBackRequest() override { journal.emplace_back("states"); }
};

struct Windows : Slotted<CoreService, 'B'>, IWindowFocus {
    static void Describe(engine::Type<Windows>& type) { Declare(type, {}); }
    bool OfferBackRequestToFocusedWindow() override { return handlesBack; }
    void HideFocusedWindow() override { journal.emplace_back("hide"); }
    bool handlesBack = false;
};

/// Neither keyed nor with declarations.
struct Direct : CoreService {
    static void Describe(engine::Type<Direct>& type) { type.Base<CoreService>(); }
    // The journal's size tells how many entries were written before this service's turn.
    void OnInitialize() override { servicesBefore = journal.size(); }
    std::size_t servicesBefore = 0;
};

/// Without a required list its after-list counts for nothing, so it starts before Direct, which it names.
struct Tardy : CoreService {
    static void Describe(engine::Type<Tardy>& type) {
        type.Base<CoreService>().Attribute(InitializeAfterServicesAttribute{{"Direct"}});
    }
    // Direct can be fetched here although its turn has not come, so instances exist before they
    // are initialized.
    void OnInitialize() override { isBeforeDirect = !Core::GetService<Direct>()->IsInitialized(); }
    bool isBeforeDirect = false;
};

// Plays the plugins service as well as its configuration and tracking parts, which is why the
// accessors return the object itself.
struct Hub : CoreService, Plugins::IPluginsService, Plugins::Configuration::IConfig, Plugins::Tracking::ITracking {
    static void Describe(engine::Type<Hub>& type) {
        type.Base<CoreService>().Base<IPluginsService>().Attribute(RequiredServicesAttribute{});
    }
    ITracking* Tracking() override { return this; }
    IConfig* Config() override { return this; }
    Plugins::Sys::ISystem* System() override { return nullptr; }
    void LogEvent(std::string_view name) override { journal.emplace_back(name); }
    std::string GetParameter(std::string_view key, std::string_view) const override {
        return key == "CORE_CONFIG_DIFF" ? patch : "";
    }
    // Public so that a test can swap the patch while the core is running.
    std::string patch = R"({"speed": 2})";
};

struct AwaitedHandler : Initialization::IRemoteConfigHandler {
    // Holds the core's callback until the test calls it. It is static because the core creates the
    // handler, not the test.
    static inline std::function<void()> release;
    static void Describe(engine::Type<AwaitedHandler>& type) { type.Base<IRemoteConfigHandler>(); }
    bool IsAwaitable() const override { return true; }
    void Initialize(std::function<void()> callback) override { release = std::move(callback); }
    void Deinitialize(std::function<void()> callback) override { callback(); }
};

// Being Tracked lets the fixture own event subscriptions, which Note and the exception test use.
class StartUpTest : public CoreTest, public engine::Tracked {
protected:
    StartUpTest() {
        journal.clear();
        Throwing::isBroken = true;
        testTypes.Add<ISlot<'A'>>("IA");
        testTypes.Add<ISlot<'B'>>("IB");
        testTypes.Add<ISlot<'C'>>("IC");
        testTypes.Add<Last>("Last");
        testTypes.Add<Slow>("Slow");
        testTypes.Add<Circular>("Circular");
        testTypes.Add<Failing<'B'>>("FailingB");
        testTypes.Add<Failing<'C'>>("FailingC");
        testTypes.Add<Throwing>("Throwing");
        testTypes.Add<Stubborn>("Stubborn");
        testTypes.Add<Restarter>("Restarter");
        testTypes.Add<States>("States");
        testTypes.Add<Windows>("Windows");
        testTypes.Add<Tardy>("Tardy");
        testTypes.Add<Direct>("Direct");
        testTypes.Add<Hub>("Hub");
        testTypes.Add<AwaitedHandler>("AwaitedHandler");
    }
    // The services end before their types are forgotten.
    ~StartUpTest() override { Stop(); }

    void Note(engine::Event<>& event, const char* text) {
        event.Add(this, [text] { journal.emplace_back(text); });
    }

private:
    /// Discovery starts every registered service, so these are there for these tests alone.
    engine::ScopedTypes testTypes;
};

TEST_F(StartUpTest, ServicesStartInDependencyOrderAndStopInReverse) {
    Note(Core::InitializationSucceeded, "succeeded");
    Note(Core::Deinitialized, "deinitialized");
    Boot(R"({"A": "Last", "B": "Slow", "C": "States"})");
    // The core is already running, and this callback is not called: "again" is missing from the
    // journal below.
    Core::Initialize([](bool) { journal.emplace_back("again"); });
    // Slow and Last have written their entries by then, so services without declarations start
    // after the declared ones.
    EXPECT_EQ(Core::GetService<Direct>()->servicesBefore, 2U);
    EXPECT_TRUE(Core::GetService<Tardy>()->isBeforeDirect);
    EXPECT_EQ(Core::GetService<ISlot<'B'>>(), Core::GetService<Slow>());
    // Published under the interface that the configuration filled, and under no other type.
    EXPECT_EQ(Core::Published<ISlot<'B'>>(), Core::GetService<Slow>());
    EXPECT_FALSE(Core::Published<Slow>());
    EXPECT_TRUE(Core::LoggerConfigurator());
    EXPECT_FALSE(Core::Audio() || Core::Adverts() || Core::Plugins());

    const auto resident = engine::Object::Create("Resident");
    // An object moved into the core's scene goes away with it, as the last check shows.
    engine::Scenes::Move(*resident, *Core::Scene());
    Core::Deinitialize();
    // Slow needs a second to stop, so the core is still busy here; two seconds cover it.
    EXPECT_TRUE(Core::IsDeinitializing());
    RunFor(2);
    EXPECT_THAT(journal,
                ElementsAre("+slow", "+last", "start up", "succeeded", "shut down", "-last", "-slow", "deinitialized"));
    EXPECT_FALSE(Core::IsInitialized() || Core::IsDeinitializing());
    EXPECT_FALSE(Core::Config() || Core::FrameHookHost() || Core::GetService<Slow>() || Core::RemoteConfigHandler());
    EXPECT_FALSE(resident);
}

TEST_F(StartUpTest, AMissingRequirementStopsItBeforeAnythingIsCreated) {
    Note(Core::InitializationFailed, "failed");
    Boot(R"({"A": "Last"})");
    ExpectError("Services required by 'Last' are not set up correctly.\nMissing required services: 'IB'.\nCheck");
    // Neither "+last" nor a frame hook host turns up, so the check comes before creation.
    EXPECT_THAT(journal, ElementsAre("failed"));
    EXPECT_FALSE(Core::FrameHookHost());
}

TEST_F(StartUpTest, AFailingServiceEndsItOnlyWhenItMatters) {
    // Three outcomes: C may fail, B may fail once its type is listed as ignored, and otherwise a
    // failing B ends the start before Last gets its turn.
    Boot(R"({"C": "FailingC"})");
    EXPECT_TRUE(Core::IsInitialized());
    Boot(R"({"B": "FailingB", "servicesFacade": {"ignoredInitializationFailureTypes": ["FailingB"]}})");
    EXPECT_TRUE(Core::IsInitialized());

    Boot(R"({"A": "Last", "B": "FailingB"})");
    ExpectError("Service that failed to initialize is 'FailingB'");
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_THAT(journal, testing::IsEmpty());
}

TEST_F(StartUpTest, BadDeclarationsAreNamed) {
    // A cycle and a type that does not implement the interface throw out of Boot. A type name that
    // cannot be found is merely logged, and the core starts with A unfilled.
    EXPECT_THAT([&] { Boot(R"({"A": "Last", "B": "Circular"})"); },
                ThrowsMessage<std::exception>(HasSubstr("Cyclic dependency found on item 'Last")));
    EXPECT_THAT([&] { Boot(R"({"A": "Slow"})"); },
                ThrowsMessage<std::exception>(HasSubstr("'Slow' is not an implementation of 'IA'")));
    Boot(R"({"A": "Nobody"})");
    ExpectError("The reflected type Nobody was not found");
    EXPECT_TRUE(Core::IsInitialized());
}

TEST_F(StartUpTest, AnExceptionNowOrFramesLaterLeavesItReadyForAnotherTry) {
    // Nothing delays the service here, so the exception reaches the caller of Boot directly.
    EXPECT_THROW(Boot(R"({"C": "Throwing"})"), std::runtime_error);
    EXPECT_FALSE(Core::IsInitializing());
    Boot(R"({"B": "Slow", "C": "Throwing"})");
    ExpectError("out of order");

    Throwing::isBroken = false;
    Core::Initialize();
    EXPECT_TRUE(RunUntil(Core::IsInitialized));
    RunFrames(1);
    // A single host object means that the failed attempts left none behind.
    EXPECT_EQ(std::ranges::count(engine::Scenes::AllRoots(), "FrameHookHost", &engine::Object::Name), 1);
}

TEST_F(StartUpTest, AServiceThatThrowsAsItStopsDoesNotHoldUpARestart) {
    Boot(R"({"B": "Stubborn"})");
    // The restart is asked for in the completion callback, which must come even though Stubborn
    // never calls its own.
    Core::Deinitialize([] { Core::Initialize([](bool) { journal.emplace_back("restarted"); }); });
    ExpectError("will not stop");
    EXPECT_THAT(journal, ElementsAre("restarted"));
    EXPECT_FALSE(Core::IsDeinitializing());
}

TEST_F(StartUpTest, AShutDownLeavesTheStatesAloneAndMayKeepTheInstances) {
    Boot(R"({"B": "Slow", "C": "States"})");
    // Drops "+slow" and "start up", so what remains comes from the shutdown alone. "shut down"
    // must not appear.
    journal.clear();
    Core::ShutDown(false);
    EXPECT_TRUE(Core::IsShuttingDown());
    RunFor(2);
    EXPECT_THAT(journal, ElementsAre("-slow"));
    EXPECT_FALSE(Core::IsShuttingDown() || Core::IsInitialized());
    // With false the instances are kept: the host can still be fetched but is no longer
    // initialized.
    EXPECT_FALSE(Core::FrameHookHost()->IsInitialized());
}

TEST_F(StartUpTest, AServiceOutlivesTheRestartThatItAsksForButDoesNotHearOfIt) {
    // Once without a slow service and once with one that spreads the stop and the start over many
    // frames.
    for (const char* config : {R"({"C": "Restarter"})", R"({"B": "Slow", "C": "Restarter"})"}) {
        Boot(config);
        // Held weakly, so the test does not itself keep the old instance alive.
        const std::weak_ptr<Restarter> old = Core::GetService<Restarter>();
        old.lock()->RestartOnUpdate();
        journal.clear();
        RunFor(3);
        EXPECT_TRUE(Core::IsInitialized());
        EXPECT_TRUE(old.expired());
        // The new instance hears the restart succeed; a second entry would come from the old one,
        // whose subscription should be gone.
        EXPECT_EQ(std::ranges::count(journal, "heard"), 1);
        EXPECT_THAT(journal, testing::Contains(HasSubstr("on the heap")));
    }
}

TEST_F(StartUpTest, ItWaitsToBeAskedAndForAnAwaitableHandler) {
    Boot(R"({"servicesFacade": {"initializeCoreAutomatically": false, "waitForRemoteConfig": true,
                                "remoteConfigHandlerTypeName": "AwaitedHandler"}})");
    // Boot has loaded the configuration without starting the core.
    EXPECT_TRUE(Core::Config());
    Core::Initialize();
    RunFrames(3);
    EXPECT_TRUE(Core::IsInitializing());
    // Services are not created until the handler reports back.
    EXPECT_FALSE(Core::FrameHookHost());
    // Empties the static before the call, so no finished callback is left for a later test.
    std::exchange(AwaitedHandler::release, {})();
    EXPECT_TRUE(Core::IsInitialized());
}

TEST_F(StartUpTest, AHubDeliversPatchesAndHearsOfAChangedConfiguration) {
    Boot(R"({"speed": 1, "servicesFacade": {"servicesConfig": {"pluginsServiceType": "Hub"}}})");
    // The patch differs from the loaded configuration, which is reported through tracking, and
    // speed goes from 1 to 2.
    EXPECT_THAT(journal, ElementsAre("core_config_hash_mismatch"));
    EXPECT_EQ(Core::Config()->GetProperty("speed")->Value(), "2");

    const auto hub = Core::GetService<Hub>();
    hub->patch = R"({"speed": 3})";
    // The event makes the core fetch the parameter again, so the new patch has to be in place
    // first.
    hub->NewConfigDownloaded.Raise();
    EXPECT_EQ(Core::Config()->GetProperty("speed")->Value(), "3");
}

TEST_F(StartUpTest, TheBackKeyGoesToTheWindowThenTheStatesThenHides) {
    Boot(R"({"B": "Windows"})");
    // The window declines and there are no states, so the focused window is hidden.
    Core::RequestBack();
    Boot(R"({"B": "Windows", "C": "States"})");
    // The window declines again, but the states now take the request.
    Core::RequestBack();
    Core::GetService<Windows>()->handlesBack = true;
    // The window accepts, so nothing more is written.
    Core::RequestBack();
    EXPECT_THAT(journal, ElementsAre("hide", "start up", "states"));
}

TEST_F(StartUpTest, ContentCanAskForTheBackKey) {
    Boot(R"({"B": "Windows"})");
    Events::Event clicked;
    Events::EventAction& action = clicked.actions.emplace_back();
    // Content names the target with plain strings; the event has to find Core and its method
    // through reflection.
    action.classType = "Core";
    action.classMethod = "RequestBack";
    clicked.Initialize();
    clicked.Execute();
    EXPECT_THAT(journal, ElementsAre("hide"));
}

TEST_F(StartUpTest, TheExceptionPolicyFollowsTheConfiguration) {
    Exceptions::WouldThrow.Add(this, [](const std::exception& error) { journal.emplace_back(error.what()); });
    // With no configuration loaded yet, the exception is passed to WouldThrow and not thrown.
    Exceptions::Throw(std::out_of_range("early"));
    Boot(R"({"diagnostics": {"throwExceptions": false}})");
    Exceptions::Throw(std::out_of_range("quiet"));
    ExpectError("Exception has not been thrown! quiet");
    EXPECT_THAT(journal, ElementsAre("early", "quiet"));

    // The setting is given as a text in capitals and still counts as true, and the change applies
    // without a restart.
    Config::ConfigTools::ApplyPatch(R"({"diagnostics": {"throwExceptions": "TRUE"}})", false);
    EXPECT_THROW(Exceptions::Throw(std::out_of_range("loud")), std::out_of_range);
}

}  // namespace
