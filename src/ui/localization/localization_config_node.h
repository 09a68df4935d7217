#pragma once

#include "core/config/config_node.h"

namespace Halvenir::Localization {

struct Language {
    static void Describe(engine::Type<Language>& type);

    /// Such as "tr-TR"; empty for the neutral culture.
    std::string CultureInfo() const;

    /// Matched in any letter case.
    std::string name = "English";
    bool isSupported = true;
    /// What it calls itself.
    std::string translatedName = "English";
    bool rightToLeft = false;
    /// When it is missing the device's culture counts, and when it is empty the usual one of the language.
    std::optional<std::string> cultureInfoName;
};

/// The name of the language of a culture such as "de-AT", or "Unknown".
std::string LanguageNameOf(std::string_view culture);

namespace Configuration {

struct FontConfiguration {
    static void Describe(engine::Type<FontConfiguration>& type);

    std::string fontName;
    /// Added to the font's line height when a label is fitted.
    float lineHeightOffset = 1;
    std::vector<std::string> unsupportedLanguages;
};

/// The languages and the fonts. The texts lie beside these fields, in "languageTranslationsCollection", with one
/// subtree for each language under its name in lower case; the service reads them from the tree.
class LocalizationConfigNode : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "localization";
    static constexpr std::string_view TranslationsKey = "languageTranslationsCollection";

    static void Describe(engine::Type<LocalizationConfigNode>& type);
    std::string Key() const override { return ConfigKey; }
    bool WantsExternalUpdates() const override { return false; }

    /// Null when the font has no entry.
    const FontConfiguration* FindFont(std::string_view fontName) const;

    /// Start from the default language instead of the device's.
    bool forceDefaultLanguage = false;
    std::string defaultLanguage = "English";
    bool returnDebugInfoInLocalizedStrings = false;
    std::vector<Language> languages{{.cultureInfoName = "en-US"}};
    std::vector<FontConfiguration> fontsConfiguration{{"Arial", 0.94873f}};
};

}  // namespace Configuration

}  // namespace Halvenir::Localization
