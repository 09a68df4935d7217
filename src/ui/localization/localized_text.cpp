/*
 * Resolves keys and literal texts to strings, fills in their parameters and keeps the result
 * current. An entry asks the localization service for its text, and LocalizedText formats that
 * with the values of its parameter entries, caches the string and raises ValueUpdated. The
 * component listens to that event and to language changes, and passes both on to TextUpdated,
 * where the setter invokes its bindings. Batch edits hold composing back until the outermost one
 * ends, unless someone asks for the value earlier.
 */
#include "ui/localization/localized_text.h"

#include <fmt/format.h>

#include "core/core.h"
#include "core/exceptions.h"
#include "core/log.h"

namespace Halvenir::Localization {

template <class T>
bool MakeRoomForParameter(std::vector<T>& parameters, int index) {
    if (index < 0) Exceptions::Throw(std::invalid_argument("Index has to be greater than 0"));
    // Index 3 in a list of one grows it to four. The slots in between are default elements: empty
    // strings for a label, entries with an empty key for a LocalizedText.
    if (index >= std::ssize(parameters)) parameters.resize(static_cast<std::size_t>(index) + 1);
    // A negative index gets here only if Throw returns, and the false then keeps callers from
    // indexing with it.
    return index >= 0;
}

// The template's body is in this source file, so the label controller, which uses it for strings,
// links against this instantiation. A further element type used from another source file needs its
// own line here.
template bool MakeRoomForParameter(std::vector<std::string>&, int);

void LocalizedEntry::Describe(engine::Type<LocalizedEntry>& type) {
    type.FormerName("Halvenir.UI.LabelText");
    type.Field("isValueLocalizedStringKey", &LocalizedEntry::isValueLocalizedStringKey).FormerName("isLocaleKey");
    type.Field("localizedStringKey", &LocalizedEntry::localizedStringKey).FormerName("localeKey");
    type.Field("rawString", &LocalizedEntry::rawString);
}

std::string LocalizedEntry::Value() const {
    if (!isValueLocalizedStringKey) return rawString;
    const auto localization = Core::Localization();
    return localization && localization->IsInitialized() ? localization->GetString(localizedStringKey)
                                                         : localizedStringKey;
}

std::string LocalizedEntry::Format(Parameters values, std::string_view user, const engine::Object* context) const {
    const auto localization = Core::Localization();
    const bool isTranslatable = localization && localization->IsInitialized();
    // Without values the text skips the formatter, so braces in it stay as they are. A key that
    // cannot be translated is returned bare, as it has no placeholders to fill.
    if (values.empty() || (isValueLocalizedStringKey && !isTranslatable)) return Value();
    try {
        return isValueLocalizedStringKey ? localization->GetStringFormat(localizedStringKey, values)
                                         : FormatText(rawString, values);
    } catch (const fmt::format_error& error) {
        Log::ErrorFormat(LogOptions{.context = context},
                         "Incorrect parameters count ({0}) in {1} string key \"{2}\". FormatException message: {3}",
                         values.size(), user, localizedStringKey, error.what());
        // Only format errors end up here, for instance from "{0} of {1}" with a single value; the
        // label then shows the placeholders instead of nothing.
        return Value();
    }
}

void LocalizedText::Describe(engine::Type<LocalizedText>& type) {
    type.FormerName("Halvenir.UI.LabelContent");
    type.Field("localizedEntry", &LocalizedText::localizedEntry);
    type.Field("localizedTextParams", &LocalizedText::localizedTextParams);
}

const std::string& LocalizedText::Value() {
    // Reading the value during a batch composes it there and then, and raises ValueUpdated too.
    if (isDirty) Recompute();
    return value;
}

std::vector<std::string> LocalizedText::Parameters() const {
    std::vector<std::string> values;
    values.reserve(localizedTextParams.size());
    // Each parameter is resolved but not formatted, so placeholders inside a parameter are not
    // filled.
    for (const LocalizedEntry& parameter : localizedTextParams) values.push_back(parameter.Value());
    return values;
}

void LocalizedText::MarkDirty() {
    isDirty = true;
    // Raised for each change, even during a batch, and before composing: a listener still finds
    // the former text in ToString, while Value composes the new one.
    BecameDirty.Raise();
    if (batchEditingSemaphore.IsUnlocked()) Recompute();
}

void LocalizedText::SetLocalizedStringKey(std::string key) {
    localizedEntry.isValueLocalizedStringKey = true;
    localizedEntry.localizedStringKey = std::move(key);
    MarkDirty();
}

void LocalizedText::SetRawString(std::string text) {
    localizedEntry.isValueLocalizedStringKey = false;
    localizedEntry.rawString = std::move(text);
    MarkDirty();
}

void LocalizedText::SetParameter(int index, LocalizedEntry entry) {
    if (!MakeRoomForParameter(localizedTextParams, index)) return;
    localizedTextParams[index] = std::move(entry);
    MarkDirty();
}

void LocalizedText::EndBatchEdit() {
    batchEditingSemaphore.Release();
    // Three changes in a batch lead to one composition here. There is none if nothing changed, or
    // if a call to Value has already brought the text up to date.
    if (batchEditingSemaphore.IsUnlocked() && isDirty) Recompute();
}

void LocalizedText::Recompute() {
    value = localizedEntry.Format(Parameters(), "LocalizedText using localized");
    // Must be cleared before the event: LocalizedTextSetter calls Value from its handler, and with
    // the flag still set that would compose and raise the event without end.
    isDirty = false;
    ValueUpdated.Raise();
}

void LocalizedTextComponent::Describe(engine::Type<LocalizedTextComponent>& type) {
    type.Field("localizedText", &LocalizedTextComponent::localizedText);
}

void LocalizedTextComponent::OnFirstFrame() {
    Initialize();
    OnLanguageChanged();
}

void LocalizedTextComponent::Initialize() {
    // Subscribing precedes the first OnLanguageChanged, so that the text composed by it is already
    // published through the event.
    localizedText.ValueUpdated.Add(this, &LocalizedTextComponent::TextUpdated);
    RegisterToLanguageChanges();
    OnLanguageChanged();
}

void LocalizedTextComponent::OnLanguageChanged() {
    localizedText.MarkDirty();
    // During a batch MarkDirty does not compose, so this call is what publishes the text. Outside
    // one, TextUpdated has already run through ValueUpdated, so implementations have to cope with
    // receiving the same text twice.
    TextUpdated();
}

namespace Internal {

void LocalizedTextSetter::Describe(engine::Type<LocalizedTextSetter>& type) {
    type.Base<LocalizedTextComponent>().FormerName("Halvenir.Localization.Internal.LocaleTextSetter");
    type.Field("textChanged", &LocalizedTextSetter::textChanged);
    type.Field("localizedStringKey", &LocalizedTextSetter::localizedStringKey);
}

void LocalizedTextSetter::Initialize() {
    const LocalizedEntry& entry = localizedText.Entry();
    // Only the half that the entry's mode selects counts; a leftover in the other half does not
    // stop the key from being taken over.
    const bool isBlank = (entry.isValueLocalizedStringKey ? entry.localizedStringKey : entry.rawString).empty();
    if (!localizedStringKey.empty() && isBlank) {
        // The exchange empties the short key, so it is moved only once.
        localizedText = LocalizedText(LocalizedEntry::Key(std::exchange(localizedStringKey, {})));
    } else if (!localizedStringKey.empty()) {
        Log::ErrorFormat(LogOptions{.context = &Owner()},
                         "LocalizedTextSetter contains legacy localization key ({0}), but it cannot be restored to "
                         "already filled localizedText ({1}).",
                         localizedStringKey, entry.localizedStringKey);
    }
    // The base class subscribes to localizedText and publishes it, so it has to run after the text
    // may have been replaced as a whole.
    LocalizedTextComponent::Initialize();
}

void LocalizedTextSetter::TextUpdated() {
    // Value rather than ToString, so that a text still marked dirty is composed before it is
    // handed out.
    textChanged.Invoke(Owner(), engine::ValueOf(localizedText.Value()));
}

}  // namespace Internal

}  // namespace Halvenir::Localization
