#include "core/config/config.h"

#include <fstream>

#include "core/config/config_tools.h"
#include "core/json/json.h"
#include "core/support/core_test.h"
#include "engine/content/content_node.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/support/full_disk.h"

namespace Halvenir::Config {
namespace {

using Serialization::Json::GetJsonFromPropertyTree;
using testing::ElementsAre;

struct Reward {
    static void Describe(engine::Type<Reward>& type) {
        type.Field("coins", &Reward::coins).Attribute(engine::Required{});
        type.Field("item", &Reward::item);
    }
    int coins = 0;
    std::string item;
};

struct AdsNode : ConfigNode, IVersionedConfigNode {
    static void Describe(engine::Type<AdsNode>& type) {
        type.Base<ConfigNode>().Base<IVersionedConfigNode>();
        type.Field("interval", &AdsNode::interval);
        type.Field("enabled", &AdsNode::enabled);
        type.Field("label", &AdsNode::label);
        type.Field("reward", &AdsNode::reward);
        type.Field("list", &AdsNode::list);
        type.Field("array", &AdsNode::array);
        type.Field("caps", &AdsNode::caps);
    }
    std::string Key() const override { return "ads"; }
    bool WantsExternalUpdates() const override { return !isFrozen; }
    bool UpgradeVersion() override { return label == "outdated" && (label = "current", true); }

    int interval = -1;
    bool enabled = false;
    std::string label;
    std::shared_ptr<Reward> reward;
    std::vector<int> list;
    engine::Array<int> array;
    engine::OrderedMap<int, Reward> caps;
    bool isFrozen = false;
};

struct AdsExtension : ConfigNodeExtension {
    static void Describe(engine::Type<AdsExtension>& type) {
        type.Base<ConfigNodeExtension>().Field("extra", &AdsExtension::extra);
    }
    const engine::TypeInfo& ExtendedType() const override { return engine::TypeOf<AdsNode>(); }
    void MergeTo(ConfigNode& node) const override { static_cast<AdsNode&>(node).list.push_back(extra); }
    int extra = 0;
};

struct FreeFormNode : SerializedConfigNode {
    static void Describe(engine::Type<FreeFormNode>& type) { type.Base<SerializedConfigNode>(); }
    std::string Key() const override { return "free"; }
};

const std::string PackagedAds =
    R"({"interval":30,"enabled":true,"reward":{"coins":5,"item":"hat"},"list":[1,2],"array":[1,2],"caps":{"1":{"coins":1}}})";

class ConfigTest : public CoreTest {
protected:
    ConfigTest() {
        engine::TypeModule types("Test");
        types.Add<Reward>("Test.Reward");
        types.Add<AdsNode>("Test.AdsNode");
        types.Add<AdsExtension>("Test.AdsExtension");
        types.Add<FreeFormNode>("Test.FreeFormNode");
    }

    void SetUp() override {
        WriteContent("Core/config.json", R"({"ads":)" + PackagedAds + "}");
        StartAgain();
    }

    void StartAgain() {
        RestartProgram();
        ads = ConfigTools::LoadConfig()->GetConfigNode<AdsNode>("ads");
    }

    static void Patch(const std::string& members) { ConfigTools::ApplyPatch(R"({"ads":{)" + members + "}}", true); }
    static std::string AdsTree() { return GetJsonFromPropertyTree(*ConfigTools::LoadConfig()->GetPropertyTree("ads")); }
    std::filesystem::path PatchFile() const { return DataFolder() / ConfigTools::LastPatchFilename; }
    std::filesystem::path CounterFile() const { return DataFolder() / ConfigTools::LastCounterPatchFilename; }

    std::shared_ptr<AdsNode> ads;
};

TEST_F(ConfigTest, ANodeIsSharedWhileSomebodyHoldsIt) {
    const auto config = ConfigTools::LoadConfig();
    for (const char* key : {"ads", "missing"}) {
        ads = config->GetConfigNode<AdsNode>(key);
        ads->label = "changed";
        EXPECT_EQ(config->GetConfigNode<AdsNode>(key), ads);
        ads.reset();
        EXPECT_EQ(config->GetConfigNode<AdsNode>(key)->label, "");
    }
    const auto reward = config->GetDeserializedPropertyTree<Reward>("ads/reward");
    EXPECT_EQ(reward->coins, 5);

    EXPECT_TRUE(config->GetConfigNode<AdsNode>("ads/reward"));
    ExpectError("'Test.AdsNode' is incompatible with instance cache (type 'Test.Reward')");
    EXPECT_FALSE(config->GetConfigNode<AdsNode>());
    ExpectError("Unable to retrieve config node key");
}

// A tree that is not the packaged file, such as a patch, is read leniently.
TEST_F(ConfigTest, BadValuesOfAnyOtherTreeAreReported) {
    const auto configOf = [](const std::string& text) {
        auto config = std::make_shared<Config>(*Serialization::Json::GetPropertyTreeFromJson(text));
        config->SetSource(std::string(ConfigTools::RelativeConfigPath));
        return config;
    };
    EXPECT_EQ(configOf(R"({"ads":{"interval":1,"list":"x"}})")->GetConfigNode<AdsNode>("ads")->interval, -1);
    ExpectError("Error while deserializing config for key ads");
    EXPECT_THROW(ConfigTools::LoadConfigFromText("oops"), Serialization::Json::InvalidJsonFormatException);
    ExpectError("Corrupted config file");

    // A value of the wrong type is named with the file and the place.
    const auto typos = configOf(R"({"ads":{"reward":{"coins":"lots"},"list":[1,"x"]}})");
    EXPECT_EQ(typos->GetConfigNode<AdsNode>("ads")->reward->coins, 0);
    EXPECT_THAT(
        log.TakeErrors(),
        testing::IsSupersetOf(
            {"Can't parse and match type for field: coins with value 'lots' (Core/config.json, at ads/reward/coins)",
             "Can't parse and match type for field: array[1] with value 'x' (Core/config.json, at ads/list/1)"}));
}

TEST_F(ConfigTest, AConfigurationThatCannotStartTheProgramIsNamedWithTheLine) {
    using Serialization::Json::InvalidJsonFormatException;
    const auto messageOf = [](const std::string& text) {
        try {
            ConfigTools::LoadConfigFromText(text);
        } catch (const InvalidJsonFormatException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_THAT(messageOf(""), testing::StartsWith("Core/config.json is empty"));
    // A tree that stops early is what any other text gives, but not the packaged configuration.
    EXPECT_THAT(messageOf("{\n\"ads\": {\n\"interval\": 1,"),
                testing::StartsWith("Core/config.json ends at line 3 before its last bracket"));
    EXPECT_THAT(messageOf("{\n\"ads\": {\n\"label\": \"\\x\"}}"),
                testing::StartsWith("Core/config.json, line 3: The incoming character 'x'"));
    ExpectError("Corrupted config file");
    // A bracket too many would close the file early and drop every node after it.
    EXPECT_THAT(messageOf("{\"ads\": {}}\n}"), testing::StartsWith("Core/config.json:2: "));
    ExpectError("Corrupted config file");
}

// Each fault is told once, with its line and the word as it was written, and stops the start.
TEST_F(ConfigTest, AFaultOfThePackagedFileIsNamedWithItsLineAndItsWord) {
    using Serialization::Json::InvalidJsonFormatException;
    const std::pair<const char*, const char*> cases[] = {
        {"{\n\"ads\": {\n\"intervall\": 1}}", "Core/config.json:3: AdsNode has no field \"intervall\""},
        {"{\"ads\": {\"reward\": {\"coins\": 1,\n\n\"iten\": \"hat\"}}}",
         "Core/config.json:3: Reward has no field \"iten\""},
        {"{\"ads\": {\"caps\": {\"1\": {\n\n\"coin\": 1}}}}", "Core/config.json:3: Reward has no field \"coin\""},
        {"{\"ads\": {\"interval\": 1,\n\n\"interval\": 2}}", "Core/config.json:3: \"interval\" is given twice"},
        {"{\"ads\": {\"interval\": 1\n\n\"enabled\": true}}",
         "Core/config.json:3: a comma is missing before \"enabled\""},
        {"{\"ads\": {\"list\": [1,\n2 3]}}", "Core/config.json:2: a comma is missing before 3"},
        // A value that the field cannot hold, which would be read as zero or lose the whole node.
        {"{\"ads\": {\"reward\": {\n\"coins\": \"lots\"}}}",
         "Core/config.json:2: expected a number for \"coins\", found \"lots\""},
        {"{\"ads\": {\"interval\": [30]}}", "Core/config.json:1: expected a number for \"interval\", found a list"},
        {"{\"ads\": {\"interval\": 1.5}}", "Core/config.json:1: \"interval\" cannot be 1.5"},
        {"{\"ads\": {\"list\": [1,\n\"x\"]}}", "Core/config.json:2: expected a number, found \"x\""},
        {"{\"ads\": {\"list\": \"x\"}}", "Core/config.json:1: expected a list for \"list\", found \"x\""},
        {"{\"ads\": {\"list\": {\"0\": 1}}}", "Core/config.json:1: expected a list for \"list\", found a record"},
        {"{\"ads\": {\"reward\": [5]}}", "Core/config.json:1: expected a record for \"reward\", found a list"},
        {"{\"ads\": {\"caps\": {\"1\": 5}}}", "Core/config.json:1: expected a record for \"1\", found 5"},
        {"{\"ads\": {\"enabled\": 1}}", "Core/config.json:1: expected true or false for \"enabled\", found 1"},
        {"{\"ads\": {\"label\": false}}", "Core/config.json:1: expected a text for \"label\", found false"},
        {"{\"ads\": {\"reward\": {\"item\": \"hat\"}}}", "Core/config.json:1: \"coins\" is missing"},
        {"{\"ads\": {\"reward\": {\"coins\":\nnull}}}", "Core/config.json:2: \"coins\" is missing"},
    };
    for (const auto& [text, message] : cases) {
        WriteContent("Core/config.json", text);
        ConfigTools::ResetConfigCache();
        EXPECT_THAT([] { ConfigTools::LoadConfig(); },
                    testing::ThrowsMessage<InvalidJsonFormatException>(testing::StartsWith(message)))
            << text;
        EXPECT_THAT(log.TakeErrors(), ElementsAre("Corrupted config file. Check config.json.")) << text;
    }

    // A node that no class claims is free-form. A text that converts is read as the framework reads it, and null
    // keeps the default.
    WriteContent("Core/config.json", R"({"ads": {"interval": "2", "enabled": "true", "label": null, "reward": null},)"
                                     R"( "notes": {"anything": [1, {"goes": true}]}})");
    RestartProgram();
    ads = ConfigTools::LoadConfig()->GetConfigNode<AdsNode>("ads");
    EXPECT_EQ(ads->interval, 2);
    EXPECT_TRUE(ads->enabled);
    EXPECT_EQ(ads->label, "");
}

TEST_F(ConfigTest, NodesAreUpgradedAndExtendedWhenRead) {
    const auto config = ConfigTools::LoadConfigFromText(
        R"({"ads":{"label":"outdated","list":[1]},"extensions":[{"core_InstanceType":"Test.AdsExtension","extra":2}],)"
        R"("free":{"serializedGenericData":"{\"a\":{\"b\":{}}}"}})");
    ads = config->GetConfigNode<AdsNode>("ads");
    EXPECT_EQ(ads->label, "current");
    EXPECT_THAT(ads->list, ElementsAre(1, 2));

    const auto free = config->GetConfigNode<FreeFormNode>("free");
    EXPECT_TRUE(free->GetGenericData("a/b"));
    EXPECT_FALSE(free->GetGenericData("a/c/d"));
    free->GetOrCreateGenericData("a/c/d");
    free->MarkDirty();
    free->UpdateIfDirty();
    EXPECT_THAT(Serialization::Json::SerializeToString(*free), testing::HasSubstr(R"({\"b\":{},\"c\":{\"d\":{}}})"));
}

TEST_F(ConfigTest, APatchChangesTheLiveNodeSurvivesARestartAndIsUndoneByTheNext) {
    int updates = 0;
    ads->UpdatedExternally.AddUnowned([&] { ++updates; });
    Patch(R"("interval":60,"label":"new","reward":{"coins":7})");
    Patch(R"("interval":60,"label":"new","reward":{"coins":7})");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ads->interval, 60);
    EXPECT_EQ(ads->reward->coins, 7);
    EXPECT_EQ(ads->reward->item, "hat");

    StartAgain();
    EXPECT_EQ(ads->interval, 60);

    Patch(R"("enabled":false,"reward":{"coins":8})");
    EXPECT_EQ(ads->interval, 30);
    EXPECT_EQ(ads->label, "");
    EXPECT_FALSE(ads->enabled);

    Patch("");
    EXPECT_EQ(ads->reward->coins, 5);
    EXPECT_TRUE(ads->enabled);
}

TEST_F(ConfigTest, SwapsOfSubtreesAndValuesAreUndone) {
    Patch(R"("reward":{"coins":7},"interval":{"a":1})");
    Patch(R"("reward":null,"list":null,"array":null,"caps":null,"interval":{"b":1})");
    EXPECT_FALSE(ads->reward);
    EXPECT_TRUE(ads->list.empty());

    Patch("");
    EXPECT_EQ(ads->reward->coins, 5);
    EXPECT_EQ(ads->reward->item, "hat");
    EXPECT_THAT(ads->list, ElementsAre(1, 2));
    EXPECT_THAT(ads->array, ElementsAre(1, 2));
    EXPECT_EQ(ads->caps.Find(1)->coins, 1);
    EXPECT_THAT(AdsTree(),
                testing::AllOf(testing::HasSubstr(R"("interval":30)"), testing::HasSubstr(R"("list":[1,2])")));
}

TEST_F(ConfigTest, ListsGrowWhileArraysAndMapsKeepTheirShape) {
    Patch(R"("list":{"3":9},"array":[7,8,9],"caps":{"1":{"coins":2},"2":{"coins":3}})");
    ExpectError("Dynamic expansion of arrays is not supported");
    EXPECT_THAT(ads->list, ElementsAre(1, 2, 0, 9));
    EXPECT_THAT(ads->array, ElementsAre(1, 2));
    EXPECT_EQ(ads->caps.size(), 1);
    EXPECT_EQ(ads->caps.Find(1)->coins, 2);
}

TEST_F(ConfigTest, AMemberThatDoesNotFitIsSkipped) {
    const char* cases[][2] = {
        {R"("list":{"0":5,"x":1})", "'x' is not a usable index"},
        {R"("list":{"0":5,"-1":1})", "'-1' is not a usable index"},
        {R"("list":{"0":5,"2000000000":1})", "'2000000000' is not a usable index"},
        {R"("list":"text")", "Could not update `list`"},
        {R"("nothing":1)", "Could not find field `nothing` for object of type <Test.AdsNode>"},
    };
    for (const auto& [member, message] : cases) {
        ConfigTools::ApplyPatch(fmt::format(R"({{"ads":{{{},"interval":{}}}}})", member, ads->interval + 1), false);
        ExpectError(message);
    }
    EXPECT_THAT(ads->list, ElementsAre(1, 2));
    EXPECT_EQ(ads->interval, 35);
    EXPECT_FALSE(exists(PatchFile()));
}

TEST_F(ConfigTest, ANodeMayRefuseUpdates) {
    ads->isFrozen = true;
    Patch(R"("interval":60)");
    EXPECT_EQ(ads->interval, 30);
    EXPECT_THAT(AdsTree(), testing::HasSubstr("60"));
}

TEST_F(ConfigTest, APatchThatIsMalformedOrCouldNotBeUndoneChangesNothing) {
    Patch(R"("interval":60,"enabled":)");
    ExpectError("Unable to apply patch");
    EXPECT_EQ(AdsTree(), PackagedAds);

    Patch(R"("interval":60)");
    remove(CounterFile());
    Patch(R"("interval":90)");
    ExpectError("Can't load last patch's counter-patch");
    EXPECT_EQ(ads->interval, 60);
}

TEST_F(ConfigTest, APatchThatCannotBeStoredIsAppliedButNotRecorded) {
    {
        const FullDisk fullDisk;
        Patch(R"("interval":60)");
    }
    ExpectError("Could not save patch on the disk");
    EXPECT_EQ(ads->interval, 60);
    EXPECT_EQ(engine::KeyValueStore::GetString(ConfigTools::LastPatchIdKey), "");
}

TEST_F(ConfigTest, APatchThatIsOnlyHalfStoredDoesNotMakeTheOldOneLastForEver) {
    Patch(R"("interval":60)");
    {
        const FullDisk roomForTheCounterPatchAlone(100);
        Patch(R"("label":")" + std::string(200, 'x') + '"');
    }
    ExpectError("Could not save patch on the disk");
    StartAgain();
    Patch(R"("enabled":false)");
    EXPECT_EQ(ads->interval, 30);
}

TEST_F(ConfigTest, AStoredPatchThatIsForeignOrMalformedIsDiscarded) {
    Patch(R"("interval":60)");
    engine::KeyValueStore::SetString(ConfigTools::PatchedConfigHashKey, "another build");
    StartAgain();
    EXPECT_EQ(ads->interval, 30);
    EXPECT_FALSE(exists(PatchFile()) || exists(CounterFile()));

    Patch(R"("interval":60)");
    std::ofstream(PatchFile()) << "garbage";
    StartAgain();
    ExpectError("cannot be read and is discarded");
    EXPECT_EQ(ads->interval, 30);
    EXPECT_FALSE(exists(PatchFile()));
}

using ConfigDigestTest = CoreTest;

TEST_F(ConfigDigestTest, OnlyThePackagedTextMatchesTheBuild) {
    std::filesystem::path packaged = engine::Paths::PackagedContent() / ConfigTools::RelativeConfigPath;
    const std::string text(std::istreambuf_iterator<char>(std::ifstream(packaged).rdbuf()), {});
    for (const std::string addition : {"", " "}) {
        WriteContent("Core/config.json", text + addition);
        ConfigTools::LoadConfigText();
        EXPECT_EQ(ConfigTools::IsHashValid(), addition.empty());
    }
}

}  // namespace
}  // namespace Halvenir::Config
