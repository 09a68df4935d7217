/*
 * Exercises looking up types by text: current names, names they used to have, generic names with
 * nested arguments, and filtered lists of inheriting types. The fixture registers a few container
 * types on top of the core's own, and the tests then query the registry directly, without booting
 * the core.
 */
#include "core/utility/reflection_utility.h"

#include "core/config/config_node.h"
#include "core/properties/property_tree.h"
#include "core/support/core_test.h"

namespace Halvenir::Utility {
namespace {

using engine::TypeOf;
using Trees = std::vector<std::shared_ptr<PropertyTree>>;

class ReflectionUtilityTest : public CoreTest {
protected:
    // The base constructor has already registered the core types, so `PropertyTree` can be used
    // here. Without these two lines the array case and the list-of-trees case would have no type
    // to find.
    ReflectionUtilityTest() {
        engine::TypeModule("Core").AddContainer<engine::Array<std::shared_ptr<PropertyTree>>>();
        SmartProperty<Trees>::Register();
    }
};

TEST_F(ReflectionUtilityTest, FindsTypesByCurrentAndFormerNames) {
    // A former name matches exactly as it was registered: bare `Halvenir.Data.Container` is found,
    // but with `, Core` behind it the result is null. It also works as an array element and deep
    // inside generic arguments.
    const std::pair<const char*, const engine::TypeInfo*> cases[] = {
        {"Halvenir.PropertyTree", &TypeOf<PropertyTree>()},
        {"Halvenir.PropertyTree, Core, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", &TypeOf<PropertyTree>()},
        {"Halvenir.Data.Container", &TypeOf<PropertyTree>()},
        {"Halvenir.Data.Container, Core", nullptr},
        {"Halvenir.Data.Container[]", &TypeOf<engine::Array<std::shared_ptr<PropertyTree>>>()},
        {"Halvenir.SmartProperty`1[[Int32, Runtime]], Assembly-Gamecode", &TypeOf<SmartProperty<int>>()},
        {"Halvenir.SmartProperty`1[[List`1[[Halvenir.Data.Container]], Runtime]], Core",
         &TypeOf<SmartProperty<Trees>>()},
        {"Unknown`1[[Int32, Runtime]], Core", nullptr},
        {"", nullptr},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(ReflectionUtility::GetTypeIncludingFormerNames(name), type) << name;
    // The plain lookup does not consult former names.
    EXPECT_FALSE(ReflectionUtility::GetType("Halvenir.Data.Container"));
}

TEST_F(ReflectionUtilityTest, ReportsMalformedGenericNames) {
    std::string endless;
    // Wraps the name 2000 times, so parsing must end in a reported error and not exhaust the
    // stack.
    for (int level = 0; level < 2000; ++level) endless = "List`1[[" + endless + "]], Runtime";
    const std::pair<std::string, const char*> cases[] = {
        {"List`1[[Gone, Core]], Runtime", "Unknown type 'Gone, Core'"},
        {"List`1, Runtime", "Invalid generic arguments format for type 'List, Runtime'"},
        {"List`1[[Gone, Core]]", "required to have assembly name"},
        {endless, "Unknown type"},
    };
    for (const auto& [name, message] : cases) {
        EXPECT_FALSE(ReflectionUtility::GetTypeIncludingFormerNames(name));
        ExpectError(message);
    }
}

TEST_F(ReflectionUtilityTest, AFormerNameMayBeAddedAgainButNotReused) {
    ReflectionUtility::AddFormerTypeName(TypeOf<PropertyTree>(), "Old.Tree, Old");
    // Repeating the same pair is harmless, even when the type is given by name. Line by line the
    // mapping stays one name to one type, which is why `int` is refused below.
    ReflectionUtility::AddFormerTypeName("Halvenir.PropertyTree, Core", "Old.Tree, Old");
    EXPECT_THROW(ReflectionUtility::AddFormerTypeName(TypeOf<int>(), "Old.Tree, Old"), std::invalid_argument);

    EXPECT_TRUE(ReflectionUtility::CreateInstance<PropertyTree>("Old.Tree, Old"));
    // The name resolves, but `PropertyTree` is no `ISmartProperty`, so nothing is returned.
    EXPECT_FALSE(ReflectionUtility::CreateInstance<ISmartProperty>("Old.Tree, Old"));
    EXPECT_FALSE(ReflectionUtility::CreateInstance("Old.Tree"));
}

TEST_F(ReflectionUtilityTest, FiltersInheritingTypes) {
    using testing::Contains;
    using testing::Not;
    const auto& notifier = TypeOf<IExternalUpdateNotifier>();
    const auto* node = &TypeOf<Config::ConfigNode>();
    // `ConfigNode` shows up only once abstract types are asked for.
    EXPECT_THAT(ReflectionUtility::GetInheritingTypes(notifier), Not(Contains(node)));
    EXPECT_THAT(ReflectionUtility::GetInheritingTypes(notifier, {.includeAbstract = true}), Contains(node));
    EXPECT_THAT(ReflectionUtility::GetInheritingTypes(
                    notifier, {.includeAbstract = true, .module = "Core", .excludingDerivingFrom = {node}}),
                testing::ElementsAre(&TypeOf<Config::JsonConfigNode>()));
}

}  // namespace
}  // namespace Halvenir::Utility
