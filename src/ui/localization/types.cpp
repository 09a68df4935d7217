#include "ui/localization/types.h"

#include "ui/localization/label.h"
#include "ui/localization/localization_service.h"
#include "ui/localization/message_dialog_content.h"

namespace Halvenir::Localization {

void RegisterLocalizationTypes() {
    using Internal::WrapMode;
    using Utility::TextCaseFormat;
    engine::TypeModule types("Localization");
    types.AddEnum<WrapMode>("Halvenir.Localization.Internal.WrapMode",
                            {{"NotAllowed", WrapMode::NotAllowed}, {"Allowed", WrapMode::Allowed}});
    types.AddEnum<TextCaseFormat>("Halvenir.Utility.TextCaseFormat", {{"Raw", TextCaseFormat::Raw},
                                                                      {"UpperCase", TextCaseFormat::UpperCase},
                                                                      {"LowerCase", TextCaseFormat::LowerCase},
                                                                      {"SentenceCase", TextCaseFormat::SentenceCase},
                                                                      {"TitleCase", TextCaseFormat::TitleCase}});
    types.Add<Language>("Halvenir.Localization.Language");
    types.Add<Configuration::FontConfiguration>("Halvenir.Localization.Configuration.FontConfiguration");
    types.Add<Configuration::LocalizationConfigNode>("Halvenir.Localization.Configuration.LocalizationConfigNode");
    types.Add<ILocalizationService>("Halvenir.Localization.ILocalizationService");
    types.Add<LocalizationService>("Halvenir.Localization.LocalizationService");
    types.Add<LanguageParam>("Halvenir.Localization.LanguageParam");
    types.Add<LocalizationCommands>("Halvenir.Localization.LocalizationCommands");
    types.Add<LocalizedEntry>("Halvenir.Localization.LocalizedEntry");
    types.Add<LocalizedText>("Halvenir.Localization.LocalizedText");
    types.Add<LocalizedTextComponent>("Halvenir.Localization.LocalizedTextComponent");
    types.Add<Internal::LocalizedTextSetter>("Halvenir.Localization.Internal.LocalizedTextSetter");
    types.Add<Internal::LocalizedLabelController>("Halvenir.Localization.Internal.LocalizedLabelController");
    types.Add<UI::Label>("Halvenir.UI.Label");
    types.Add<UI::PredefinedWindows::MessageDialogContent>("Halvenir.UI.PredefinedWindows.MessageDialogContent");
}

}  // namespace Halvenir::Localization
