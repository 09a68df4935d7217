#pragma once

#include <atomic>
#include <memory>

#include "core/config/config_node.h"
#include "core/services/core_service.h"
#include "engine/async/task.h"
#include "sdk/services/consent/consent.h"

namespace Halvenir::Privacy {

namespace Data {
class ConsentStatusController;
}

namespace Configuration {

/// Names the view that asks for some types of consent.
struct ConsentTypeViewConfiguration {
    static void Describe(engine::Type<ConsentTypeViewConfiguration>& type);

    ConsentType consentType = ConsentType::None;
    std::string consentViewTypeName;
    bool askForConsentAutomatically = false;
};

/// Who asks for consent, and where the answers are kept.
class ConsentConfigNode : public Config::ConfigNode {
public:
    static constexpr std::string_view ConfigKey = "consent";

    static void Describe(engine::Type<ConsentConfigNode>& type);

    std::string Key() const override { return std::string(ConfigKey); }

    /// Without any list, as opposed to an empty one, every undecided type is asked for at the start.
    std::shared_ptr<std::vector<ConsentTypeViewConfiguration>> consentTypeViewConfigurations;
    std::string consentManagementViewTypeName;
    std::string consentStatusDataTypeName;
};

}  // namespace Configuration

/// A screen that asks the player for consent. Each request makes a new one.
class IConsentView : public engine::Tracked {
public:
    static void Describe(engine::Type<IConsentView>& type) { type.Interface(); }

    virtual ConsentType SupportedConsentTypes() const = 0;
    virtual engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) = 0;
};

/// Owns the player's consent decisions. Statuses may be read on any thread; all else belongs to the main thread.
class IConsentService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IConsentService>& type);

    /// The running service's status of a single type; `Unknown` without the service.
    static ConsentStatus StatusOf(ConsentType type);

    /// Takes a single type. Off the main thread it answers with what the main thread last saw.
    virtual ConsentStatus GetConsentStatus(ConsentType type) const = 0;
    /// Neither raises the event nor saves.
    virtual void SetConsentStatus(ConsentType mask, ConsentStatus status) = 0;
    /// Shows the views of these types in turn. Nothing is stored unless all of them succeed.
    virtual engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType mask) = 0;
    virtual engine::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;

    /// Raised for each single type that changed, once its status can be read.
    engine::Event<ConsentType, ConsentStatus> ConsentStatusChanged;
};

/// Asks through the configured views, by itself at the start for what is still undecided.
class ConsentService final : public CoreService, public IConsentService {
public:
    static void Describe(engine::Type<ConsentService>& type);

    ConsentStatus GetConsentStatus(ConsentType type) const override;
    void SetConsentStatus(ConsentType mask, ConsentStatus status) override;
    engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType mask) override;
    engine::Task<ConsentViewResult> OpenConsentManagementAsync() override;

private:
    struct ConsentViewInfo {
        const engine::TypeInfo* consentViewType = nullptr;
        ConsentType consentType = ConsentType::None;
    };

    void OnInitialize() override;
    void OnDeinitialize() override;

    void CreateViewsInfos(const Configuration::ConsentConfigNode& node);
    engine::Task<> AskForConsentAutomatically(ConsentType automaticTypes);
    engine::Task<ConsentViewResult> AskThrough(ConsentViewInfo info, ConsentType requested);
    std::vector<ConsentState> StatesOf(ConsentType mask) const;
    void Remember(ConsentType type, ConsentStatus status) const;
    void ApplyConsentStatusChange(const std::vector<ConsentState>& previous, const std::vector<ConsentState>& states);

    /// Null when the configuration has no node for the service.
    std::shared_ptr<Data::ConsentStatusController> consentStatusController;
    /// In the order in which they ask.
    std::vector<ConsentViewInfo> consentViewsInfo;
    ConsentType supportedConsentTypes = ConsentType::None;
    const engine::TypeInfo* consentConfigurationView = nullptr;
    /// Of each single type, in ascending order, for the readers on other threads.
    mutable std::array<std::atomic<ConsentStatus>, SingleConsentTypes.size()> knownStatuses{};
};

}  // namespace Halvenir::Privacy
