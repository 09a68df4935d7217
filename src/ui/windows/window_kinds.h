#pragma once

#include "engine/canvas/pointer.h"
#include "ui/windows/window.h"

namespace Halvenir::UI {

/// A focused window that implements this gets the back key instead of being hidden by it.
class IBackRequestHandler {
public:
    virtual ~IBackRequestHandler() = default;
    virtual void ProcessBackRequest() = 0;
};

/// A window in the focus stack. The top of that stack is focused, and gets the back key.
class FocusableWindow : public Window, public engine::PointerHandler {
public:
    static void Describe(engine::Type<FocusableWindow>& type);

    engine::Event<> Focused;
    engine::Event<> Unfocused;

    bool IsFocused() const { return isFocused; }
    int HierarchyPower() const override { return 2; }
    int RenderLayer() const override { return 2; }
    int RenderOffset() const override { return isFocused ? 1 : 0; }

protected:
    void ExecuteShow(ShowCall call) override;
    void ExecuteHide(HideCall call) override;
    void HideSuccessful(HideCall call) override;
    void ShowOrHideEnded() override;
    /// Brings it to the front.
    void OnClick(const engine::Pointer& pointer) override;

private:
    friend class Hierarchy;

    void Focus();
    void Unfocus();

    bool isFocused = false;
};

/// A screen in the window history: showing one hides the one before it, and hiding it brings that one back.
class StandardWindow : public FocusableWindow {
public:
    static void Describe(engine::Type<StandardWindow>& type);

    /// When both windows of a change allow it, their transitions run together instead of in turn.
    bool SupportsSimultaneousTransition() const { return supportsSimultaneousTransition; }

protected:
    void RunExecuteShow(ShowCall call) override;
    void ShowSuccessful(ShowCall call) override;
    void ExecuteHide(HideCall call) override;
    void HideSuccessful(HideCall call) override;

private:
    friend class WindowHistory;

    /// Makes way for the window that covers it.
    void ReactOnShowCall(StandardWindow& newTop, const Callback& continueTransition, const Callback& fail);
    /// Comes back from under the window that hides.
    void ReactOnHideCall(StandardWindow& previousTop);
    void EnableAfter(StandardWindow& previousTop);
    void ReportHideToHistory(Internal::HideCallArgs& call);

    bool supportsSimultaneousTransition = false;
};

/// A popup over the screen below it, outside the history.
class FreeWindow : public FocusableWindow {
public:
    static void Describe(engine::Type<FreeWindow>& type);

protected:
    void HideInternal(HideCall call) override;
};

/// A popup that disables every other window for as long as it is up.
class ModalWindow : public FocusableWindow {
public:
    static void Describe(engine::Type<ModalWindow>& type);

    int HierarchyPower() const override { return 4; }
    int RenderLayer() const override { return 4; }

protected:
    void ExecuteShow(ShowCall call) override;
    void HideSuccessful(HideCall call) override;
    void EnableInternal(Internal::EnableCallArgs args) override;
};

/// A heads-up window outside focus and history. By default it does not wait for the queue.
class HudWindow : public Window {
public:
    /// Below the focusable windows, above them, or above the modal ones too and exempt from their lock.
    enum class HudLayer { Default, OverStandard, OverModal };
    /// The render layer of the heads-up windows of the default layer.
    static constexpr int PlayfieldLayer = 1;

    static void Describe(engine::Type<HudWindow>& type);

    int RenderLayer() const override { return 2 * static_cast<int>(hudLayer) + PlayfieldLayer; }
    int RenderOffset() const override { return renderOffset; }

protected:
    void ShowInternal(ShowCall call) override;
    void HideInternal(HideCall call) override;
    void EnableInternal(Internal::EnableCallArgs args) override;
    void DisableInternal(Internal::DisableCallArgs args) override;

private:
    HudLayer hudLayer = HudLayer::Default;
    int renderOffset = 0;
    bool useQueue = false;
};

}  // namespace Halvenir::UI
