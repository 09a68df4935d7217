#pragma once

#include "engine/scene/component.h"

/// Buttons for testers, hidden until one drag passes through a sequence of screen corners. The same drag hides them.
class TesterGUI final : public engine::Component {
public:
    static inline engine::Ref<TesterGUI> Instance;

    static void Describe(engine::Type<TesterGUI>& type);

    bool IsHidden() const { return !overlay; }
    void HideTesterGUI();

    /// Corner codes such as "TL" or "DR", separated by ";". It is read at the first frame.
    std::string sequence = "UR;DL;UL;DR;UR";
    /// As a share of the screen's width and height.
    float cornerSize = 0.2f;

private:
    enum class ScreenCorner { TopLeft, BottomLeft, TopRight, BottomRight, None };

    static ScreenCorner ParseCorner(std::string_view code);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override { HideTesterGUI(); }

    ScreenCorner CornerAt(engine::Vec2 position) const;
    void ResetTracking();
    void Track(ScreenCorner corner);
    void Show();
    void LogSdkEvents();

    std::vector<ScreenCorner> sequenceArray;
    std::vector<ScreenCorner> inputSequence;
    ScreenCorner lastCorner = ScreenCorner::None;
    engine::Ref<engine::Object> overlay;
    bool isLoggingEvents = false;
};
