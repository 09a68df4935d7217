#include "ui/windows/predefined_windows.h"

#include "core/core.h"
#include "core/log.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/runtime/log.h"
#include "ui/localization/message_dialog_content.h"
#include "ui/windows/ui_service.h"

namespace Halvenir::UI::PredefinedWindows {

namespace {

template <class Role>
engine::Ref<Role> Find() {
    const auto windows = Core::UI();
    return windows ? windows->GetWindow<Role>() : nullptr;
}

}  // namespace

engine::Ref<ILoadingWindow> PredefinedWindows::LoadingWindow() {
    return Find<ILoadingWindow>();
}

engine::Ref<IActivityWindow> PredefinedWindows::ActivityWindow() {
    return Find<IActivityWindow>();
}

engine::Ref<IMessageDialogWindow> PredefinedWindows::MessageDialogWindow() {
    return Find<IMessageDialogWindow>();
}

void LoadingWindow::Describe(engine::Type<LoadingWindow>& type) {
    type.Base<ModalWindow>();
    type.Field("progressBar", &LoadingWindow::progressBar);
}

void LoadingWindow::SetLoadingProgress(float progress) {
    loadingProgress = progress;
    if (!progressBar) return;
    // Switches that follow each other under the same window must not make the bar jump back.
    progressBar->SetFillAmount(IsHidden() ? progress : std::max(progress, progressBar->FillAmount()));
}

void ActivityWindow::Describe(engine::Type<ActivityWindow>& type) {
    type.Base<ModalWindow>().FormerName("Halvenir.UI.DefinedWindows.ActivityWindow");
}

void ActivityWindow::ProcessBackRequest() {
    Log::Info("ActivityWindow is blocking back requests during an activity.");
}

void ActivityWindow::ShowInternal(ShowCall call) {
    call->skipQueue = true;
    ModalWindow::ShowInternal(call);
}

void MessageDialog::Describe(engine::Type<MessageDialog>& type) {
    type.Base<ModalWindow>();
    type.Field("title", &MessageDialog::title).Attribute(engine::Required{});
    type.Field("text", &MessageDialog::text).Attribute(engine::Required{});
    type.Field("buttons", &MessageDialog::buttons);
}

void MessageDialog::Initialize() {
    for (int index = 0; index < std::ssize(buttons); ++index) {
        buttons[index]->Clicked.RemoveAll(this);
        buttons[index]->Clicked.Add(this, [this, index] { OnButtonClicked(index); });
    }
}

void MessageDialog::ShowMessage(std::string titleText, std::string messageText, std::vector<std::string> buttonsText,
                                std::function<void(int)> dialogPressCallback) {
    const int lastButton = static_cast<int>(buttonsText.size()) - 1;
    Enqueue({std::move(titleText), std::move(messageText), std::move(buttonsText), std::move(dialogPressCallback),
             lastButton});
}

void MessageDialog::ShowMessage(MessageDialogContent content, std::function<void(int)> dialogPressCallback) {
    content.OnValidate();
    std::vector<std::string> buttonsText;
    buttonsText.reserve(content.buttonsContent.size());
    for (Localization::LocalizedText& button : content.buttonsContent) buttonsText.push_back(button.Value());
    Enqueue({content.titleContent.Value(), content.textContent.Value(), std::move(buttonsText),
             std::move(dialogPressCallback), content.buttonToPressWhenHiding});
}

void MessageDialog::Enqueue(Message message) {
    if (message.buttons.empty() || message.buttons.size() > buttons.size()) {
        throw std::invalid_argument(fmt::format("A message needs from 1 to {0} buttons.", buttons.size()));
    }
    messages.push_back(std::move(message));
    if (messages.size() == 1) Show();
}

void MessageDialog::OnWillShow() {
    if (!messages.empty()) {
        const Message& message = messages.front();
        title->SetText(message.title);
        text->SetText(message.text);
        for (std::size_t index = 0; index < buttons.size(); ++index) {
            engine::Object& button = buttons[index]->Owner();
            button.SetActive(index < message.buttons.size());
            if (button.IsActive()) button.GetInChildren<engine::Text>()->SetText(message.buttons[index]);
        }
    }
    ModalWindow::OnWillShow();
}

void MessageDialog::OnButtonClicked(int index) {
    if (!messages.empty()) messages.front().answer = index;
    Hide();
}

void MessageDialog::HideSuccessful(HideCall call) {
    ModalWindow::HideSuccessful(call);
    if (!IsHidden() || messages.empty()) return;
    const Message answered = std::move(messages.front());
    messages.erase(messages.begin());
    if (!messages.empty()) Show();
    engine::Contain(Name(), [&] {
        ButtonPressed.Raise(answered.answer);
        if (answered.callback) answered.callback(answered.answer);
    });
}

}  // namespace Halvenir::UI::PredefinedWindows
