/*
 * Formats texts, puts them into drawing order, and supplies the parts of the localization
 * interface that can be built on its virtual methods. The string lookups here end in the virtual
 * TryGetString, which gives a text even when it fails. Observers register through the published
 * service, and it is the service that sets their isRegistered flag.
 */
#include "ui/localization/localization.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "core/core.h"
#include "core/utility/font_utility.h"
#include "core/utility/text_utility.h"
#include "engine/canvas/text/bidi.h"

namespace Halvenir::Localization {

std::string FormatText(std::string_view format, Parameters values) {
    fmt::dynamic_format_arg_store<fmt::format_context> arguments;
    // Stores references instead of copies, which works because the values outlive the vformat
    // call. "{0} of {1}" with "3" and "10" gives "3 of 10".
    for (const std::string& value : values) arguments.push_back(std::cref(value));
    return fmt::vformat(format, arguments);
}

std::string ApplyBiDi(std::string_view text) {
    // The empty check has to come first, because the character at position 0 is examined next.
    const bool runsLeftward = !text.empty() && Utility::TextUtility::IsCharacterRAndAlCat(text, 0);
    return engine::ToVisualOrder(runsLeftward ? fmt::format("{0}{1}", RightToLeftMark, text) : std::string(text));
}

void ILanguageChangeObserver::RegisterToLanguageChanges() {
    if (!isRegistered && Core::Localization()) Core::Localization()->RegisterILanguageChangeObserver(*this);
}

void ILanguageChangeObserver::UnregisterFromLanguageChanges() {
    if (isRegistered && Core::Localization()) Core::Localization()->UnregisterILanguageChangeObserver(*this);
}

void ILocalizationService::Describe(engine::Type<ILocalizationService>& type) {
    type.Interface().Base<IAsyncCoreService>();
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/localizationServiceType",
                                           "Halvenir.Localization.LocalizationService"});
    type.Attribute(Initialization::ServiceInitializationConfigurationAttribute{true});
}

std::vector<std::string> ILocalizationService::GetAllLanguageNames() const {
    std::vector<std::string> names;
    for (const Language* language : GetAllLanguages()) names.push_back(language->name);
    return names;
}

std::string ILocalizationService::GetString(const std::string& key, const Language* language) const {
    std::string text;
    // The answer can be dropped because text is filled either way.
    TryGetString(key, language, text);
    return text;
}

bool ILocalizationService::TryGetStringFormat(const std::string& key, std::string& text, Parameters values) const {
    // A missing text is left unformatted: what stands in for it is not a format, and braces in it
    // could make FormatText throw.
    if (!TryGetString(key, text)) return false;
    text = FormatText(text, values);
    return true;
}

std::string ILocalizationService::GetStringFormat(const std::string& key, Parameters values) const {
    std::string text;
    TryGetStringFormat(key, text, values);
    return text;
}

std::shared_ptr<engine::Font> ILocalizationService::ValidateFontForCurrentLanguage(std::shared_ptr<engine::Font> font) {
    return FontSupportsLanguage(font.get(), ActiveLanguage()) ? font : Utility::FontUtility::DefaultFont();
}

}  // namespace Halvenir::Localization
