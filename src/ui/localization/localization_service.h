/*
 * Declares the service that holds the configured languages and texts, along with the parameter and
 * command that switch the language from configurable events. The using lines keep the inherited
 * overloads visible, which the overrides of the same name would otherwise hide. The active
 * language and its stored name are shared state that SetActiveLanguage keeps in step.
 */
#pragma once

#include <map>

#include "core/events/event.h"
#include "core/properties/property_tree.h"
#include "ui/localization/localization.h"

namespace Halvenir::Localization {

/// Serves the texts of the configuration. It starts in the saved language, or else in the device's.
class LocalizationService final : public AsyncCoreService, public ILocalizationService {
public:
    using ILocalizationService::SetActiveLanguage;
    using ILocalizationService::TryGetString;

    static void Describe(engine::Type<LocalizationService>& type);

    const Language* ActiveLanguage() const override { return activeLanguage; }
    const Language* GetLanguage(std::string_view name) const override;
    std::vector<const Language*> GetAllLanguages() const override;
    void SetActiveLanguage(const Language* language) override;
    bool TryGetString(const std::string& key, const Language* language, std::string& text) const override;
    std::vector<std::string> GetAllStrings(const Language* language) const override;
    bool FontSupportsLanguage(const engine::Font* font, const Language* language) override;
    float LineHeightOffset(const engine::Font& font) const override;
    void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
    void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;

private:
    void OnInitialize(std::function<void(bool)> callback) override;
    void OnDeinitialize(std::function<void()> callback) override;
    void ChooseFirstLanguage();
    const Language* Find(std::string_view name) const;
    const Language* FindFallback() const;
    /// Null when the language has no texts.
    std::shared_ptr<PropertyTree> TextsOf(const Language& language) const;

    // Keeps alive the Language objects that activeLanguage and the returned pointers refer to, so
    // replacing it would leave them dangling.
    std::shared_ptr<Configuration::LocalizationConfigNode> configNode;
    // Null when the configuration has no texts; lookups of a key then fail and give the key.
    std::shared_ptr<PropertyTree> translations;
    // Holds the name, not the address, so the choice can be found again in a newly loaded
    // configuration.
    std::shared_ptr<StringProperty> storedLanguage;
    // Null until a supported language has been set.
    const Language* activeLanguage = nullptr;
    std::vector<engine::Ref<ILanguageChangeObserver>> observers;
    /// By the names of the font and the language.
    std::map<std::pair<std::string, std::string>, bool> fontSupport;
};

struct LanguageParam : Events::EventParameterComponent {
    static void Describe(engine::Type<LanguageParam>& type);

    // Resolved by GetLanguage, so its letter case does not matter.
    std::string language;
};

/// What configurable events can ask of the localization service.
class LocalizationCommands {
public:
    static void Describe(engine::Type<LocalizationCommands>& type);

    static void SetActiveLanguage(engine::Ref<LanguageParam> parameter);
};

}  // namespace Halvenir::Localization
