/*
 * Loads languages and texts from the configuration, picks a starting language, and answers lookups
 * of texts and font support. A Language is identified by its address inside configNode, so methods
 * pass and compare pointers, while GetLanguage resolves names. OnInitialize must run before any
 * lookup, since it fills configNode. A language change updates the active pointer, then the stored
 * name, then tells the observers, and raises the event last.
 */
#include "ui/localization/localization_service.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/exceptions.h"
#include "core/log.h"
#include "core/utility/font_utility.h"
#include "core/utility/text_utility.h"
#include "data/data.h"
#include "engine/canvas/text/font.h"
#include "engine/platform/device.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Localization {

using Configuration::LocalizationConfigNode;

namespace {

constexpr const char* StoredLanguageKey = "localeLang";
constexpr const char* NoLanguageToSet =
    "Language to set is null, or the used language identifier is incorrect and the language is not defined in Config";

std::string Lower(std::string_view text) {
    return Utility::TextUtility::ToCase(text, Utility::TextCaseFormat::LowerCase);
}

// A null tree gives null, so calls can be chained through levels that may be absent.
std::shared_ptr<PropertyTree> Subtree(const PropertyTree* tree, const std::string& key) {
    const auto* found = tree ? tree->PropertyTrees().Find(key) : nullptr;
    return found ? *found : nullptr;
}

/// What stands in a placeholder is never shown, and is passed over.
bool CanShow(const engine::Font& font, const std::string& phrase) {
    const std::u32string characters = engine::DecodeUtf8(phrase);
    bool isInPlaceholder = false;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const char32_t character = characters[index];
        if (character == U'{' || character == U'}') {
            // At the last character this reads position size(), where a std::u32string gives a
            // null character, so a final brace counts as single.
            const bool isDoubled = characters[index + 1] == character;
            // Outside a placeholder a single closing brace is misplaced; inside one, an opening or
            // doubled brace is. This is only logged, and the scan goes on.
            const bool isMisplaced = isInPlaceholder ? character == U'{' || isDoubled : character == U'}' && !isDoubled;
            if (isMisplaced) Log::WarningFormat("Incorrect curly brackets sequence in phrase '{0}'", phrase);
            if (!isDoubled) {
                isInPlaceholder = character == U'{';
                continue;
            }
            // Skips the second brace of the pair, so "{{" outside a placeholder is checked against
            // the font as one "{".
            ++index;
        }
        if (isInPlaceholder || Utility::FontUtility::FontHasCharacter(font, character)) continue;
        Log::WarningFormat("Unsupported character '{0}' ({1}) in text \"{2}\"", engine::EncodeUtf8({&character, 1}),
                           static_cast<unsigned>(character), phrase);
        return false;
    }
    return true;
}

}  // namespace

void LocalizationService::Describe(engine::Type<LocalizationService>& type) {
    type.Base<AsyncCoreService>().Base<ILocalizationService>();
    type.FormerName("Halvenir.Localization.LocaleService").FormerName("Halvenir.Localization.Locale");
    type.Attribute(RequiredServicesAttribute{});
    // The data service comes first because ChooseFirstLanguage reads the saved language from it.
    type.Attribute(InitializeAfterServicesAttribute{
        {"Halvenir.Logging.ILoggerConfiguratorService", "Halvenir.Data.IDataService"}});
}

void LocalizationService::OnInitialize(std::function<void(bool)> callback) {
    configNode = Core::Config()->GetDeserializedPropertyTree<LocalizationConfigNode>(LocalizationConfigNode::ConfigKey);
    translations = Subtree(Subtree(Core::Config().get(), configNode->Key()).get(),
                           std::string(LocalizationConfigNode::TranslationsKey));
    // With no languages, activeLanguage and storedLanguage stay null, yet initialization still
    // reports success. SetActiveLanguage does not reach storedLanguage then, as its membership
    // check rejects every pointer.
    if (!configNode->languages.empty()) ChooseFirstLanguage();
    callback(true);
}

void LocalizationService::OnDeinitialize(std::function<void()> callback) {
    // Clearing the flags lets the observers register again later; a flag left set would make
    // RegisterToLanguageChanges do nothing.
    for (const auto& observer : std::exchange(observers, {})) {
        if (observer) observer->isRegistered = false;
    }
    callback();
}

void LocalizationService::ChooseFirstLanguage() {
    const std::string initial =
        configNode->forceDefaultLanguage ? configNode->defaultLanguage : LanguageNameOf(engine::Device::Culture());
    Log::InfoFormat("Resolved initial language identifier: '{0}'.", initial);
    if (const auto data = Core::Data()) {
        storedLanguage = data->GetProperty<std::string>(StoredLanguageKey, initial, data->DefaultLocalContainerKey());
    }
    // Without saved data the choice is held in memory only. Either way storedLanguage is set
    // before SetActiveLanguage writes to it.
    if (!storedLanguage) storedLanguage = std::make_shared<StringProperty>(initial);
    Log::InfoFormat("Language identifier after save: '{0}'.", storedLanguage->Value());

    const Language* language = GetLanguage(storedLanguage->Value());
    // For example, a device culture of "pt-BR" gives "Portuguese". If that is the stored name but
    // is not supported, the fallback decides, and SetActiveLanguage replaces the stored name with
    // it.
    if (!language) language = FindFallback();
    if (!language) return Log::Error(NoLanguageToSet);
    Log::InfoFormat("Language identifier after fallback: '{0}'.", language->name);
    Log::InfoFormat("Starting localization with language identifier '{0}'.", language->name);
    SetActiveLanguage(language);
}

// Tries the configured default, then the first supported name containing "english" in any letter
// case, then the first supported language. Null means that none is supported.
const Language* LocalizationService::FindFallback() const {
    if (const Language* preferred = GetLanguage(configNode->defaultLanguage)) return preferred;
    const std::vector<const Language*> supported = GetAllLanguages();
    for (const Language* language : supported) {
        if (Lower(language->name).find("english") != std::string::npos) return language;
    }
    return supported.empty() ? nullptr : supported.front();
}

// The pointer leads into configNode->languages, so that vector must not change while such pointers
// are in use. Of equal names the first wins.
const Language* LocalizationService::Find(std::string_view name) const {
    for (const Language& language : configNode->languages) {
        if (Lower(language.name) == Lower(name)) return &language;
    }
    return nullptr;
}

const Language* LocalizationService::GetLanguage(std::string_view name) const {
    const Language* language = Find(name);
    if (language && language->isSupported) return language;
    if (language) {
        Log::WarningFormat("Language `{0}` is in config, but is unsupported.", name);
    } else {
        Log::ErrorFormat("There's no language with identifier: '{0}' in the Localization Config Node.", name);
    }
    return nullptr;
}

std::vector<const Language*> LocalizationService::GetAllLanguages() const {
    std::vector<const Language*> supported;
    for (const Language& language : configNode->languages) {
        if (language.isSupported) supported.push_back(&language);
    }
    return supported;
}

void LocalizationService::SetActiveLanguage(const Language* language) {
    if (!language) return Exceptions::Throw(std::invalid_argument(NoLanguageToSet));
    if (language == activeLanguage) return;
    // Compares addresses, so a copy of a Language is rejected even if its name is configured. An
    // unsupported one is rejected too.
    if (std::ranges::count(GetAllLanguages(), language) == 0) {
        return Log::ErrorFormat("Attempting to set language '{0}' but it is not defined in Config", language->name);
    }
    // Set before anyone is told, so observers that ask for ActiveLanguage already get the new one.
    activeLanguage = language;
    storedLanguage->SetValue(language->name);
    // Walks a copy, because a callback may register or unregister observers. The flag check skips
    // one that was unregistered during the round; one added during it waits for the next change.
    for (const auto& observer : std::vector(observers)) {
        if (observer && observer->isRegistered) observer->OnLanguageChanged();
    }
    LanguageChanged.Raise(*language);
}

std::shared_ptr<PropertyTree> LocalizationService::TextsOf(const Language& language) const {
    return Subtree(translations.get(), Lower(language.name));
}

// Each failing path sets text: to the key, or to nothing for an empty key. In debug mode a missing
// "menu.play" in German gives "key not found in lang German / menu.play".
bool LocalizationService::TryGetString(const std::string& key, const Language* language, std::string& text) const {
    const bool isDebugging = configNode->returnDebugInfoInLocalizedStrings;
    if (key.empty()) {
        text = isDebugging ? "key is empty" : "";
        return false;
    }
    if (!language) {
        Log::Warning("Language passed to 'TryGetString' is null.");
        text = isDebugging ? "language is null / " + key : key;
        return false;
    }
    const auto texts = TextsOf(*language);
    if (const auto* found = texts ? texts->Properties().Find(key) : nullptr) {
        text = (*found)->Value();
        return true;
    }
    Log::WarningFormat("Key '{0}' not found in localization data for '{1}'", key, language->name);
    text = isDebugging ? "key not found in lang " + language->name + " / " + key : key;
    return false;
}

std::vector<std::string> LocalizationService::GetAllStrings(const Language* language) const {
    std::vector<std::string> all;
    if (const auto texts = language ? TextsOf(*language) : nullptr) {
        for (const auto& [key, text] : texts->Properties()) all.push_back(text->Value());
    }
    return all;
}

bool LocalizationService::FontSupportsLanguage(const engine::Font* font, const Language* language) {
    if (!language || !font) {
        Exceptions::Throw(
            std::invalid_argument(language ? "Font to validate cannot be null" : "Language cannot be null"));
        return false;
    }
    const Configuration::FontConfiguration* settings = configNode->FindFont(font->Name());
    if (settings && std::ranges::count(settings->unsupportedLanguages, language->name) > 0) return false;

    // try_emplace adds false for a new pair and leaves a known one alone, so the texts are scanned
    // once for each pair of names. Later changes to the texts do not alter the answer. A language
    // without texts passes, since all_of is true for an empty list.
    const auto [entry, isNew] = fontSupport.try_emplace({font->Name(), language->name});
    const auto canShow = [font](const std::string& phrase) { return CanShow(*font, phrase); };
    if (isNew) entry->second = std::ranges::all_of(GetAllStrings(language), canShow);
    return entry->second;
}

float LocalizationService::LineHeightOffset(const engine::Font& font) const {
    const Configuration::FontConfiguration* settings = configNode->FindFont(font.Name());
    // A font without an entry takes the default of FontConfiguration, which is 1.
    return (settings ? *settings : Configuration::FontConfiguration()).lineHeightOffset;
}

void LocalizationService::RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
    // exchange returns the former flag, so a second registration adds no duplicate.
    if (!std::exchange(observer.isRegistered, true)) observers.push_back(&observer);
}

void LocalizationService::UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
    std::erase_if(observers, [&](const auto& other) { return !other || other == &observer; });
    observer.isRegistered = false;
}

void LanguageParam::Describe(engine::Type<LanguageParam>& type) {
    type.Base<EventParameterComponent>();
    type.Field("language", &LanguageParam::language);
}

void LocalizationCommands::Describe(engine::Type<LocalizationCommands>& type) {
    type.FormerName("Halvenir.Localization.LocaleCommands");
    type.Method("SetActiveLanguage", &LocalizationCommands::SetActiveLanguage);
}

void LocalizationCommands::SetActiveLanguage(engine::Ref<LanguageParam> parameter) {
    // An unknown or unsupported name is logged by GetLanguage and then reaches Exceptions::Throw
    // as a null language. Without a service the command does nothing.
    if (const auto localization = Core::Localization()) localization->SetActiveLanguage(parameter->language);
}

}  // namespace Halvenir::Localization
