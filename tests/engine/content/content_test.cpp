/*
 * Checks how JSON content becomes typed objects: templates with parameters and overrides, copies
 * of them, assets that build on others, and the messages for faulty files. The fixture registers a
 * few small types and writes the files that most tests start from. The Describe functions tie the
 * member names in those files to fields and attach the rules that loading enforces. The fault
 * tests write one file again and again under the same name and restart the engine before each
 * load. Line numbers in the expected messages depend on the line breaks put into the written text.
 */
#include "engine/content/assets.h"
#include "engine/content/content_node.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "engine/support/engine_test.h"

using namespace engine;

namespace {

enum class Size { Small, Large };

// An asset is loaded by its path and shared: whoever names the same file holds the same object.
struct Paint : Asset {
    static void Describe(Type<Paint>& type) {
        type.Field("color", &Paint::color);
        type.Field("gloss", &Paint::gloss);
    }

    Color color;
    float gloss = 0;
};

// A plain record, neither asset nor component. It belongs to the gadget that holds it, so copying
// the gadget copies it too.
struct Socket {
    static void Describe(Type<Socket>& type) { type.Field("target", &Socket::target); }

    Ref<Object> target;
};

// Has one field for each way a value is read or copied: a limited number, a map keyed by enum
// names, a shared asset, a list of records and a reference to another component.
struct Gadget : Component {
    static void Describe(Type<Gadget>& type) {
        // The limits are checked against the number as written, so 1e308 is reported as such and
        // not as an overflowed int.
        type.Field("count", &Gadget::count).Attribute(NumberRange{0, 1000});
        type.Field("prices", &Gadget::prices);
        type.Field("paint", &Gadget::paint);
        type.Field("sockets", &Gadget::sockets);
        type.Field("partner", &Gadget::partner);
    }

    int count = 0;
    OrderedMap<Size, int> prices;
    std::shared_ptr<Paint> paint;
    std::vector<std::shared_ptr<Socket>> sockets;
    Ref<Gadget> partner;
};

/// What the rest of a program follows without asking.
struct Badge : Asset {
    static void Describe(Type<Badge>& type) {
        // Required refuses a field that is left out, set to null or, for a text, empty.
        type.Field("title", &Badge::title).Attribute(Required{});
        type.Field("paint", &Badge::paint).Attribute(Required{});
        type.Field("owner", &Badge::owner).Attribute(Required{});
    }

    std::string title;
    std::shared_ptr<Paint> paint;
    Ref<Object> owner;
};

class Content : public EngineTest {
protected:
    Content() {
        // The types have to be registered before a file that names them is loaded. They outlive
        // this local module, and the files use their names without the "Tests." in front.
        TypeModule types("Tests");
        types.AddEnum<Size>("Tests.Size", {{"Small", Size::Small}, {"Large", Size::Large}});
        types.Add<Gadget>("Tests.Gadget");
        types.Add<Paint>("Tests.Paint");
        types.Add<Socket>("Tests.Socket");
        types.Add<Badge>("Tests.Badge");
        WriteContent("paints/plain.json", R"({"color": "#00f", "gloss": 0.5})");
        // The file takes over what it does not set itself, so red paint has the gloss of 0.5 from
        // plain.
        WriteContent("paints/red.json", R"({"$base": "paints/plain", "color": "#ff0000"})");
        // "$count" stands for the parameter, "#plug" for the object with that id inside this
        // template, and "@gadget" for a template by name. Referring to itself that way is allowed,
        // while containing itself is a fault.
        WriteContent("gadget.json", R"({
            "parameters": {"count": 1}, // A comment.
            "components": {"Gadget": {"count": "$count", "prices": {"Large": 9, "Small": 2}, "paint": "paints/red",
                                      "sockets": [{"target": "#plug"}], "partner": "@gadget"}},
            "children": [{"name": "Plug", "id": "plug"}, {"name": "Spare"}]})");
    }
};

TEST_F(Content, TemplatesTakeParametersAndOverridesAndKeepTheirIdsApart) {
    // A list under "with" makes one object per entry, here one with count 5 and one with the
    // default 1. The prices are merged by key, so Small becomes 3 and Large stays 9. An override
    // of null removes the child.
    WriteContent("scenes/Shop.json", R"({"objects": [
        {"template": "gadget", "with": [{"count": 5}, {}], "components": {"Gadget": {"prices": {"Small": 3}}},
         "overrides": {"Plug": {"position": [1, 2, 3]}, "Spare": null}}]})");
    Scenes::Load("Shop");

    const auto gadgets = Scenes::FindAll<Gadget>();
    // Ends the test at a wrong number, before the elements are used by index.
    ASSERT_EQ(gadgets.size(), 2U);
    EXPECT_EQ(gadgets[0]->count, 5);
    EXPECT_EQ(gadgets[1]->count, 1);
    for (const Ref<Gadget>& gadget : gadgets) {
        EXPECT_EQ(gadget->prices, (OrderedMap<Size, int>{{Size::Large, 9}, {Size::Small, 3}}));
        EXPECT_EQ(gadget->paint->color, Colors::Red);
        EXPECT_EQ(gadget->paint->gloss, 0.5f);
        EXPECT_EQ(gadget->Owner().ChildCount(), 1);
        // Both objects come from one template with one id, yet each must find its own plug and not
        // the other's.
        EXPECT_EQ(gadget->sockets.at(0)->target, gadget->Owner().Child(0));
        EXPECT_EQ(gadget->sockets.at(0)->target->Position(), Vec3(1, 2, 3));
    }
}

TEST_F(Content, CopiesRemapInnerReferencesCopyRecordsAndShareAssets) {
    const Ref<Gadget> original = Assets::LoadTemplate("gadget")->Get<Gadget>();
    const Ref<Object> outsider = Object::Create("Outsider");
    // The second socket points out of the template, beside the first one that points to a child
    // within it.
    original->sockets.push_back(std::make_shared<Socket>(Socket{outsider}));

    const Ref<Gadget> copy = Instantiate(original, {.parent = outsider, .position = Vec3(0, 0, 4)});
    // The template itself stays dormant; just the copy comes to life.
    EXPECT_FALSE(original->IsCreated());
    EXPECT_TRUE(copy->IsCreated());
    EXPECT_EQ(copy->Owner().Path(), "Outsider/gadget(Clone)");
    EXPECT_EQ(copy->Owner().Position(), Vec3(0, 0, 4));
    // Assets are compared by pointer: the copy uses the very same paint.
    EXPECT_EQ(copy->paint, original->paint);
    // A reference to an object inside the template is turned to its counterpart in the copy, while
    // one that leads outside keeps its target.
    EXPECT_EQ(copy->sockets.at(0)->target, copy->Owner().Find("Plug"));
    EXPECT_EQ(copy->sockets.at(1)->target, outsider);
    // Had the copy shared the socket record, remapping its target would have changed the original
    // too.
    EXPECT_EQ(original->sockets.at(0)->target, original->Owner().Find("Plug"));
}

TEST_F(Content, FaultsNameTheFileAndTheLine) {
    // Each pair holds the members of an object file and a part of the message they must cause.
    // They run from wrong names, types and ranges through references that lead nowhere to broken
    // syntax. The template called "faulty" contains itself because the text is saved under just
    // that name.
    const std::pair<const char*, const char*> cases[] = {
        {R"("components": {"Gizmo": {}})", "unknown type \"Gizmo\""},
        {R"("components": {"Paint": {}})", "is no component"},
        {R"("components": {"Gadget": {"cont": 1}})", "Gadget has no field \"cont\""},
        {R"("components": {"Gadget": {"count": 1.5}})", "expected a whole number"},
        {R"("components": {"Gadget": {"count": "two"}})", "expected a number"},
        {R"("components": {"Gadget": {"count": 1e9}})", "\"count\" takes numbers from 0 to 1000, not 1000000000"},
        {R"("components": {"Gadget": {"count": -1}})", "\"count\" takes numbers from 0 to 1000, not -1"},
        {R"("template": "gadget", "with": {"count": 1e308})", "\"count\" takes numbers from 0 to 1000, not 1e+308"},
        {R"("components": {"Gadget": {"prices": {"Huge": 1}}})", "\"Huge\" is no Size"},
        {R"("components": {"Gadget": {"partner": "Nobody"}})", "\"Nobody\" leads to no object"},
        {R"("components": {"Gadget": {"partner": "#nobody"}})", "no object has the id"},
        {R"("components": {"Gadget": {"paint": "paints/green"}})", "no Paint \"paints/green\""},
        {R"("components": {"Gadget": {"paint": {"$type": "Socket"}}})", "is no Paint"},
        {R"("template": "gadget", "with": {"amount": 1})", "no parameter \"amount\""},
        {R"("template": "../outside")", "no template"},
        {R"("children": [{"template": "faulty"}])", "contains itself"},
        {R"("layer": "Nowhere")", "unknown layer"},
        {R"("postion": [0, 0, 0])", "has no \"postion\""},
        {R"("name": "a", "name": "b")", "given twice"},
        {R"("name": )", "syntax error"},
        {R"("name": "a" "tag": "b")", "a comma is missing before \"tag\""},
        {R"("position": [0, 1 2])", "a comma is missing before 2"},
        {R"("children": [{} {}])", "a comma is missing before {"},
        {R"("name": 5)", "expected a text for \"name\", found 5"},
    };
    for (const auto& [members, problem] : cases) {
        WriteContent("faulty.json", fmt::format("{{\n\n{}}}", members));
        // The name is the same in every round, so the engine starts anew and cannot answer with
        // what it loaded before.
        Restart();
        EXPECT_THAT([] { Assets::LoadTemplate("faulty"); },
                    testing::ThrowsMessage<ContentError>(
                        testing::AllOf(testing::StartsWith("faulty.json:3: "), testing::HasSubstr(problem))));
    }
}

// A value passed through templates is named by the word of the file that gave it, and told where that file wrote
// it; a key that no field has is told where the key stands, whoever gave its value.
TEST_F(Content, AFaultInAParameterNamesItAsItsWriterDid) {
    WriteContent("dial.json", R"({"parameters": {"turns": 1}, "components": {"Gadget": {"count": "$turns"}}})");
    // The value passes through two templates: laps becomes turns, and turns becomes count. A fault
    // in it must be told as "laps", the word the outermost file wrote.
    WriteContent("dial_twice.json", R"({"parameters": {"laps": 1}, "template": "dial", "with": {"turns": "$laps"}})");
    WriteContent("dial_typo.json",
                 "{\"parameters\": {\"turns\": 1},\n\n \"components\": {\"Gadget\": {\n\n"
                 "  \"cont\": \"$turns\"}}}");
    // Each row holds the members, the file and line to be blamed, and the problem. A bad value is
    // blamed on the file that passed it, a bad key on the template where it stands, even if that
    // template was given a value for it.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {R"("template": "dial", "with": {"turns": "two"})", "faulty.json:3: ", "expected a number for \"turns\""},
        {R"("template": "dial", "with": {"turns": 1e9})", "faulty.json:3: ", "\"turns\" takes numbers from 0 to 1000"},
        {R"("template": "dial_twice", "with": {"laps": [1]})", "faulty.json:3: ", "expected a number for \"laps\""},
        {R"("template": "dial_typo")", "dial_typo.json:5: ", "Gadget has no field \"cont\""},
        {R"("template": "dial_typo", "with": {"turns": 2})", "dial_typo.json:5: ", "Gadget has no field \"cont\""},
    };
    for (const auto& [members, place, problem] : cases) {
        WriteContent("faulty.json", fmt::format("{{\n\n{}}}", members));
        Restart();
        EXPECT_THAT([] { Assets::LoadTemplate("faulty"); },
                    testing::ThrowsMessage<ContentError>(
                        testing::AllOf(testing::StartsWith(place), testing::HasSubstr(problem))))
            << members;
    }
}
TEST_F(Content, ARequiredFieldThatIsLeftEmptyNamesTheFileAndTheField) {
    WriteContent("badges/full.json", R"({"title": "Gold", "paint": "paints/red", "owner": "@gadget"})");
    const auto badge = Assets::Load<Badge>("badges/full");
    // The gloss comes from plain through red, so a chain of bases is followed on the way to the
    // badge.
    EXPECT_EQ(badge->paint->gloss, 0.5f);
    EXPECT_TRUE(badge->owner);

    // A file that starts from another keeps what that one gave.
    WriteContent("badges/silver.json", R"({"$base": "badges/full", "title": "Silver"})");
    // The same pointer shows that the inherited paint is the shared asset and not a second copy.
    EXPECT_EQ(Assets::Load<Badge>("badges/silver")->paint, badge->paint);

    // A value may be absent, empty or null. In the last row null takes away what the base had
    // given, and that counts as missing too.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"paint": "paints/red", "owner": "@gadget"})", "\"title\" is missing"},
        {R"({"title": "", "paint": "paints/red", "owner": "@gadget"})", "\"title\" is missing"},
        {R"({"title": "Gold", "owner": "@gadget"})", "\"paint\" is missing"},
        {R"({"title": "Gold", "paint": null, "owner": "@gadget"})", "\"paint\" is missing"},
        {R"({"title": "Gold", "paint": "paints/red", "owner": null})", "\"owner\" is missing"},
        {R"({"$base": "badges/full", "paint": null})", "\"paint\" is missing"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        WriteContent("badges/broken.json", fmt::format("\n{}", text));
        Restart();
        EXPECT_THAT([] { Assets::Load<Badge>("badges/broken"); },
                    testing::ThrowsMessage<ContentError>(
                        testing::StartsWith(fmt::format("badges/broken.json:2: {}", problem))));
    }
}

TEST_F(Content, GarbageIsRefused) {
    // A hundred thousand open lists must end in a ContentError and not in an exhausted stack.
    EXPECT_THROW(ContentNode::Parse(std::string(100'000, '['), "deep"), ContentError);
    // The fixed seed makes the same texts in every run, so a failure can be repeated.
    RandomStream random(3);
    for (int count = 0; count < 500; ++count) {
        // The characters added below include no closing brace, so this one stays open and none of
        // the texts can be valid by chance.
        std::string text = "{";
        while (text.size() < 40) text += "{[\":,0e-\\/*\xC3 \n"[random.Range(0, 14)];
        EXPECT_THROW(ContentNode::Parse(text, "noise"), ContentError);
    }
}

}  // namespace
