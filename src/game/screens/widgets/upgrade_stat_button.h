#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "game/screens/widgets/button_state.h"

namespace engine {
class AnimationClip;
class AnimationPlayer;
class Button;
class Text;
}  // namespace engine

class AttributeBasic;
class ChangeColorElement;
enum class AttributeType;

/// The main screen's button for one attribute. It sells the next level for gold, and to a player who cannot afford that
/// for a video, once between two runs.
class UpgradeStatButton final : public engine::Component {
public:
    static void Describe(engine::Type<UpgradeStatButton>& type);

    /// Binds the attribute of the present car, and shows it.
    void UpdateData();
    /// Answers whether the button can be used.
    bool UpdateButtonState();
    /// Looks once a game second whether the upgrade has come within reach.
    void StartChecking();
    void StopChecking();
    void OnUpgradePressed();

    /// 0 while there is no car.
    int GetLevelOfAttribute();
    ButtonState State() const { return currButtonState; }

private:
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void ResetValues() { videoWasWatched = false; }
    /// Binds the attribute again when its car has gone. Answers whether there is one.
    bool EnsureBound();
    void Bind();

    bool CheckIf_UpgradeIsAvailable() const;
    bool CanBeFree() const;
    bool IsVideoAvailable() const;
    engine::Routine CheckAvailability();
    /// Greys the video offer that has just taken the place of a price for as long as a tap may still be meant for the
    /// price.
    void RevealVideoOffer();
    void StartReveal();
    engine::Routine OfferVideoOnceSeen();
    engine::Task<> TaskUpgradeAttribute(bool showVideo);
    void ApplyUpgrade(bool isFree);

    void UpdateTexts();
    /// Draws the eye to the button when the last run ended for want of its attribute.
    void UpdateBuyAdvice();
    void AdviceAnim(bool state);
    engine::Task<> PushUpAnim();
    void PushDownAnim();

    /// The button whose video is still open. Overlapping shows would see each other's reward.
    static inline engine::Ref<UpgradeStatButton> awaitingVideo;

    AttributeType attributeType{};
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Text> levelLabel;
    /// The gold bonus. It may be left out.
    engine::Ref<engine::Text> valueLabel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Object> videoIcon;
    engine::Ref<engine::Object> cashIcon;
    engine::Ref<engine::AnimationPlayer> anim;
    /// Plays when a level has been gained. It may be left out.
    engine::Ref<engine::AnimationPlayer> celebration;
    std::vector<engine::Ref<ChangeColorElement>> colorElements;
    /// Only its readiness is asked for; the video is shown under another placement.
    std::string buyUpgradePlacement = "BUY_UPGRADE";
    std::shared_ptr<engine::AnimationClip> pushDownAnim;
    std::shared_ptr<engine::AnimationClip> pushUpAnim;
    std::shared_ptr<engine::AnimationClip> upgradeTipAnim;

    engine::Ref<AttributeBasic> attribute;
    engine::RoutineHandle availabilityCheck;
    engine::RoutineHandle revealing;
    /// The real time from which a video offer that took the place of a price takes taps.
    double videoFrom = 0;
    ButtonState currButtonState = ButtonState::Normal;
    ButtonPressState buttonPressState = ButtonPressState::Down;
    bool inited = false;
    /// Whether the player has seen a state of the button, so that a change of it can catch a tap meant for the last.
    bool hasShownState = false;
    /// A video offer has taken the place of a price, and its grey time waits until the main screen is on show.
    bool isRevealPending = false;
    bool videoWasWatched = false;
    bool duringPress = false;
    bool adviceShouldBeRunning = false;
};
