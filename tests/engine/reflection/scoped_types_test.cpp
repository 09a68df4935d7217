/*
 * Registers test types in nested scopes, then checks what remains once the inner scope has ended.
 * Kept belongs to the outer scope and must survive the inner one, while Part, Kit and the list
 * type that Kit's field brings in must vanish from every lookup tried.
 */
#include "engine/reflection/scoped_types.h"

namespace {

using namespace engine;

struct Kept {};

struct Part {
    static void Describe(Type<Part>& type) { type.Field("size", &Part::size); }

    int size = 0;
};

struct Kit {
    static void Describe(Type<Kit>& type) { type.Field("parts", &Kit::parts); }

    std::vector<Part> parts;
};

bool IsListed(const TypeInfo& type) {
    return std::ranges::count(Types::All(), &type) > 0;
}

TEST(ScopedTypesTest, ItForgetsWhatWasRegisteredWhileItLivedAndNothingElse) {
    const ScopedTypes outer;
    TypeModule("Tests").Add<Kept>("Tests.Kept");
    // Taken before the inner scope begins: the reference stays usable after it, and only the
    // listing of the type comes and goes.
    const TypeInfo& parts = TypeOf<std::vector<Part>>();
    {
        ScopedTypes inner;
        inner.Add<Part>("Tests.Part");
        inner.Add<Kit>("Tests.Kit");
        EXPECT_EQ(Types::Find("Tests.Kit, Tests"), &TypeOf<Kit>());
        EXPECT_EQ(&Types::FindForContent("Part"), &TypeOf<Part>());
        EXPECT_TRUE(IsListed(parts));
    }
    EXPECT_FALSE(Types::Find("Tests.Kit") || Types::Find("Tests.Part, Tests") || Types::Find(typeid(Part)));
    EXPECT_THROW(Types::FindForContent("Part"), std::invalid_argument);
    EXPECT_FALSE(parts.IsRegistered());
    EXPECT_FALSE(IsListed(TypeOf<Kit>()) || IsListed(TypeOf<Part>()) || IsListed(parts));
    EXPECT_EQ(Types::Find("Tests.Kept"), &TypeOf<Kept>());

    // Registered anew, a type is described once, and the list of it is found again.
    ScopedTypes again;
    again.Add<Part>("Tests.Part");
    again.Add<Kit>("Tests.Kit");
    // Kit has one field, so a description appended to the old one would give 2.
    EXPECT_EQ(TypeOf<Kit>().fields.size(), 1U);
    EXPECT_EQ(TypeOf<Part>().module, "Tests");
    EXPECT_TRUE(IsListed(parts));
}

}  // namespace
