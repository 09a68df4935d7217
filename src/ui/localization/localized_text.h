#pragma once

#include "core/host/semaphore.h"
#include "engine/canvas/controls/binding.h"
#include "engine/scene/component.h"
#include "ui/localization/localization.h"

namespace Halvenir::Localization {

/// Either a key that the service translates, or a literal text.
struct LocalizedEntry {
    static void Describe(engine::Type<LocalizedEntry>& type);
    static LocalizedEntry Key(std::string key) { return {true, std::move(key), {}}; }
    static LocalizedEntry Raw(std::string text) { return {false, {}, std::move(text)}; }

    /// Without the service a key stands for itself.
    std::string Value() const;
    /// With its placeholders filled in. When they do not fit the values, an error that names `user` is logged and the
    /// text comes as it is.
    std::string Format(Parameters values, std::string_view user, const engine::Object* context = nullptr) const;

    bool isValueLocalizedStringKey = true;
    std::string localizedStringKey;
    std::string rawString;
};

/// A text with parameters, each of which may be translated too. It is composed anew whenever it is changed.
class LocalizedText {
public:
    static void Describe(engine::Type<LocalizedText>& type);

    LocalizedText() = default;
    explicit LocalizedText(LocalizedEntry entry, std::vector<LocalizedEntry> parameters = {})
        : localizedEntry(std::move(entry)), localizedTextParams(std::move(parameters)) {}

    const std::string& Value();
    /// The text as it was last composed.
    const std::string& ToString() const { return value; }
    const LocalizedEntry& Entry() const { return localizedEntry; }
    std::vector<std::string> Parameters() const;

    void MarkDirty();
    void SetLocalizedStringKey(std::string key);
    void SetRawString(std::string text);
    void SetLocalizedStringParameter(int index, std::string key) {
        SetParameter(index, LocalizedEntry::Key(std::move(key)));
    }
    void SetRawStringParameter(int index, std::string text) {
        SetParameter(index, LocalizedEntry::Raw(std::move(text)));
    }
    /// Between these two, changes only mark it dirty. They nest.
    void BeginBatchEdit() { batchEditingSemaphore.Raise(); }
    void EndBatchEdit();

    engine::Event<> BecameDirty;
    engine::Event<> ValueUpdated;

private:
    void SetParameter(int index, LocalizedEntry entry);
    void Recompute();

    LocalizedEntry localizedEntry;
    std::vector<LocalizedEntry> localizedTextParams;
    Semaphore batchEditingSemaphore;
    std::string value;
    bool isDirty = true;
};

/// Owns a localized text, and publishes it anew whenever it or the language changes.
class LocalizedTextComponent : public engine::Component, public ILanguageChangeObserver {
public:
    static void Describe(engine::Type<LocalizedTextComponent>& type);

    LocalizedText& Text() { return localizedText; }
    void OnLanguageChanged() override;

protected:
    virtual void Initialize();
    virtual void TextUpdated() = 0;

    LocalizedText localizedText;

private:
    void OnFirstFrame() override;
    void OnDestroy() override { UnregisterFromLanguageChanges(); }
};

namespace Internal {

/// Hands its text to the calls that content has set up.
class LocalizedTextSetter final : public LocalizedTextComponent {
public:
    static void Describe(engine::Type<LocalizedTextSetter>& type);

private:
    void Initialize() override;
    void TextUpdated() override;

    engine::Bindings textChanged;
    /// The short way to give the text a key.
    std::string localizedStringKey;
};

}  // namespace Internal

/// Grows a list of parameters to hold the index. A negative one is reported to Exceptions and answers false.
template <class T>
bool MakeRoomForParameter(std::vector<T>& parameters, int index);

}  // namespace Halvenir::Localization
