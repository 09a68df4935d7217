/*
 * Tests the path from a language collection in the configuration to the text that a label shows:
 * choice of language, filling of parameters, letter case, script direction, wrapping and
 * shrinking. Most tests boot with a shared set of translations and read results from the
 * localization service or from labels loaded as a scene. The last two need no boot of their own
 * and measure paragraphs directly. The device's language is taken from the LC_ALL variable of the
 * process, which the fixture sets and later restores.
 */
#include <cstdlib>

#include "core/support/core_test.h"
#include "core/utility/font_utility.h"
#include "data/types.h"
#include "engine/canvas/rectangle.h"
#include "engine/reflection/scoped_types.h"
#include "engine/scene/scenes.h"
#include "engine/support/showcase.h"
#include "ui/localization/label.h"
#include "ui/localization/message_dialog_content.h"
#include "ui/localization/paragraph.h"
#include "ui/localization/types.h"

using namespace Halvenir::Localization;
using Halvenir::Localization::Internal::Paragraph;
using Halvenir::UI::Label;

namespace {

// This is one member of the "localization" node, not a whole object. Turkish has no "story", and
// no language has "silver", which lets a test ask for a missing key.
constexpr const char* Texts = R"("languageTranslationsCollection": {
    "english": {"gold": "gold", "won": "You won {0} {1}!", "story": "Smash every rival on the road before the fuel runs out"},
    "turkish": {"gold": "iri", "won": "{0} {1}"},
    "hebrew": {"gold": "זהב", "won": "זכית ב־{0} {1}!", "story": "רסקו כל יריב על הכביש לפני שייגמר הדלק (שלב 12)!"},
    "arabic": {"gold": "ذهب", "won": "ربحت {0} {1}!", "story": "حطّم كل منافس على الطريق قبل أن ينفد الوقود في المستوى 12"}})";

class LocalizationTest : public CoreTest {
protected:
    LocalizationTest() {
        Halvenir::Data::RegisterDataTypes();
        RegisterLocalizationTypes();
        // The value is copied into a string, because the pointer from getenv may become invalid
        // with the setenv that follows.
        if (const char* locale = getenv("LC_ALL")) formerLocale = locale;
        setenv("LC_ALL", "en_GB.UTF-8", 1);
    }
    // The device's language comes from the process's environment, which the next test shares; and the services end
    // before their types are forgotten.
    ~LocalizationTest() override {
        Stop();
        if (formerLocale) {
            setenv("LC_ALL", formerLocale->c_str(), 1);
        } else {
            // A variable that was not set is removed again, since an empty one would not be the
            // same thing.
            unsetenv("LC_ALL");
        }
    }

    // A test may call this again to boot with other languages; the language saved by the earlier
    // run is then still remembered.
    void Start(std::string_view languages = R"({"name": "English"}, {"name": "Turkish", "cultureInfoName": ""},
                                               {"name": "Hebrew"}, {"name": "Arabic"})") {
        Boot(fmt::format(R"({{"localization": {{"languages": [{}], {}}}}})", languages, Texts));
    }

    /// A white label of size 60 that lies `row` rows down a dark canvas.
    static std::string LabelAt(int row, int width, int height, std::string_view controller) {
        // The label sits in a child, in front of the image. Rows are 300 apart, so row 1 lies at
        // -40 - 300 = -340, and boxes up to 300 high do not overlap. Doubled braces stand for
        // single ones in the format.
        return fmt::format(R"({{"name": "{0}", "components": {{"Image": {{"color": "#345"}},
            "Rectangle": {{"anchor": "Top", "position": [0, {1}], "size": [{2}, {3}]}}}},
            "children": [{{"components": {{"Label": {{"size": 60, "labelController": {{{4}}}}}}}}}]}})",
                           row, -40 - 300 * row, width, height, controller);
    }

    // Returns the labels in the order in which the tests list them. Objects without a Label, such
    // as a plain Text, are in the scene but not in the result.
    std::vector<engine::Ref<Label>> Show(const std::vector<std::string>& objects) {
        std::string list;
        for (const std::string& object : objects) list += (list.empty() ? "" : ",") + object;
        WriteContent("scenes/Labels.json",
                     R"({"objects": [{"components": {"Canvas": {}}, "children": [)" + list + "]}]}");
        engine::Scenes::Load("Labels");
        RunFrames(1);
        return engine::Scenes::FindAll<Label>();
    }

private:
    /// Discovery starts every registered service, so the data and the localization start in no later test.
    engine::ScopedTypes testTypes;
    std::optional<std::string> formerLocale;
};

TEST_F(LocalizationTest, StartsInTheSavedLanguageElseInTheDevicesElseInAFallback) {
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    Start();
    EXPECT_EQ(Core::Localization()->ActiveLanguage()->name, "Turkish");
    Core::Localization()->SetActiveLanguage("hebrew");
    // The device still says Turkish after the restart, so getting the Hebrew word proves that the
    // saved choice comes first.
    RestartProgram();
    EXPECT_EQ(Core::Localization()->GetString("gold"), "זהב");
    // A key without a translation comes back as it is.
    EXPECT_EQ(Core::Localization()->GetString("silver"), "silver");

    Start(R"({"name": "Arabic"}, {"name": "OldEnglish"})");
    // Neither the saved Hebrew nor the device's Turkish is offered here. The fallback is
    // "OldEnglish", although Arabic stands first in the list.
    EXPECT_EQ(Core::Localization()->ActiveLanguage()->name, "OldEnglish");
    ExpectError("There's no language with identifier: 'Hebrew'");

    Start(R"({"name": "English", "isSupported": false})");
    EXPECT_TRUE(Core::IsInitialized());
    // With its sole language unsupported the service has no active one, but the core still
    // finishes its start and strings can still be asked for.
    EXPECT_EQ(Core::Localization()->ActiveLanguage(), nullptr);
    EXPECT_EQ(Core::Localization()->GetString("gold"), "gold");
    ExpectError("Language to set is null");
}

TEST_F(LocalizationTest, ATextComposesOncePerBatchAndSurvivesAWrongFormat) {
    Start();
    LocalizedText text(LocalizedEntry::Key("won"));
    int updates = 0;
    text.ValueUpdated.AddUnowned([&] { ++updates; });
    // Parameter 1 is set before parameter 0, so the text is incomplete in between. The batch puts
    // off composing until both are there, hence the single update.
    text.BeginBatchEdit();
    text.SetLocalizedStringParameter(1, "gold");
    text.SetRawStringParameter(0, "30");
    text.EndBatchEdit();
    EXPECT_EQ(text.ToString(), "You won 30 gold!");
    EXPECT_EQ(updates, 1);

    text.SetRawString("{0} of {2}");
    // There are two parameters, so index 2 does not exist. The text then shows its format unfilled
    // and logs an error instead of throwing.
    EXPECT_EQ(text.Value(), "{0} of {2}");
    ExpectError("Incorrect parameters count (2) in LocalizedText using localized string key");

    Halvenir::UI::PredefinedWindows::MessageDialogContent content{
        .text = "won", .textParams = {"1", "coin"}, .buttons = {"gold"}};
    // This call turns the plain strings into localized texts: "won" and "gold" are looked up as
    // keys, while "coin" is no key and appears as written.
    content.OnValidate();
    EXPECT_EQ(content.textContent.Value(), "You won 1 coin!");
    EXPECT_EQ(content.buttonsContent.at(0).Value(), "gold");
}

TEST_F(LocalizationTest, LabelsAndSettersFollowTheLanguage) {
    Start();
    const auto labels = Show({LabelAt(0, 900, 200, R"("localizedStringKey": "gold", "caseFormat": "UpperCase")"),
                              R"({"name": "Plain", "components": {"Text": {},
                                  "LocalizedTextSetter": {"localizedStringKey": "gold", "textChanged": "SetText"}}})"});
    EXPECT_EQ(labels[0]->GetText(), "GOLD");
    Core::Localization()->SetActiveLanguage("Turkish");
    // Upper case follows the rules of the active language: the Turkish i keeps its dot as a
    // capital.
    EXPECT_EQ(labels[0]->GetText(), "İRİ");
    EXPECT_EQ(engine::Scenes::FindObject("Plain")->Get<engine::Text>()->GetText(), "iri");

    Core::Localization()->SetActiveLanguage("Hebrew");
    // The label holds Hebrew in the order in which it is drawn from left to right, so the letters
    // are the reverse of those in the translation.
    EXPECT_EQ(labels[0]->GetText(), "בהז");
    EXPECT_EQ(labels[0]->GetFont(), Halvenir::Utility::FontUtility::DefaultFont());
    Core::Localization()->SetActiveLanguage("English");
    // The replacement font has to go when a language comes back that does not need it.
    EXPECT_FALSE(labels[0]->Controller().UsingReplacementFont());
}

TEST_F(LocalizationTest, WordsKeepTheirBreaksAndLoseDoubleBlanks) {
    Start();
    const engine::Ref<Label> label = Show({LabelAt(0, 1000, 280, "")}).front();
    // Two blanks become one and a blank at the end goes. "\r\n" is one break and a lone "\r"
    // another. The blank after a full-width comma is dropped, while blanks around a tab stay.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"a  b ", "a b"}, {"a\r\n\rb", "a\n\nb"}, {"a\uFF0C b c", "a\uFF0Cb c"}, {"a \t b", "a \t b"}};
    for (const auto& [text, shown] : cases) {
        label->SetText(text);
        EXPECT_EQ(label->GetText(), shown);
    }
    label->SetContent(2.25f);
    EXPECT_EQ(label->FloatContent(), 2.25f);
    // The float is kept as a float only; the integer content stays 0 and is not the rounded 2.
    EXPECT_EQ(label->IntContent(), 0);
}

TEST_F(LocalizationTest, LabelsShrinkAndWrapIntoTheirBoxesInEveryScript) {
    Start();
    const std::string story = R"("localizedStringKey": "story")";
    // The boxes differ in one respect at a time: one line only, wrapping in a wide box, wrapping
    // in a narrow one, the same with at most two lines, and a text with parameters.
    const auto labels = Show({LabelAt(0, 900, 260, story), LabelAt(1, 900, 260, story + R"(, "wrapMode": "Allowed")"),
                              LabelAt(2, 400, 260, story + R"(, "wrapMode": "Allowed")"),
                              LabelAt(3, 400, 260, story + R"(, "wrapMode": "Allowed", "maxWrapLines": 2)"),
                              LabelAt(4, 900, 260, R"("localizedStringKey": "won", "parameters": ["250", "XP"])")});
    // Turkish is left out because it has no "story" to lay out.
    for (const char* language : {"English", "Hebrew", "Arabic"}) {
        SCOPED_TRACE(language);
        Core::Localization()->SetActiveLanguage(language);
        for (const engine::Ref<Label>& label : labels) {
            // Advances are whole numbers at each size, so a shrunk line can be a little wider than its share.
            EXPECT_LE(label->Layout().extent.x, label->Area().Width() * 1.03f);
            EXPECT_LE(label->Layout().extent.y, label->Area().Height());
        }
        EXPECT_EQ(labels[0]->LineCount(), 1);
        EXPECT_LT(labels[0]->FontSize(), 60);
        // At 900 wide the wrapped story fits without shrinking and keeps the size of 60 that
        // LabelAt asks for.
        EXPECT_EQ(labels[1]->FontSize(), 60);
        EXPECT_EQ(labels[3]->LineCount(), 2);
        // In equal boxes, the limit of two lines forces longer lines and so a smaller font than
        // free wrapping does.
        EXPECT_GT(labels[2]->FontSize(), labels[3]->FontSize());
        TakeTestPicture(fmt::format("labels_{}", language));
    }
}

}  // namespace

TEST_F(LocalizationTest, TagsAreLeftOutOfTheMeasureButAColourByNameIsNot) {
    const auto font = engine::Font::Display();
    const auto lengthOf = [&](std::string_view text) {
        return Paragraph(text, {*font, 60, engine::FontStyle::Normal, true}).LongestWordLength();
    };
    const int plain = lengthOf("gold");
    // A tag inside a word does not split it, a tag may stay unclosed, and the size tag does not
    // change the measured length.
    for (const char* tagged :
         {"<b>gold</b>", "<color=#ff8800>gold</color>", "<color=\"#f80\">go</color>ld", "<size=40>gold"}) {
        EXPECT_EQ(lengthOf(tagged), plain) << tagged;
    }
    EXPECT_GT(lengthOf("<color=red>gold</color>"), plain);
    // With the last option off, tags are ordinary characters and make the word longer.
    EXPECT_GT(Paragraph("<b>gold</b>", {*font, 60, engine::FontStyle::Normal, false}).LongestWordLength(), plain);
}

TEST_F(LocalizationTest, AWrappingIsMeasuredAsItIsComposed) {
    const auto font = engine::Font::Display();
    for (const char* text : {"Smash every rival on the road", "a\n\nb  c\t d", "<b></b> <b>gold</b> x",
                             "unbreakablewordsarelonger than any line", "a\uFF0Cb\u3002c d"}) {
        const Paragraph paragraph(text, {*font, 60, engine::FontStyle::Normal, true});
        // The widths begin at 0, where no word fits, and go on past the length of short texts, so
        // the line count is compared across many different breaks.
        for (int width = 0; width < 1200; width += 7) {
            const std::string composed = paragraph.Compose(width);
            EXPECT_EQ(paragraph.Measure(width).lines, std::ranges::count(composed, '\n') + 1) << text << " " << width;
        }
    }
}
