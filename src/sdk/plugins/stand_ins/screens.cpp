#include "sdk/plugins/stand_ins/screens.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/content/content_node.h"
#include "engine/input/input.h"
#include "engine/platform/url.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "sdk/plugins/device.h"

namespace plugins {

void StandInScreen::Describe(engine::Type<StandInScreen>& type) {
    type.Field("holdsGame", &StandInScreen::holdsGame);
    type.Field("message", &StandInScreen::message);
    type.Method("ReportClick", &StandInScreen::ReportClick);
    type.Method("Close", &StandInScreen::Close);
}

// The name is completed to a path, so "web_view_banner" loads "sdk/web_view_banner". The
// template's root must carry a StandInScreen or a type derived from it; a caller that needs the
// derived type casts the result, as the web views do with AdScreen.
engine::Ref<StandInScreen> StandInScreen::Open(std::string_view name) {
    const auto screen = engine::Instantiate(engine::Assets::LoadTemplate(fmt::format("sdk/{}", name)));
    engine::Scenes::KeepAcrossLoads(*screen);
    return screen->Get<StandInScreen>();
}

void StandInScreen::SetHoldsGame(bool value) {
    // Whatever was held before, true ends with exactly one hold and false with none, so repeated
    // calls do not add up. OnCreate makes the first call with the template's own choice.
    hold.reset();
    if (value) hold.emplace();
}

void StandInScreen::SetMessage(std::string_view text) {
    message->SetText(text);
}

void StandInScreen::Close() {
    Owner().Destroy();
}

void AdScreen::Describe(engine::Type<AdScreen>& type) {
    type.Base<StandInScreen>();
    type.Field("progress", &AdScreen::progress);
}

void AdScreen::ShowCountdown(double elapsed, double duration) {
    // The division below is reached only while elapsed is less than duration, so a duration of 0
    // counts as over at once and is never divided by. At 2.5 of 5 seconds the bar is half full and
    // the text rounds the rest up to 3.
    const bool isOver = elapsed >= duration;
    progress->SetFillAmount(isOver ? 1 : static_cast<float>(elapsed / duration));
    SetMessage(isOver ? "Reward earned!" : fmt::format("Reward in {}", std::ceil(duration - elapsed)));
}

void AdScreen::OnFrame() {
    if (engine::Input::WasPressed(engine::Key::Escape)) Close();
}

void PrivacyScreen::Describe(engine::Type<PrivacyScreen>& type) {
    type.Base<StandInScreen>();
    type.Field("title", &PrivacyScreen::title).Attribute(engine::Required{});
    type.Field("termsOfServiceLabel", &PrivacyScreen::termsOfServiceLabel).Attribute(engine::Required{});
    type.Field("privacyPolicyLabel", &PrivacyScreen::privacyPolicyLabel).Attribute(engine::Required{});
    type.Field("acceptLabel", &PrivacyScreen::acceptLabel).Attribute(engine::Required{});
    type.Field("reminder", &PrivacyScreen::reminder).Attribute(engine::Required{});
    type.Field("closeButton", &PrivacyScreen::closeButton).Attribute(engine::Required{});
    type.Method("OpenTermsOfService", &PrivacyScreen::OpenTermsOfService);
    type.Method("OpenPrivacyPolicy", &PrivacyScreen::OpenPrivacyPolicy);
}

void PrivacyScreen::Fill(const PrivacyNotice& notice) {
    title->SetText(notice.title);
    SetMessage(notice.body);
    termsOfServiceLabel->SetText(notice.termsOfServiceLabel);
    privacyPolicyLabel->SetText(notice.privacyPolicyLabel);
    acceptLabel->SetText(notice.acceptLabel);
    cancelMessage = notice.cancelMessage;
    // An empty cancel message means that the player may leave. The button's state also serves as
    // the flag that OnFrame reads to choose between closing and reminding, so it must change
    // together with cancelMessage.
    closeButton->SetActive(notice.cancelMessage.empty());
    termsOfServiceUrl = notice.termsOfServiceUrl;
    privacyPolicyUrl = notice.privacyPolicyUrl;
}

void PrivacyScreen::OnFrame() {
    if (!engine::Input::WasPressed(engine::Key::Escape)) return;
    if (closeButton->IsActive()) return Close();
    Remind(cancelMessage);
}

void PrivacyScreen::OpenTermsOfService() {
    Open(termsOfServiceUrl);
}

void PrivacyScreen::OpenPrivacyPolicy() {
    Open(privacyPolicyUrl);
}

// Inside this class the name hides the base's static Open, so a call here takes a URL and not a
// template name.
void PrivacyScreen::Open(const std::string& url) {
    // Else the button would seem to do nothing. The address is there to be typed in elsewhere.
    if (!engine::OpenUrl(url)) Remind(fmt::format("No browser could open {}", url));
}

void PrivacyScreen::Remind(std::string_view text) {
    // The text is set before the object turns active, so the line does not appear with older
    // words.
    reminder->SetText(text);
    reminder->Owner().SetActive(true);
}

}  // namespace plugins
