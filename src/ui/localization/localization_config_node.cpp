/*
 * Maps between language names and cultures through one table, and describes the configuration of
 * languages and fonts to the engine's type system. The table is read in both directions:
 * CultureInfo searches it by name, LanguageNameOf by the code before the hyphen. Where nothing
 * matches, the results are an empty culture and "Unknown".
 */
#include "ui/localization/localization_config_node.h"

#include <algorithm>

#include "engine/platform/device.h"

namespace Halvenir::Localization {

namespace {

// Each culture must start with a two-letter code, since LanguageNameOf compares two characters.
// Where rows share a code the first one wins, so ChineseSimplified must stay ahead of
// ChineseTraditional.
struct KnownLanguage {
    std::string_view name;
    std::string_view culture;
};

// clang-format off
constexpr KnownLanguage KnownLanguages[] = {
    {"English", "en-US"}, {"Arabic", "ar-SA"}, {"ChineseSimplified", "zh-CN"}, {"ChineseTraditional", "zh-HK"},
    {"Danish", "da-DK"}, {"Dutch", "nl-NL"}, {"Finnish", "fi-FI"}, {"French", "fr-FR"}, {"German", "de-DE"},
    {"Hindi", "hi-IN"}, {"Indonesian", "id-ID"}, {"Turkish", "tr-TR"}, {"Italian", "it-IT"}, {"Japanese", "ja-JP"},
    {"Korean", "ko-KR"}, {"Malay", "ms-MY"}, {"Norwegian", "nb-NO"}, {"Polish", "pl-PL"}, {"Portuguese", "pt-PT"},
    {"Russian", "ru-RU"}, {"Spanish", "es-ES"}, {"Swedish", "sv-SE"}, {"Thai", "th-TH"}, {"Vietnamese", "vi-VN"}};
// clang-format on

}  // namespace

void Language::Describe(engine::Type<Language>& type) {
    type.Field("name", &Language::name);
    type.Field("isSupported", &Language::isSupported);
    type.Field("translatedName", &Language::translatedName);
    type.Field("rightToLeft", &Language::rightToLeft);
    type.Field("cultureInfoName", &Language::cultureInfoName);
}

std::string Language::CultureInfo() const {
    std::string culture = cultureInfoName ? *cultureInfoName : engine::Device::Culture();
    const auto known = std::ranges::find(KnownLanguages, name, &KnownLanguage::name);
    // The table counts whenever the culture is empty, whether it was configured so or came from
    // the device. "German" with an empty cultureInfoName gives "de-DE"; with "de-AT" it stays
    // "de-AT".
    return culture.empty() && known != std::end(KnownLanguages) ? std::string(known->culture) : culture;
}

std::string LanguageNameOf(std::string_view culture) {
    // Both Chinese languages have the code "zh", so these two regions are picked out before the
    // table, where "zh" leads to ChineseSimplified.
    if (culture == "zh-HK" || culture == "zh-TW") return "ChineseTraditional";
    // Without a hyphen, find gives npos and the whole culture is the code, so "de" and "de-AT"
    // both lead to "German".
    const std::string_view code = culture.substr(0, culture.find('-'));
    if (code == "he") return "Hebrew";
    for (const KnownLanguage& known : KnownLanguages) {
        if (known.culture.substr(0, 2) == code) return std::string(known.name);
    }
    return "Unknown";
}

namespace Configuration {

void FontConfiguration::Describe(engine::Type<FontConfiguration>& type) {
    type.Field("fontName", &FontConfiguration::fontName);
    type.Field("lineHeightOffset", &FontConfiguration::lineHeightOffset);
    type.Field("unsupportedLanguages", &FontConfiguration::unsupportedLanguages);
}

void LocalizationConfigNode::Describe(engine::Type<LocalizationConfigNode>& type) {
    type.Base<ConfigNode>().FormerName("Halvenir.Localization.Config.LocaleConfigNode");
    type.Attribute(Config::ReadAsTree{TranslationsKey});
    type.Field("forceDefaultLanguage", &LocalizationConfigNode::forceDefaultLanguage);
    type.Field("defaultLanguage", &LocalizationConfigNode::defaultLanguage);
    type.Field("returnDebugInfoInLocalizedStrings", &LocalizationConfigNode::returnDebugInfoInLocalizedStrings);
    type.Field("languages", &LocalizationConfigNode::languages);
    type.Field("fontsConfiguration", &LocalizationConfigNode::fontsConfiguration);
}

const FontConfiguration* LocalizationConfigNode::FindFont(std::string_view fontName) const {
    const auto found = std::ranges::find(fontsConfiguration, fontName, &FontConfiguration::fontName);
    // The pointer leads into fontsConfiguration, so it is valid only until that vector changes.
    return found == fontsConfiguration.end() ? nullptr : &*found;
}

}  // namespace Configuration

}  // namespace Halvenir::Localization
