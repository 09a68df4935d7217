/*
 * Follows properties through their life: how they are created, typed, converted, moved between
 * containers, saved, loaded and removed. A test boots the data service with a configuration,
 * changes properties and starts again, because what counts is often what the next run finds.
 * Number, a helper for int properties, gives -1 for one that has no stored value, so -1 after a
 * restart means that nothing was kept. Errors a test provokes on purpose are named with
 * ExpectError.
 */
#include "data/data_commands.h"
#include "data/properties/property_data.h"
#include "data/support/data_test.h"
#include "engine/scene/object.h"

using namespace Halvenir;
using testing::ElementsAre;

namespace {

struct Medal {
    static void Describe(engine::Type<Medal>& type) { type.Field("rank", &Medal::rank); }
    int rank = 0;
};

// Left without a registration on purpose, to see what a program that forgot it is told.
struct Forgotten {};

struct Doubler : Data::ISmartPropertyConverter {
    static void Describe(engine::Type<Doubler>& type) { type.Base<ISmartPropertyConverter>(); }

    std::shared_ptr<ISmartProperty> ConvertSmartProperty(const std::shared_ptr<ISmartProperty>& property) override {
        // The cast is to a reference, so a property that is not an int throws std::bad_cast.
        // OutliveAConverterThatThrows relies on it.
        return std::make_shared<SmartProperty<int>>(2 * dynamic_cast<SmartProperty<int>&>(*property).Value());
    }
};

class Properties : public DataTest {
protected:
    // converters is pasted in between the brackets as it stands, so the names must come with their
    // JSON quotes. Without it the list is empty and the definition just ties the key to its
    // container.
    static std::string Defining(std::string_view key, std::string_view converters = {}) {
        return fmt::format(R"("propertiesDefinitions": [{{"key": "{0}", "converters": [{1}]}}])", key, converters);
    }

    void RecordSaves() {
        Data()->WillSaveContainer.AddUnowned([this](const std::string& key) { saves.push_back(key); });
    }

    // The containers' keys in the order in which their saves were announced.
    std::vector<std::string> saves;
};

TEST_F(Properties, AreOneObjectPerKeyAndRefuseAnotherTypeOrContainer) {
    BootData(Container("Local") + "," + Container("Other"));
    const auto score = Number("score");
    EXPECT_EQ(Data()->GetProperty<int>("score"), score);
    EXPECT_EQ(Data()->GetPropertyValueType("score"), &engine::TypeOf<int>());
    EXPECT_EQ(Data()->GetPropertyType("score"), &engine::TypeOf<SmartProperty<int>>());

    // Another type gives null and an error, while another container gives the existing object and
    // an error. The property stays in "Local" in both cases.
    EXPECT_EQ(Data()->GetProperty<float>("score"), nullptr);
    ExpectError("already created with different type");
    EXPECT_EQ(Number("score", "Other"), score);
    ExpectError("from two different data containers: 'Local' and 'Other'");
    EXPECT_TRUE(Data()->GetProperties("Other").empty());
}

TEST_F(Properties, OfAnOwnTypeTakeOneLineAndAForgottenLineIsNamed) {
    // The type and its property are both registered before the boot.
    engine::TypeModule("Tests").Add<Medal>("Medal");
    SmartProperty<Medal>::Register();
    Boot();
    Data()->GetProperty<Medal>("medal")->MutableValue().rank = 3;

    EXPECT_THAT([] { Data()->GetProperty<Forgotten>("lost"); },
                testing::ThrowsMessage<std::logic_error>(testing::ContainsRegex("'lost'.*Forgotten>::Register\\(\\)")));
    // A temporary property is not stored and does without the registration. Asking for the same
    // key as a stored one then fails like a first request.
    EXPECT_NE(Data()->GetTemporaryProperty<Forgotten>("passing"), nullptr);
    EXPECT_THROW(Data()->GetProperty<Forgotten>("passing"), std::logic_error);

    RestartProgram();
    EXPECT_EQ(Data()->GetProperty<Medal>("medal")->Value().rank, 3);
}

TEST_F(Properties, CanBeMadeFromATypeKnownAtRunTime) {
    Boot();
    const auto made = Data()->GetProperty("lives", engine::TypeOf<int>(), engine::Box(3), "Local");
    EXPECT_EQ(made, Number("lives"));
    EXPECT_EQ(Number("lives")->Value(), 3);
    // An int in the box is not converted to the float asked for, and the failed call leaves no
    // property behind.
    EXPECT_THROW(Data()->GetProperty("speed", engine::TypeOf<float>(), engine::Box(3), "Local"), std::exception);
    EXPECT_FALSE(Data()->ContainsPropertyKey("speed"));
}

TEST_F(Properties, WithoutAContainerAreSavedOnlyOnceTheyGetOne) {
    Boot();
    Data()->GetTemporaryProperty<int>("passing", 1);
    Data()->GetTemporaryProperty<int>("staying", 2);
    Number("astray", "Nowhere")->SetValue(3);
    ExpectError("'Nowhere' is not valid data container");
    const Outcome save;
    Data()->SaveProperty("passing", save);
    EXPECT_TRUE(save.HasFailed());
    // Asking for the temporary property with a container gives it one and keeps its value, so it
    // is stored from here on.
    Number("staying");

    RestartProgram();
    EXPECT_EQ(Number("passing")->Value(), -1);
    EXPECT_EQ(Number("staying")->Value(), 2);
    EXPECT_EQ(Number("astray")->Value(), -1);
}

TEST_F(Properties, RaiseTheirEventsWhenCreatedAndRemovedButNotWhenLoaded) {
    Boot();
    Number("old");
    RestartProgram();
    std::vector<std::string> events;
    Data()->PropertyCreated.AddUnowned([&](const std::string& key) { events.push_back("created " + key); });
    Data()->PropertyRemoved.AddUnowned([&](const std::string& key) { events.push_back("removed " + key); });
    Data()->PropertyDeleted.AddUnowned([&](const std::string& key) { events.push_back("deleted " + key); });
    Number("old");
    Number("new");
    // One removal raises both events, removed before deleted. The second finds nothing, returns
    // false and raises none.
    EXPECT_TRUE(Data()->RemoveProperty("old"));
    EXPECT_FALSE(Data()->RemoveProperty("old"));
    EXPECT_THAT(events, ElementsAre("created new", "removed old", "deleted old"));
}

TEST_F(Properties, AskedForBeforeTheirContainerLoadsTakeTheStoredValue) {
    BootData(Container("Local"));
    Number("first")->SetValue(1);
    Number("second")->SetValue(2);
    BootData(Container("Local", BinaryLayout, R"("initializeAutomatically": false)"));
    // Created before its container has loaded. The stored value has to arrive in this same object
    // later, as the caller already holds it.
    const auto first = Number("first");
    first->ValueChanged.AddUnowned([] { throw std::runtime_error("A rude observer"); });

    const Outcome early;
    // Has to fail, since the container does not yet know its stored values and saving could put
    // fresh ones in their place.
    Data()->SaveImmediately("Local", early);
    EXPECT_TRUE(early.HasFailed());
    const Outcome load;
    Data()->InitializeDataContainer("Local", load);
    EXPECT_TRUE(load.HasSucceeded());
    // The observer's exception is logged and the loading goes on: "second" still gets its value.
    ExpectError("A rude observer");
    EXPECT_EQ(first->Value(), 1);
    EXPECT_EQ(Number("second")->Value(), 2);
}

TEST_F(Properties, GoThroughEachConverterOnceOrThroughNone) {
    engine::TypeModule("Tests").Add<Doubler>("Doubler");
    const auto bootWith = [&](std::string_view converters) {
        BootData(Container("Local", BinaryLayout, Defining("score", converters)));
        return Number("score")->Value();
    };
    // A new property counts its converters as done, so the 5 set afterwards is not doubled at the
    // next start.
    bootWith(R"("Doubler")");
    Number("score")->SetValue(5);
    EXPECT_EQ(bootWith(R"("Doubler")"), 5);
    // The first converter is done and the second is due, but the third cannot be created, so none
    // is applied and the value stays 5.
    EXPECT_EQ(bootWith(R"("Doubler", "Doubler", "Missing")"), 5);
    ExpectError("Unable to create converter 'Missing'");
    // One of three is done, which leaves two: 5 * 2 * 2 = 20. The next start finds all three done
    // and leaves the 20 alone.
    EXPECT_EQ(bootWith(R"("Doubler", "Doubler", "Doubler")"), 20);
    EXPECT_EQ(bootWith(R"("Doubler", "Doubler", "Doubler")"), 20);
}

TEST_F(Properties, StayWhereTheyAreWhenAnInvalidContainerIsNamed) {
    Boot();
    Number("score")->SetValue(7);
    RestartProgram();
    Number("score", "Nowhere");
    ExpectError("'Nowhere' is not valid data container");
    const Outcome move;
    Data()->MoveProperties("Local", "Nowhere", move);
    EXPECT_TRUE(move.HasFailed());
    ExpectError("not a valid data container");

    // Neither the wrong name nor the failed move may cost the property its place in "Local".
    RestartProgram();
    EXPECT_EQ(Number("score")->Value(), 7);
}

TEST_F(Properties, MovedByTheConfigurationReachTheirTargetBeforeTheyLeaveTheirSource) {
    for (const std::string& layout : {BinaryLayout, PerKeyLayout}) {
        BootData(Container("Local", layout) + "," + Container("Other", layout));
        Number("score")->SetValue(7);
        // The definition under "Other" claims the property that the last run stored in "Local".
        BootData(Container("Local", layout) + "," + Container("Other", layout, Defining("score")));
        saves.clear();
        RecordSaves();
        Data()->SaveImmediately("Local");
        // The target is saved first, so that a kill between the two saves leaves the property in
        // both containers and not in neither.
        EXPECT_THAT(saves, ElementsAre("Other", "Local"));

        RestartAfterKill();
        EXPECT_TRUE(Data()->GetProperties("Local").empty());
        EXPECT_EQ(Number("score", "Other")->Value(), 7);
        // Empties the storage, so that the second layout does not start with the first one's data.
        Data()->ClearAll();
        Core::Deinitialize();
    }
}

TEST_F(Properties, OutliveAConverterThatThrows) {
    engine::TypeModule("Tests").Add<Doubler>("Doubler");
    BootData(Container("Local"));
    Data()->SetPropertyValue<std::string>("name", "Ann");
    BootData(Container("Local", BinaryLayout, Defining("name", R"("Doubler")")));
    // Doubler cannot take a string property and throws. The error is logged and the value stays as
    // it was stored.
    ExpectError("will not be updated");
    EXPECT_EQ(Data()->GetProperty<std::string>("name")->Value(), "Ann");
}

TEST_F(Properties, AreMovedAndSavedAgainThoughAHandlerOfTheSaveThrows) {
    BootData(Container("Local") + "," + Container("Other"));
    Number("score");
    const auto handler = Data()->WillSaveContainer.AddUnowned([] { throw std::runtime_error("A bad handler"); });
    const Outcome move;
    Data()->MoveProperties("Local", "Other", move);
    EXPECT_TRUE(move.HasSucceeded());
    ExpectError("A bad handler");

    // With the handler gone, an ordinary save has to work again, which shows that the exception
    // left no save pending.
    Data()->WillSaveContainer.Remove(handler);
    const Outcome save;
    Data()->Save("Other", save);
    EXPECT_TRUE(Await(save));
}

TEST_F(Properties, MovedTwiceLeaveNoStaleCopyBehind) {
    BootData(Container("Local") + "," + Container("Last") + "," + Container("Middle"));
    const auto score = Number("score");
    // Not awaited, so the second move may start while this one is still at work.
    Data()->MoveProperties("Local", "Middle");
    // Changed between the moves, so that a copy from before can be told apart by its value.
    score->SetValue(2);
    const Outcome move;
    Data()->MoveProperties("Middle", "Last", move);
    EXPECT_TRUE(Await(move));

    RestartAfterKill();
    EXPECT_TRUE(Data()->GetProperties("Last").Contains("score"));
    EXPECT_EQ(Number("score", "Last")->Value(), 2);
}

TEST_F(Properties, CanBeSetByAConfigurableEvent) {
    Boot();
    const auto param = engine::Object::Create("Cheat")->Add<Halvenir::Data::SetPropertyParam<bool>>();
    param->propertyKey = "isRich";
    param->propertyValue = true;
    // The class and the method are named by text and looked up at run time, so renaming either in
    // the code has to be matched here.
    Events::EventAction action;
    action.actionType = Events::ActionType::Static;
    action.classType = "Halvenir.Data.DataCommands";
    action.classMethod = "SetBoolProperty";
    action.parameterType = Events::ParameterType::Component;
    action.parameters.parametersComponent = param;
    action.Initialize();
    action.Execute();
    EXPECT_TRUE(Data()->GetProperty<bool>("isRich")->Value());
}

}  // namespace
