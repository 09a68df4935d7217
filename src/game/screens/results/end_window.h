#pragma once

#include <string>

#include "engine/async/task.h"
#include "engine/math/color.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FinalRunStats;
enum class EndReason;

namespace UI {
class RateMeWindow;
}

namespace UI::Windows {

/// The screen that closes every run: it titles the run, has its reward counted and paid, and loads the next level
/// after a win or the same one again.
class EndWindow final : public Halvenir::UI::StandardWindow, public Halvenir::UI::IBackRequestHandler {
public:
    static void Describe(engine::Type<EndWindow>& type);

    /// Only a claim leaves this screen, or the reward would be lost.
    void ProcessBackRequest() override {}

    /// Titles the screen. `None` stands for the reason for which the run ended.
    void UpdateVisuals(EndReason endReason);
    /// Pays the reward, after an interstitial if one is due. Only the first claim of a showing counts.
    void Collect_Normal();
    /// Pays twice the reward for a video that is watched to its end, else the plain one.
    void Collect_Video();
    void ShowThisWindow() { Show(); }

private:
    /// How the head of the screen looks.
    struct Heading {
        engine::Color panelColor;
        engine::Color textColor;
        std::string line1;
        std::string line2;
        engine::Ref<engine::Object> picture;
    };

    void Initialize() override;
    void OnWillShow() override;
    void OnShown() override;
    void OnDisable() override;

    Heading HeadingFor(EndReason endReason) const;
    void PlayAudio() const;
    void ShowStats();
    engine::Task<> Claim(bool withVideo);
    void LoadLevel();

    engine::Ref<FinalRunStats> stats;
    /// Real seconds from the start of the payout.
    float delayToLoadNewLevel = 3;
    engine::Ref<engine::Image> upPanel1;
    engine::Ref<engine::Image> upPanel2;
    engine::Color colorYellow;
    engine::Color colorRed;
    engine::Ref<engine::Text> titleLine1;
    engine::Ref<engine::Text> titleLine2;
    engine::Color colorTextYellow;
    engine::Color colorTextRed;
    /// One of these shows above the title.
    engine::Ref<engine::Object> neutralPicture;
    engine::Ref<engine::Object> winPicture;
    engine::Ref<engine::Object> wreckPicture;
    engine::Ref<engine::Object> noFuelPicture;

    /// As the layout has it, for a run that was neither won nor wrecked.
    Heading neutral;
    engine::Ref<RateMeWindow> rateWindow;
    bool isWin = false;
    bool isClaiming = false;
};

}  // namespace UI::Windows

/// Previews the titles of the end screen, for a developer's controls.
class EndWindowDebug final : public engine::Component {
public:
    static void Describe(engine::Type<EndWindowDebug>& type);

    void Test_SetWin();
    void Test_SetFail_PlayerDead();
    void Test_SetFail_NoFuel();

private:
    engine::Ref<UI::Windows::EndWindow> endWindow;
};
