#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/windows/window_kinds.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

/// The windows that the framework knows by their role rather than by a key.
namespace Halvenir::UI::PredefinedWindows {

struct MessageDialogContent;

/// The role of the window that asks the player a question.
class IMessageDialogWindow : public virtual IWindow {
public:
    /// With the index of the button.
    engine::Event<int> ButtonPressed;

    /// A message that comes while another is up waits for its turn.
    virtual void ShowMessage(std::string titleText, std::string messageText, std::vector<std::string> buttonsText,
                             std::function<void(int button)> dialogPressCallback = {}) = 0;
    virtual void ShowMessage(MessageDialogContent content,
                             std::function<void(int button)> dialogPressCallback = {}) = 0;
};

/// Finds the first registered window of each role, anew at every call. Empty when there is none, or no window manager.
class PredefinedWindows {
public:
    static engine::Ref<ILoadingWindow> LoadingWindow();
    static engine::Ref<IActivityWindow> ActivityWindow();
    static engine::Ref<IMessageDialogWindow> MessageDialogWindow();
};

/// Covers the screen during state switches.
class LoadingWindow : public ModalWindow, public ILoadingWindow {
public:
    static void Describe(engine::Type<LoadingWindow>& type);

    float LoadingProgress() const override { return loadingProgress; }
    void SetLoadingProgress(float progress) override;

private:
    /// Its fill follows the progress. It may be left out.
    engine::Ref<engine::Image> progressBar;
    float loadingProgress = 0;
};

/// Covers everything during an activity, without waiting for the queue, and swallows the back key.
class ActivityWindow : public ModalWindow, public IActivityWindow, public IBackRequestHandler {
public:
    static constexpr int RenderingLayer = (1 << 30) - 1;

    static void Describe(engine::Type<ActivityWindow>& type);

    int RenderLayer() const override { return RenderingLayer; }
    void ProcessBackRequest() override;

protected:
    void ShowInternal(ShowCall call) override;
};

/// A title, a text and some buttons. Leaving it in any other way counts as pressing the last button.
class MessageDialog : public ModalWindow, public IMessageDialogWindow {
public:
    static void Describe(engine::Type<MessageDialog>& type);

    void ShowMessage(std::string titleText, std::string messageText, std::vector<std::string> buttonsText,
                     std::function<void(int button)> dialogPressCallback = {}) override;
    void ShowMessage(MessageDialogContent content, std::function<void(int button)> dialogPressCallback = {}) override;

protected:
    void Initialize() override;
    void OnWillShow() override;
    void HideSuccessful(HideCall call) override;

private:
    struct Message {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        std::function<void(int)> callback;
        int answer = 0;
    };

    void Enqueue(Message message);
    void OnButtonClicked(int index);

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> text;
    /// Each has a text below it. Those that a message does not need are switched off.
    std::vector<engine::Ref<engine::Button>> buttons;

    /// The first is the one on show.
    std::vector<Message> messages;
};

}  // namespace Halvenir::UI::PredefinedWindows
