#pragma once

#include <memory>

#include "core/config/config_node.h"
#include "core/services/core_service.h"

namespace Halvenir::Metadata {

/// The device's language and region.
class SystemLocaleProvider {
public:
    /// Reads them from the device; the metadata service does so when it starts. An unknown language counts as English.
    static void Initialize();

    /// Two lower-case letters; empty before `Initialize`.
    static const std::string& Language() { return language; }
    /// Two upper-case letters.
    static const std::string& Region() { return region; }

private:
    static inline std::string language;
    static inline std::string region = "US";
};

/// The addresses for one language.
struct LocalizedPrivacyPolicyUrls {
    static void Describe(engine::Type<LocalizedPrivacyPolicyUrls>& type);

    std::string isoLanguageCode;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
};

/// Where the application's legal texts are.
class ApplicationMetadataConfigNode : public Config::ConfigNode, public Config::IVersionedConfigNode {
public:
    static constexpr std::string_view ConfigKey = "core_applicationMetadata";
    static constexpr std::string_view DefaultReportEndpoint = "https://attribution.example.com/report";
    static constexpr std::string_view FormerReportEndpoint = "https://reports.example.com/attribution";

    static void Describe(engine::Type<ApplicationMetadataConfigNode>& type);

    std::string Key() const override { return std::string(ConfigKey); }
    bool UpgradeVersion() override;

    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
    std::string advertisingAttributionReportEndpoint{DefaultReportEndpoint};
};

/// The application's identifier in the store, and the addresses of its legal texts in the device's language.
class IApplicationMetadataService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IApplicationMetadataService>& type);

    virtual std::string StoreApplicationIdentifier() const = 0;
    virtual std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const = 0;
    virtual std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const = 0;
};

/// Answers from its node, so a remote patch changes the addresses at once.
class ApplicationMetadataService final : public CoreService, public IApplicationMetadataService {
public:
    static void Describe(engine::Type<ApplicationMetadataService>& type);

    std::string StoreApplicationIdentifier() const override;
    std::string GetPrivacyPolicyUrl(bool shouldGetMobileView = false) const override;
    std::string GetTermsOfServiceUrl(bool shouldGetMobileView = false) const override;

private:
    void OnInitialize() override;
    LocalizedPrivacyPolicyUrls UrlsForDeviceLanguage() const;

    std::shared_ptr<ApplicationMetadataConfigNode> configNode;
};

}  // namespace Halvenir::Metadata
