/*
 * Checks observable properties and the property trees built from them: when events are raised, how
 * paths are resolved and how one tree is merged into another. Trees are mostly read from JSON and
 * compared as JSON, so the expected texts show plain values before subtrees. Update is the
 * operation with the strictest order, since values are merged before listeners are told.
 */
#include <cmath>

#include "core/json/json_text.h"
#include "core/properties/property_tree.h"
#include "core/support/core_test.h"

namespace Halvenir {
namespace {

using Serialization::Json::GetJsonFromPropertyTree;
using Serialization::Json::GetPropertyTreeFromJson;
using testing::ElementsAre;

class PropertiesTest : public CoreTest {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(PropertiesTest, OnlyARealChangeRaisesTheEventsInOrder) {
    SmartProperty<float> property(1);
    std::vector<std::string> heard;
    // The listeners are added in the reverse of the expected order, so the result reflects the
    // property's own order and not that of subscription.
    property.SmartPropertyValueChanged.AddUnowned(
        [&](ISmartProperty& changed) { heard.push_back(changed.ToString()); });
    property.ValueChangedFrom.AddUnowned(
        [&](float now, float before) { heard.push_back(fmt::format("{}<{}", now, before)); });
    property.ValueChanged.AddUnowned([&](float now) { heard.push_back(fmt::format("={}", now)); });

    // Equal to the initial value, so nothing is heard.
    property.SetValue(1);
    property.SetValue(2.5f);
    EXPECT_THAT(heard, ElementsAre("=2.5", "2.5<1", "2.5"));

    // Update reports the change but raises no event. The SetValue after it finds NaN already
    // stored and has to treat it as equal, though NaN == NaN is false; otherwise the count would
    // rise above 3.
    EXPECT_TRUE(property.Update(NAN));
    property.SetValue(NAN);
    EXPECT_EQ(heard.size(), 3);
}

TEST_F(PropertiesTest, UntypedAccessChecksTheType) {
    const auto property = ISmartProperty::TypeFor(engine::TypeOf<int>())->Create().As<ISmartProperty>();
    property->SetUntypedValue(engine::Box(7));
    // Neither a float nor an empty box is converted for an int property, and the 7 stays in place
    // after both attempts.
    EXPECT_ANY_THROW(property->SetUntypedValue(engine::Box(7.5f)));
    EXPECT_ANY_THROW(property->SetUntypedValue({}));
    EXPECT_EQ(*property->UntypedValue().As<int>(), 7);

    const auto tree = std::make_shared<PropertyTree>();
    SmartProperty<std::shared_ptr<PropertyTree>> holder;
    EXPECT_EQ(holder.ToString(), "null");
    holder.SetUntypedValue(engine::Box(tree));
    // The box gives back the same tree object, not a copy.
    EXPECT_EQ(holder.UntypedValue().As<PropertyTree>(), tree);
}

TEST_F(PropertiesTest, PathsLeadThroughSubtrees) {
    PropertyTree tree;
    // Asking for a missing property creates it along with the subtrees s and t.
    tree.GetProperty("s/t/v", "default")->SetValue("set");
    // AddProperty does not split its key, so "a/b" becomes one literal name.
    tree.AddProperty("a/b", "literal");
    EXPECT_EQ(GetJsonFromPropertyTree(tree), R"({"a/b":"literal","s":{"t":{"v":"set"}}})");

    EXPECT_TRUE(tree.ContainsPropertyKey("s/t/v"));
    EXPECT_TRUE(tree.ContainsKey("s/t"));
    EXPECT_FALSE(tree.ContainsPropertyTreeKey("s/t/v"));
    // The Contains methods do split at the slash and miss the literal key, whereas GetProperty
    // finds it.
    EXPECT_FALSE(tree.ContainsPropertyKey("a/b"));
    EXPECT_EQ(tree.GetProperty("a/b")->Value(), "literal");

    // The log names the part of the path that was left when the search stopped: s exists, b does
    // not.
    EXPECT_FALSE(tree.GetPropertyTree("s/b/c"));
    EXPECT_TRUE(log.Has("Requested path b/c cannot be resolved"));
    EXPECT_THROW(tree.AddProperty("a/b", "again"), std::invalid_argument);
    EXPECT_THROW(tree.AddPropertyTree("s", std::make_shared<PropertyTree>()), std::invalid_argument);
}

TEST_F(PropertiesTest, MergeNeverDeletes) {
    // Array items merge by index, so "1" changes the second item. A subtree gives way to null, but
    // a plain value such as 5 leaves it alone. A plain value, in turn, gives way to an array.
    const char* cases[][3] = {
        {R"({"a":1,"b":2})", R"({"b":3,"c":4})", R"({"a":1,"b":3,"c":4})"},
        {R"({"x":[1,2,3]})", R"({"x":{"1":9}})", R"({"x":[1,9,3]})"},
        {R"({"x":1})", R"({"x":[2]})", R"({"x":[2]})"},
        {R"({"x":{"y":1}})", R"({"x":null})", R"({"x":null})"},
        {R"({"x":{"y":1}})", R"({"x":5})", R"({"x":{"y":1}})"},
        {R"({"x":1})", R"({"x":"two, \"words\""})", R"({"x":"two, \"words\""})"},
    };
    for (const auto& [before, patch, after] : cases) {
        const auto tree = GetPropertyTreeFromJson(before);
        tree->Update(*GetPropertyTreeFromJson(patch));
        EXPECT_EQ(GetJsonFromPropertyTree(*tree), after);
    }
}

TEST_F(PropertiesTest, ListenersSeeALevelOnlyOnceItIsMerged) {
    const auto tree = GetPropertyTreeFromJson(R"({"a":1,"b":2,"same":0})");
    std::vector<std::string> heard;
    tree->ObjectChanged.AddUnowned([&] { heard.push_back("tree"); });
    // The patch repeats the value 0, so this listener must stay silent.
    tree->GetProperty("same")->ValueChanged.AddUnowned([&] { heard.push_back("same"); });
    // Reads b while a is being announced: "b=6" proves that b was merged before a's listeners ran.
    tree->GetProperty("a")->ValueChanged.AddUnowned([&] { heard.push_back("b=" + tree->GetProperty("b")->Value()); });

    tree->Update(*GetPropertyTreeFromJson(R"({"a":5,"b":6,"same":0,"new":1,"sub":{}})"));
    // The tree is announced once, after its properties, although several members changed or were
    // added.
    EXPECT_THAT(heard, ElementsAre("b=6", "tree"));
}

}  // namespace
}  // namespace Halvenir
