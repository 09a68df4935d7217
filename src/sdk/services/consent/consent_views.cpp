/*
 * Shows the privacy notice in a native popup and turns its closing into the result of an awaited
 * task. Show stores a pending source, listens on a proxy component and opens the popup; the close
 * message then travels through the proxy to OnPopupClosed, which completes the source and lets
 * Show resume. The texts come from the configuration or, through its keys, from the localization
 * service. The advertising identifier's view skips all this and answers at once.
 */
#include "sdk/services/consent/consent_views.h"

#include <algorithm>

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "core/utility/native_proxy_utility.h"
#include "sdk/plugins/phone.h"
#include "sdk/services/identity/application_metadata.h"
#include "ui/localization/localization.h"

namespace Halvenir::Privacy {

namespace {

using Native::NativeProxyUtility;
using plugins::PrivacyPopup;

plugins::PrivacyNotice ComposeNotice(const PrivacyPolicyViewConfigNode& node) {
    // Null both when localization is switched off and when the service is absent; just the second
    // case logs an error, and both use the configured texts.
    const auto localization = node.useLocalizationModule ? Core::Localization() : nullptr;
    if (node.useLocalizationModule && !localization) {
        Log::Error("There is no Localization module in the project. Check your Privacy Policy View Config Node.");
    }
    // The choice holds for the whole notice, not for each key: once the service is there, its
    // answer is taken as it is and the fallback text is not consulted.
    const auto text = [&](const std::string& key, const std::string& fallback) {
        return localization ? localization->GetString(key) : fallback;
    };
    const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>();
    return {
        .title = text(node.popupTitleKey, node.popupTitleText),
        .body = text(node.popupContentKey, node.popupContentText),
        .termsOfServiceLabel = text(node.termsOfServiceButtonLabelKey, node.termsOfServiceButtonLabelText),
        .privacyPolicyLabel = text(node.privacyPolicyButtonLabelKey, node.privacyPolicyButtonLabelText),
        .acceptLabel = text(node.acknowledgeButtonLabelKey, node.acknowledgeButtonLabelText),
        .termsOfServiceUrl = metadata ? metadata->GetTermsOfServiceUrl() : "",
        .privacyPolicyUrl = metadata ? metadata->GetPrivacyPolicyUrl() : "",
        .cancelMessage = text(node.cancelMessageKey, node.cancelMessageText),
    };
}

// The check for an empty list is needed because all_of is true for one. No states gives false, and
// so does one Granted beside one Unknown; in both cases the notice keeps its cancel message.
bool IsAllGranted(const std::vector<ConsentState>& states) {
    return !states.empty() && std::ranges::all_of(states, [](const ConsentState& state) {
        return state.status == ConsentStatus::Granted;
    });
}

/// A player who has granted all that the notice asks may leave it without accepting again, since leaving changes
/// nothing; the popup takes a notice without a cancel message to mean that.
void ShowPopup(bool isDecided) {
    using Node = PrivacyPolicyViewConfigNode;
    const auto node = Core::Config()->GetDeserializedPropertyTree<Node>(Node::ConfigKey);
    PrivacyPopup& popup = plugins::Phone::Current().privacyPopup;
    popup.Configure(node->pauseEngineWhenDisplayingPopup);
    plugins::PrivacyNotice notice = ComposeNotice(*node);
    if (isDecided) notice.cancelMessage.clear();
    popup.Show(notice);
}

}  // namespace

void PrivacyPolicyViewConfigNode::Describe(engine::Type<PrivacyPolicyViewConfigNode>& type) {
    using Node = PrivacyPolicyViewConfigNode;
    type.Base<ConfigNode>();
    type.Field("pauseEngineWhenDisplayingPopup", &Node::pauseEngineWhenDisplayingPopup);
    type.Field("useLocalizationModule", &Node::useLocalizationModule);
    type.Field("popupTitleKey", &Node::popupTitleKey);
    type.Field("popupContentKey", &Node::popupContentKey);
    type.Field("privacyPolicyButtonLabelKey", &Node::privacyPolicyButtonLabelKey);
    type.Field("termsOfServiceButtonLabelKey", &Node::termsOfServiceButtonLabelKey);
    type.Field("acknowledgeButtonLabelKey", &Node::acknowledgeButtonLabelKey);
    type.Field("cancelMessageKey", &Node::cancelMessageKey);
    type.Field("popupTitleText", &Node::popupTitleText);
    type.Field("popupContentText", &Node::popupContentText);
    type.Field("privacyPolicyButtonLabelText", &Node::privacyPolicyButtonLabelText);
    type.Field("termsOfServiceButtonLabelText", &Node::termsOfServiceButtonLabelText);
    type.Field("acknowledgeButtonLabelText", &Node::acknowledgeButtonLabelText);
    type.Field("cancelMessageText", &Node::cancelMessageText);
}

void PrivacyPolicyViewController::Describe(engine::Type<PrivacyPolicyViewController>& type) {
    // The popup's message finds the method by this registered name, so it must stay equal to
    // ClosedMessage, whatever the C++ method is called.
    type.Method(std::string(PrivacyPopup::ClosedMessage), &PrivacyPolicyViewController::NativePopupClosed);
}

engine::Task<ConsentViewResult> PrivacyPolicyView::Show(std::vector<ConsentState> states) {
    // A filled source means that a popup is still open. The second request fails here without
    // disturbing the first.
    if (closing) co_return ConsentViewResult{.error = "Can't show multiple consent screens at once"};
    // The source and the listener are in place before the popup opens, so a close message cannot
    // come too early. The task is taken now because OnPopupClosed empties the member.
    const engine::Task<> closed = closing.emplace().GetTask();
    NativeProxyUtility::GetOrAddNativeProxy<PrivacyPolicyViewController>(PrivacyPopup::ReceiverName)
        ->PopupClosed.Add(this, &PrivacyPolicyView::OnPopupClosed);
    ShowPopup(IsAllGranted(states));
    co_await closed;

    // Earlier statuses do not matter: Unknown and Granted both come back as Granted. The list is a
    // by-value parameter, so it lives on in the coroutine while the popup is open.
    for (ConsentState& state : states) state.status = ConsentStatus::Granted;
    co_return ConsentViewResult{states};
}

void PrivacyPolicyView::OnPopupClosed() {
    NativeProxyUtility::RemoveNativeProxy<PrivacyPolicyViewController>(PrivacyPopup::ReceiverName);
    // The member is emptied before the source completes, so a waiter that resumes at once can call
    // Show again. A repeated close message finds nothing to complete.
    if (const auto source = std::exchange(closing, std::nullopt)) source->Complete();
}

engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show(std::vector<ConsentState> states) {
    co_return ConsentViewResult{states};
}

}  // namespace Halvenir::Privacy
