#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "sdk/services/consent/consent_service.h"

namespace Halvenir::Privacy {

/// The texts of the privacy popup: keys for the localization service, and what stands in for them.
class PrivacyPolicyViewConfigNode : public Config::ConfigNode {
public:
    static constexpr std::string_view ConfigKey = "core.default_pp_screen";

    static void Describe(engine::Type<PrivacyPolicyViewConfigNode>& type);

    std::string Key() const override { return std::string(ConfigKey); }

    bool pauseEngineWhenDisplayingPopup = true;
    bool useLocalizationModule = true;
    std::string popupTitleKey = "pp_popup_title";
    std::string popupContentKey = "pp_popup_contents_both";
    std::string privacyPolicyButtonLabelKey = "pp_privacy_policy_button_label";
    std::string termsOfServiceButtonLabelKey = "pp_tos_button_label";
    std::string acknowledgeButtonLabelKey = "pp_ack_button_label";
    std::string cancelMessageKey = "pp_cancel_label";
    std::string popupTitleText = "Important Notice";
    std::string popupContentText = "I confirm I have read and accept the Privacy Policy and Terms of Service.";
    std::string privacyPolicyButtonLabelText = "Privacy Policy";
    std::string termsOfServiceButtonLabelText = "Terms of Service";
    std::string acknowledgeButtonLabelText = "Accept & Continue";
    std::string cancelMessageText = "You need to accept the privacy policy first.";
};

/// Receives the privacy popup's message that it has closed.
class PrivacyPolicyViewController final : public engine::Component {
public:
    static void Describe(engine::Type<PrivacyPolicyViewController>& type);

    engine::Event<> PopupClosed;

private:
    void NativePopupClosed(const std::string&) { PopupClosed.Raise(); }
};

/// Shows the privacy popup. Closing it grants every type that was asked about.
class PrivacyPolicyView final : public IConsentView {
public:
    static void Describe(engine::Type<PrivacyPolicyView>& type) { type.Base<IConsentView>(); }

    ConsentType SupportedConsentTypes() const override {
        return Without(ConsentType::All, ConsentType::AdvertisingIdentifier);
    }
    engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) override;

private:
    void OnPopupClosed();

    std::optional<engine::TaskSource<>> closing;
};

/// Shows nothing: on this platform the device's own setting decides.
class AdvertisingIdentifierConsentView final : public IConsentView {
public:
    static void Describe(engine::Type<AdvertisingIdentifierConsentView>& type) { type.Base<IConsentView>(); }

    ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
    engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) override;
};

}  // namespace Halvenir::Privacy
