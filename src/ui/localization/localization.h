#pragma once

#include <span>

#include "core/services/core_service.h"
#include "core/services/published.h"
#include "ui/localization/localization_config_node.h"

namespace engine {
class Font;
}

namespace Halvenir::Localization {

using Parameters = std::span<const std::string>;

inline constexpr std::string_view RightToLeftMark = "\u200F";

/// Fills in "{0}", "{1}" and so on. Throws `fmt::format_error` when the text and the values do not fit each other.
std::string FormatText(std::string_view format, Parameters values);
/// The text in the order in which it is drawn. One that begins with a right-to-left character runs that way as a whole.
std::string ApplyBiDi(std::string_view text);

/// Told of each change of the language. An observer must be `engine::Tracked` too.
class ILanguageChangeObserver {
public:
    virtual ~ILanguageChangeObserver() = default;

    virtual void OnLanguageChanged() = 0;
    bool RegisteredInLocalizationService() const { return isRegistered; }

protected:
    /// Does nothing while it is registered, or while there is no service.
    void RegisterToLanguageChanges();
    void UnregisterFromLanguageChanges();

private:
    friend class LocalizationService;

    bool isRegistered = false;
};

/// The languages, the player's choice among them, and their texts. A text that is missing shows as its key.
class ILocalizationService : public virtual IAsyncCoreService {
public:
    static void Describe(engine::Type<ILocalizationService>& type);

    engine::Event<const Language&> LanguageChanged;

    /// Null when no language is supported.
    virtual const Language* ActiveLanguage() const = 0;
    /// Logs, and gives null, when it is not configured or not supported.
    virtual const Language* GetLanguage(std::string_view name) const = 0;
    /// The supported ones.
    virtual std::vector<const Language*> GetAllLanguages() const = 0;
    std::vector<std::string> GetAllLanguageNames() const;
    virtual void SetActiveLanguage(const Language* language) = 0;
    void SetActiveLanguage(std::string_view name) { SetActiveLanguage(GetLanguage(name)); }

    /// Also gives a text to show when it answers false.
    virtual bool TryGetString(const std::string& key, const Language* language, std::string& text) const = 0;
    bool TryGetString(const std::string& key, std::string& text) const {
        return TryGetString(key, ActiveLanguage(), text);
    }
    std::string GetString(const std::string& key, const Language* language) const;
    std::string GetString(const std::string& key) const { return GetString(key, ActiveLanguage()); }
    /// Both throw as `FormatText` does.
    bool TryGetStringFormat(const std::string& key, std::string& text, Parameters values) const;
    std::string GetStringFormat(const std::string& key, Parameters values) const;
    virtual std::vector<std::string> GetAllStrings(const Language* language) const = 0;

    /// Whether the font can show every text of the language.
    virtual bool FontSupportsLanguage(const engine::Font* font, const Language* language) = 0;
    /// The font if it supports the active language, else the default font.
    std::shared_ptr<engine::Font> ValidateFontForCurrentLanguage(std::shared_ptr<engine::Font> font);
    virtual float LineHeightOffset(const engine::Font& font) const = 0;

    virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
    virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
};

}  // namespace Halvenir::Localization

namespace Core {

/// The localization service, or null when the core has none.
inline std::shared_ptr<Halvenir::Localization::ILocalizationService> Localization() {
    return Published<Halvenir::Localization::ILocalizationService>();
}

}  // namespace Core
