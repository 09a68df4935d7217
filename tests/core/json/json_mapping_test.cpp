/*
 * Exercises the mapping between JSON text and reflected C++ objects: what survives a round trip,
 * what falls back to a default and what throws. The sample types describe their fields to the
 * reflection system, and the fixture's constructor registers them under the names that the JSON
 * carries in core_InstanceType, so it has to run before a conversion. Whole objects go through
 * DeserializeFromString and SerializeToString, while Converted drives the scalar parser and writer
 * directly. Between text and object lies a property tree, which puts plain values before nested
 * ones; some expected orders follow from that.
 */
#include "core/json/json.h"
#include "core/json/json_scalars.h"
#include "core/properties/property_tree.h"
#include "core/support/core_test.h"

namespace Halvenir::Serialization::Json {
namespace {

using engine::Boxed;
using engine::OrderedMap;

enum class Gear { Neutral, One, Two };

struct Part {
    // Being abstract, a Part in JSON has to name a concrete type: {"mass":1} without
    // core_InstanceType makes reading throw.
    static void Describe(engine::Type<Part>& type) { type.Abstract().Field("mass", &Part::mass); }
    virtual ~Part() = default;
    int mass = 1;
};

struct Wheel : Part, IDeserializationCallback {
    static void Describe(engine::Type<Wheel>& type) {
        // The former name keeps JSON that still says Test.Tyre readable.
        type.Base<Part>().Base<IDeserializationCallback>().FormerName("Test.Tyre");
        type.Field("spare", &Wheel::spare);
    }
    // Copies mass to show that the callback runs after the fields are filled, inherited ones
    // included: JSON with mass 9 leaves 9 here, not the initial 1.
    void OnDeserialization() override { massWhenTold = mass; }
    std::shared_ptr<Part> spare;
    int massWhenTold = 0;
};

// Registered, but related to neither Part nor Car. The counter shows that a type that does not fit
// is turned down before an instance is constructed.
struct Stranger {
    static inline int made = 0;
    Stranger() { ++made; }
};

struct Plate : ICustomJsonSerialization {
    static void Describe(engine::Type<Plate>& type) { type.Base<ICustomJsonSerialization>(); }
    std::shared_ptr<PropertyTree> Serialize() const override { return GetPropertyTreeFromJson("[\"" + text + "\"]"); }
    // Array items are keyed by their index, so the single text of ["AB 1"] is the property "0".
    void Deserialize(const std::shared_ptr<PropertyTree>& tree) override { text = tree->GetProperty("0")->Value(); }
    std::string text;
};

struct Car {
    static void Describe(engine::Type<Car>& type) {
        type.Field("name", &Car::name).Attribute(SerializeToJsonAs{"n"});
        type.Field("gear", &Car::gear);
        type.Field("topGear", &Car::topGear).Attribute(SerializeToJsonAsString{});
        type.Field("note", &Car::note);
        type.Field("parts", &Car::parts);
        type.Field("ratios", &Car::ratios);
        type.Field("grid", &Car::grid);
        type.Field("plate", &Car::plate);
        type.Field("secret", &Car::secret).Attribute(DontSerializeToJson{});
        type.Field("cache", &Car::cache).Attribute(NonSerialized{});
    }
    std::string name = "default";
    Gear gear = Gear::One;
    Gear topGear = Gear::Two;
    std::optional<std::string> note;
    std::vector<std::shared_ptr<Part>> parts;
    // The initial entry shows that reading replaces a map instead of adding to it: the round trip
    // gives back Two and One, without Neutral.
    OrderedMap<Gear, float> ratios{{Gear::Neutral, 0}};
    engine::Array<int, 2> grid;
    Plate plate;
    int secret = 5;
    int cache = 6;
};

class JsonMappingTest : public CoreTest {
protected:
    JsonMappingTest() {
        engine::TypeModule types("Test");
        types.AddEnum<Gear>("Test.Gear", {{"Neutral", Gear::Neutral}, {"One", Gear::One}, {"Two", Gear::Two}});
        types.Add<Part>("Test.Part");
        types.Add<Wheel>("Test.Wheel");
        types.Add<Stranger>("Test.Stranger");
        types.Add<Plate>("Test.Plate");
        types.Add<Car>("Test.Car");
    }

    /// The text as its type writes it again, with "!" in front if it did not convert.
    template <class T>
    static std::string Converted(std::string_view text) {
        // Value-initialized, so that a failed parse has a defined result to show: "256" as a
        // uint8_t gives "!0".
        T value{};
        const bool isParsed = TryParseValueType(engine::ValueOf(value), text);
        return (isParsed ? "" : "!") + ObjectValueToString(engine::ValueOf(value));
    }
};

TEST_F(JsonMappingTest, AnObjectSurvivesTheRoundTrip) {
    // The members stand in the order in which they are written, a derived type's fields before its
    // inherited ones, so that the text can be compared whole. gear is the number 2 for Two, while
    // SerializeToJsonAsString turns topGear into a name. secret and cache do not appear.
    const std::string text = R"({"n":"a\"b","gear":2,"topGear":"One","note":null,)"
                             R"("parts":[{"core_InstanceType":"Test.Wheel, Test","spare":null,"mass":9}],)"
                             R"("ratios":{"Two":1.5,"One":3},"grid":[[1,2,3],[4,5,6]],"plate":["AB 1"]})";
    const auto car = DeserializeFromString<Car>(text);
    EXPECT_EQ(car->name, "a\"b");
    // The grid is stored row by row: with three columns, index 3 is the first item of the second
    // row.
    EXPECT_EQ(car->grid.at(3), 4);
    EXPECT_EQ(dynamic_cast<Wheel&>(*car->parts.at(0)).massWhenTold, 9);
    EXPECT_EQ(SerializeToString(*car), text);

    // With SerializeToJsonAs among the ignored attributes, the name field that carries it no
    // longer opens the output.
    const std::type_info* ignored[] = {&typeid(SerializeToJsonAs)};
    EXPECT_TRUE(Serialize(engine::ValueOf(*car), ignored).starts_with(R"({"gear")"));
}

TEST_F(JsonMappingTest, ReadingIsTolerant) {
    // An instance type that cannot be found falls back to the requested Car, and unknown members
    // are skipped. The field's own name is accepted beside its alias "n", and the text "null"
    // empties the string.
    const auto car = DeserializeFromString<Car>(
        R"({"core_InstanceType":"Gone","unknown":{},"secret":1,"cache":1,"name":"null","gear":"two",)"
        R"("parts":[{"core_InstanceType":"Test.Tyre"},null]})");
    ExpectError("Can't parse and match type for field: gear with value 'two'");
    // Names of enum values are case-sensitive. The failed "two" leaves the zero value Neutral, not
    // the initial One, whereas topGear, which the JSON does not mention, keeps its initial value.
    EXPECT_EQ(car->gear, Gear::Neutral);
    EXPECT_EQ(car->topGear, Gear::Two);
    EXPECT_EQ(car->name, "");
    // Both fields are left out of reading too, so the initial 5 and 6 remain.
    EXPECT_EQ(car->secret + car->cache, 11);
    // The null was second in the text, but plain values come before objects in the tree.
    EXPECT_THAT(car->parts, testing::ElementsAre(testing::IsNull(), testing::NotNull()));
}

TEST_F(JsonMappingTest, WhatDoesNotFitItsFieldThrows) {
    // In order: a type that is no Part, a type that is no Car, an abstract element type, a text
    // for a list, an object for a string, and a map in which "1" and "One" are the same key.
    for (const char* text :
         {R"({"parts":[{"core_InstanceType":"Test.Stranger"}]})", R"({"core_InstanceType":"Test.Stranger"})",
          R"({"parts":[{"mass":1}]})", R"({"parts":"text"})", R"({"name":{}})", R"({"ratios":{"1":1,"One":2}})"}) {
        EXPECT_THROW(DeserializeFromString<Car>(text), std::invalid_argument) << text;
    }
    EXPECT_EQ(Stranger::made, 0);
}

TEST_F(JsonMappingTest, WritingACycleThrows) {
    const auto wheel = std::make_shared<Wheel>();
    wheel->spare = wheel;
    EXPECT_THROW(SerializeToString(wheel), std::invalid_argument);
    // The wheel owns itself through spare; without the reset it would never be freed.
    wheel->spare.reset();
}

TEST_F(JsonMappingTest, UntypedJsonBecomesTextsArraysAndMaps) {
    // With no type to aim for, 1 and true become texts while null stays null. The object moves
    // behind the 3, since plain values come first.
    EXPECT_EQ(SerializeToString(DeserializeFromString<std::vector<Boxed>>(R"([1,{"v":[true,null]},3])")),
              R"(["1","3",{"v":["true",null]}])");
    const auto tree = GetPropertyTreeFromJson(R"({"core_InstanceType":"Test.Car"})");
    // Asking for a PropertyTree hands back the very same tree; the instance type inside it is not
    // followed.
    EXPECT_EQ(DeserializeFromPropertyTree<PropertyTree>(tree), tree);
}

TEST_F(JsonMappingTest, ScalarsConvertWithoutTheLocale) {
    using engine::DateTime;
    using engine::TimeSpan;
    // Parentheses or a trailing minus make a number negative, and a float is written with seven
    // significant digits, so "(1,234.56789)" gives -1234.568. One character converts to its own
    // code ("7" is 55), but "65" is read as the code itself. An enum keeps a number that has no
    // name. A lone "3" is a time span of three days.
    const std::pair<std::string, const char*> cases[] = {
        {Converted<bool>(" TRUE "), "true"},
        {Converted<bool>("1"), "!false"},
        {Converted<int>(" +42 "), "42"},
        {Converted<int>("1.0"), "!0"},
        {Converted<std::uint8_t>("256"), "!0"},
        {Converted<std::int64_t>("-9223372036854775808"), "-9223372036854775808"},
        {Converted<float>("(1,234.56789)"), "-1234.568"},
        {Converted<float>("1e15-"), "-1E+15"},
        {Converted<float>("-Infinity"), "-Infinity"},
        {Converted<float>("1e99"), "!0"},
        {Converted<float>("--1"), "!0"},
        {Converted<double>(".1e-4"), "1E-05"},
        {Converted<char16_t>("7"), "55"},
        {Converted<char16_t>("65"), "65"},
        {Converted<Gear>("7"), "7"},
        {Converted<DateTime>("2024-02-29T23:59:58.9Z"), "2024-02-29T23:59:58"},
        {Converted<DateTime>("12/31/1969 1:05 PM"), "1969-12-31T13:05:00"},
        {Converted<DateTime>("2023-02-29"), "!0001-01-01T00:00:00"},
        {Converted<TimeSpan>("-2.03:04:05.5"), "-2.03:04:05.5000000"},
        {Converted<TimeSpan>("3"), "3.00:00:00"},
        {Converted<TimeSpan>("0:61"), "!00:00:00"},
    };
    for (const auto& [converted, expected] : cases) EXPECT_EQ(converted, expected);
}

}  // namespace
}  // namespace Halvenir::Serialization::Json
