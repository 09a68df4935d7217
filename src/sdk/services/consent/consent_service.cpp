/*
 * Reads the consent configuration, holds the player's decisions and asks for missing ones through
 * views created from configured type names. OnInitialize creates the status controller, groups and
 * sorts the views, then starts a task that waits for the statuses and asks for the undecided
 * types. Answers are collected first and then applied together in ApplyConsentStatusChange, which
 * stores, announces and saves the differences. The main thread reads statuses from the controller;
 * other threads get the copies in knownStatuses, which main-thread reads and writes refresh.
 */
#include "sdk/services/consent/consent_service.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/host/thread_utility.h"
#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "sdk/services/consent/consent_status_data.h"

namespace Halvenir::Privacy {

namespace {

using Configuration::ConsentConfigNode;
using Configuration::ConsentTypeViewConfiguration;

constexpr std::string_view ServiceName = "ConsentService";
constexpr std::string_view NodeName = "ConsentConfigNode";

/// The order in which views ask.
constexpr std::array ConsentPriority{ConsentType::PrivacyPolicy, ConsentType::Analytics, ConsentType::Profiling,
                                     ConsentType::Over16YearsOld, ConsentType::AdvertisingIdentifier};

// A view for several types ranks by its earliest one. Analytics with AdvertisingIdentifier, mask
// 10, matches at position 1 and so precedes a view for Over16YearsOld alone at position 3. A mask
// without types gets 5 and sorts last.
std::ptrdiff_t PriorityOf(ConsentType mask) {
    const auto first = std::ranges::find_if(ConsentPriority, [mask](ConsentType type) { return Overlaps(mask, type); });
    return first - ConsentPriority.begin();
}

// False for None and for a mask of several types, All included.
bool IsSingle(ConsentType type) {
    return std::ranges::count(SingleConsentTypes, type) != 0;
}

// Needs a single type: Analytics gives 1 and Over16YearsOld gives 4, but None or a mask gives 5,
// which is past the last position. GetConsentStatus and ApplyConsentStatusChange check with
// IsSingle before they come here.
std::size_t IndexOf(ConsentType single) {
    return static_cast<std::size_t>(std::ranges::find(SingleConsentTypes, single) - SingleConsentTypes.begin());
}

/// Null for an empty name, and after an error for an unknown one.
const engine::TypeInfo* ResolveView(const std::string& name) {
    if (name.empty()) return nullptr;
    const engine::TypeInfo* type = Utility::ReflectionUtility::GetTypeIncludingFormerNames(name);
    if (!type) Log::ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", ServiceName, name, NodeName);
    return type;
}

std::shared_ptr<IConsentView> CreateView(const engine::TypeInfo& type) {
    // Checked before creation, so that a configured name of some unrelated type never produces an
    // object.
    if (!type.IsA(engine::TypeOf<IConsentView>())) {
        throw std::invalid_argument(fmt::format("'{0}' is not a consent view.", type.FullName()));
    }
    return type.Create().As<IConsentView>();
}

ConsentType AutomaticTypes(const ConsentConfigNode& node) {
    // An absent list stands for all types, while a list that is present but empty gives None.
    if (!node.consentTypeViewConfigurations) return ConsentType::All;
    ConsentType mask = ConsentType::None;
    for (const ConsentTypeViewConfiguration& row : *node.consentTypeViewConfigurations) {
        // A row without a view name has nothing to ask with, so it is left out even when marked
        // automatic.
        if (row.askForConsentAutomatically && !row.consentViewTypeName.empty()) mask = mask | row.consentType;
    }
    return mask;
}

std::string Summary(const ConsentViewResult& result) {
    if (!result.IsSuccess()) return fmt::format("an error: '{0}'.", result.error);
    std::string lines;
    for (const auto& [type, status] : result.consentsStates) {
        lines += fmt::format("\n{0} : {1}", ToString(type), ToString(status));
    }
    return lines;
}

ConsentViewResult Failure(std::string error) {
    return {.error = std::move(error)};
}

}  // namespace

std::string ToString(ConsentType mask) {
    const engine::TypeInfo& names = engine::TypeOf<ConsentType>();
    // Values with an enumerator of their own, such as None and All, print as that name. Mask 6 has
    // none and becomes "Analytics, Profiling". The recursion below relies on each single type
    // being found here; otherwise it would not end.
    if (const auto* named = names.FindEnumerator(static_cast<std::int64_t>(mask))) return named->name;
    std::string text;
    for (const ConsentType type : SingleConsentTypes) {
        if (Overlaps(mask, type)) text += (text.empty() ? "" : ", ") + ToString(type);
    }
    return text;
}

std::string ToString(ConsentStatus status) {
    const auto* named = engine::TypeOf<ConsentStatus>().FindEnumerator(static_cast<std::int64_t>(status));
    // A status without a name is shown as its number.
    return named ? named->name : std::to_string(static_cast<int>(status));
}

void ConsentTypeViewConfiguration::Describe(engine::Type<ConsentTypeViewConfiguration>& type) {
    type.Field("consentType", &ConsentTypeViewConfiguration::consentType);
    type.Field("consentViewTypeName", &ConsentTypeViewConfiguration::consentViewTypeName);
    type.Field("askForConsentAutomatically", &ConsentTypeViewConfiguration::askForConsentAutomatically);
}

void ConsentConfigNode::Describe(engine::Type<ConsentConfigNode>& type) {
    type.Base<ConfigNode>();
    type.Field("consentTypeViewConfigurations", &ConsentConfigNode::consentTypeViewConfigurations);
    type.Field("consentManagementViewTypeName", &ConsentConfigNode::consentManagementViewTypeName);
    type.Field("consentStatusDataTypeName", &ConsentConfigNode::consentStatusDataTypeName);
}

void IConsentService::Describe(engine::Type<IConsentService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
}

ConsentStatus IConsentService::StatusOf(ConsentType type) {
    const auto service = Core::GetService<IConsentService>();
    // Without the service the answer is Unknown, the same as for a player who has not decided.
    return service ? service->GetConsentStatus(type) : ConsentStatus::Unknown;
}

void ConsentService::Describe(engine::Type<ConsentService>& type) {
    type.Base<CoreService>().Base<IConsentService>();
    type.Attribute(
        InitializeAfterServicesAttribute{{"Halvenir.Metadata.IApplicationMetadataService", "Halvenir.Data.IDataService",
                                          "Halvenir.Localization.ILocalizationService"}});
}

void ConsentService::OnInitialize() {
    const auto node = Core::Config()->GetDeserializedPropertyTree<ConsentConfigNode>(ConsentConfigNode::ConfigKey);
    // Without the node the service goes on without a controller: statuses read as Unknown,
    // SetConsentStatus does nothing, and requests to ask the player end in an error result.
    if (!Core::Config()->ContainsPropertyTreeKey(node->Key())) {
        return Log::ErrorFormat("'{0}' is not set up. This is required for {1} to work.", NodeName, ServiceName);
    }
    consentStatusController = std::make_shared<Data::ConsentStatusController>(node->consentStatusDataTypeName);
    consentStatusController->ConsentStatusChanged.Add(this, [this](ConsentType type, ConsentStatus status) {
        Remember(type, status);
        ConsentStatusChanged.Raise(type, status);
    });
    // The views come first, because asking checks supportedConsentTypes and walks
    // consentViewsInfo. The task gets its types as a plain mask and so does not depend on the
    // node.
    CreateViewsInfos(*node);
    AskForConsentAutomatically(AutomaticTypes(*node));
}

void ConsentService::OnDeinitialize() {
    consentViewsInfo.clear();
    // With no supported types left, a later AskForConsentAsync for any type is refused. The
    // controller object is kept; it is null here if the configuration was missing.
    supportedConsentTypes = ConsentType::None;
    if (consentStatusController) consentStatusController->ConsentStatusChanged.RemoveAll(this);
}

void ConsentService::CreateViewsInfos(const ConsentConfigNode& node) {
    consentConfigurationView = ResolveView(node.consentManagementViewTypeName);
    if (!node.consentTypeViewConfigurations) return;
    for (const ConsentTypeViewConfiguration& row : *node.consentTypeViewConfigurations) {
        const engine::TypeInfo* viewType = ResolveView(row.consentViewTypeName);
        // An empty or unknown view name leaves the row's type unsupported, unless another row
        // provides a view for it.
        if (!viewType) continue;
        // Rows that name the same view share one entry. Analytics and Profiling with one view give
        // mask 6, and the player sees that view once instead of twice.
        auto info = std::ranges::find(consentViewsInfo, viewType, &ConsentViewInfo::consentViewType);
        // Inserting can move the elements, so the iterator is taken from the result.
        if (info == consentViewsInfo.end()) info = consentViewsInfo.insert(info, {viewType});
        info->consentType = info->consentType | row.consentType;
        supportedConsentTypes = supportedConsentTypes | row.consentType;
    }
    // The sort is stable: views of equal priority keep their order in the configuration.
    std::ranges::stable_sort(consentViewsInfo, {},
                             [](const ConsentViewInfo& info) { return PriorityOf(info.consentType); });
}

ConsentStatus ConsentService::GetConsentStatus(ConsentType type) const {
    if (!IsSingle(type)) {
        Log::WarningFormat("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.",
                           ServiceName, "GetConsentStatus", "consentType");
        return ConsentStatus::Unknown;
    }
    // Other threads get the remembered status and do not touch the controller.
    if (!Utility::ThreadUtility::IsMainThread()) return knownStatuses[IndexOf(type)];
    const ConsentStatus status =
        consentStatusController ? consentStatusController->GetConsentStatus(type) : ConsentStatus::Unknown;
    Remember(type, status);
    return status;
}

void ConsentService::Remember(ConsentType type, ConsentStatus status) const {
    knownStatuses[IndexOf(type)] = status;
}

// Accepts a mask, unlike GetConsentStatus: 6 sets both Analytics and Profiling.
void ConsentService::SetConsentStatus(ConsentType mask, ConsentStatus status) {
    for (const ConsentType type : SingleConsentTypes) {
        if (!consentStatusController || !Overlaps(mask, type)) continue;
        consentStatusController->SetConsentStatus(type, status);
        // The advertising identifier's status stays the device's.
        Remember(type, consentStatusController->GetConsentStatus(type));
    }
}

// The states come in ascending order of type, not in the order of asking; None gives an empty
// list.
std::vector<ConsentState> ConsentService::StatesOf(ConsentType mask) const {
    std::vector<ConsentState> states;
    for (const ConsentType type : SingleConsentTypes) {
        if (Overlaps(mask, type)) states.push_back({type, GetConsentStatus(type)});
    }
    return states;
}

engine::Task<> ConsentService::AskForConsentAutomatically(ConsentType automaticTypes) {
    Log::InfoFormat("{0} {1}", ServiceName, "AskForConsentAutomatically");
    // Needs the controller, which OnInitialize has created before it starts this task.
    co_await consentStatusController->WaitForInitialization();
    // The core may have stopped the service meanwhile.
    if (!IsInitialized() && !Core::IsInitializing()) co_return;
    // Now that the statuses can be read, the other threads learn them too.
    for (const ConsentType type : SingleConsentTypes) GetConsentStatus(type);

    ConsentType undecided = ConsentType::None;
    for (const auto& [type, status] : StatesOf(automaticTypes)) {
        // A denial counts as a decision, so a player who has refused is not asked again at the
        // next start.
        if (status == ConsentStatus::Unknown) undecided = undecided | type;
    }
    if (undecided != ConsentType::None) co_await AskForConsentAsync(undecided);
}

engine::Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType mask) {
    // One unsupported type refuses the whole request before a view is shown. If 6 is supported and
    // 3 requested, 1 is left over, and Analytics is not asked for either.
    const ConsentType unsupported = Without(mask, supportedConsentTypes);
    if (unsupported != ConsentType::None || !consentStatusController) {
        Log::ErrorFormat(
            "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure consent "
            "views for missing types in '{4}'.",
            ServiceName, "AskForConsentAsync", ToString(unsupported), ToString(supportedConsentTypes), NodeName);
        co_return Failure("Unable to ask for consent. Unsupported consent type.");
    }
    co_await consentStatusController->WaitForInitialization();

    // Taken before the first view is shown, as the baseline for finding changes. It covers all
    // types because a view may answer for more than was requested.
    const std::vector<ConsentState> previous = StatesOf(ConsentType::All);
    // A copy, because OnDeinitialize may clear the member while a view is being awaited.
    const std::vector<ConsentViewInfo> views = consentViewsInfo;
    ConsentViewResult collected;
    for (const ConsentViewInfo& info : views) {
        // One shared type is enough to show a view, and the view then asks for all of its types: a
        // request for Analytics through a view with mask 6 also presents Profiling.
        if (!Overlaps(info.consentType, mask)) continue;
        const ConsentViewResult result = co_await AskThrough(info, mask);
        // An error ends the round. Answers from earlier views are dropped with it, since nothing
        // is applied before the loop has finished.
        if (!result.IsSuccess()) co_return result;
        std::ranges::copy(result.consentsStates, std::back_inserter(collected.consentsStates));
    }
    ApplyConsentStatusChange(previous, collected.consentsStates);
    co_return collected;
}

engine::Task<ConsentViewResult> ConsentService::AskThrough(ConsentViewInfo info, ConsentType requested) {
    const std::string_view viewName = info.consentViewType->ShortName();
    const std::string subject = fmt::format("{0} {1} for type {2} using view {3}.", ServiceName, "AskForConsentAsync",
                                            ToString(info.consentType), viewName);
    Log::Info(subject);
    const std::shared_ptr<IConsentView> view = CreateView(*info.consentViewType);
    // The view must support all types configured for it, not just the requested ones. With 6
    // configured and 2 supported, 4 remains, and the view is not shown.
    if (Without(info.consentType, view->SupportedConsentTypes()) != ConsentType::None) {
        Log::ErrorFormat(
            "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix "
            "configuration in '{5}'.",
            ServiceName, "AskForConsentAsync", viewName, ToString(Without(requested, view->SupportedConsentTypes())),
            ToString(requested), NodeName);
        co_return Failure("Configuration error. Invalid consent type for view.");
    }
    const auto shown = view->Show(StatesOf(info.consentType));
    // The local shared pointer keeps the view alive until it has answered.
    const ConsentViewResult result = co_await shown;
    Log::InfoFormat("{0} Result is {1}", subject, Summary(result));
    co_return result;
}

engine::Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
    // Also the outcome when the configured name could not be resolved, as ResolveView gives null
    // for that too.
    if (!consentConfigurationView) co_return Failure("Configuration consent view is not configured.");
    const std::vector<ConsentState> previous = StatesOf(ConsentType::All);
    const std::shared_ptr<IConsentView> view = CreateView(*consentConfigurationView);
    const auto shown = view->Show(previous);
    const ConsentViewResult result = co_await shown;
    // After an error the statuses stay as they were, and the caller receives the error in the
    // result.
    if (result.IsSuccess()) ApplyConsentStatusChange(previous, result.consentsStates);
    co_return result;
}

void ConsentService::ApplyConsentStatusChange(const std::vector<ConsentState>& previous,
                                              const std::vector<ConsentState>& states) {
    // All types are checked before the first change, so an invalid answer is not applied in part.
    if (!std::ranges::all_of(states, IsSingle, &ConsentState::type)) {
        throw std::invalid_argument("A consent view answered for something other than a single type.");
    }
    bool hasChanged = false;
    for (const ConsentState& state : states) {
        // The search result is used without a check for the end, so previous must hold every
        // single type. Both callers pass the states for All.
        const ConsentStatus before = std::ranges::find(previous, state.type, &ConsentState::type)->status;
        if (before == state.status) continue;
        Log::InfoFormat("{0} {1} consent type '{2}' status changed from '{3}' to '{4}'.", ServiceName,
                        "ApplyConsentStatusChange", ToString(state.type), ToString(before), ToString(state.status));
        // Stored and remembered before the event is raised, so that a listener asking for the
        // status gets the new one.
        consentStatusController->SetConsentStatus(state.type, state.status);
        Remember(state.type, consentStatusController->GetConsentStatus(state.type));
        // A faulty listener must not cost the player the rest of the answer.
        engine::Contain(ServiceName, [&] { ConsentStatusChanged.Raise(state.type, state.status); });
        hasChanged = true;
    }
    // Saved once after all changes, and not at all if the answers match the earlier states.
    if (hasChanged) consentStatusController->SaveConsentStatuses();
}

}  // namespace Halvenir::Privacy
