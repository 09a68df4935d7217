#pragma once

#include <optional>

#include "engine/runtime/time_hold.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace plugins {

struct PrivacyNotice;

/// The root of something that a stand-in lays over the game. It survives scene loads, and needs no framework.
class StandInScreen : public engine::Component {
public:
    static void Describe(engine::Type<StandInScreen>& type);

    /// Instantiates the template of that name in "sdk/".
    static engine::Ref<StandInScreen> Open(std::string_view name);

    void SetHoldsGame(bool value);
    void SetMessage(std::string_view text);
    void ReportClick() { Clicked.Raise(); }
    void Close();

    engine::Event<> Clicked;

private:
    void OnCreate() override { SetHoldsGame(holdsGame); }
    void OnDestroy() override { hold.reset(); }

    bool holdsGame = true;
    engine::Ref<engine::Text> message;

    std::optional<engine::TimeHold> hold;
};

/// The placeholder for a full-screen ad. The back key closes it too.
class AdScreen final : public StandInScreen {
public:
    static void Describe(engine::Type<AdScreen>& type);

    void ShowCountdown(double elapsed, double duration);

private:
    void OnFrame() override;

    engine::Ref<engine::Image> progress;
};

/// The privacy popup. The back key brings up its reminder, or closes a notice that has none.
class PrivacyScreen final : public StandInScreen {
public:
    static void Describe(engine::Type<PrivacyScreen>& type);

    void Fill(const PrivacyNotice& notice);

private:
    void OnFrame() override;
    void OpenTermsOfService();
    void OpenPrivacyPolicy();
    void Open(const std::string& url);
    /// Shows a line above the popup.
    void Remind(std::string_view text);

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> termsOfServiceLabel;
    engine::Ref<engine::Text> privacyPolicyLabel;
    engine::Ref<engine::Text> acceptLabel;
    engine::Ref<engine::Text> reminder;
    /// Shown when the player may leave without accepting.
    engine::Ref<engine::Object> closeButton;

    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::string cancelMessage;
};

}  // namespace plugins
