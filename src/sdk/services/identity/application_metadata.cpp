/*
 * Reads the device's language and region, and picks the legal addresses for that language from a
 * configuration node. When the service starts it reads the locale, then gets the node. Each later
 * request walks the node's localized entries and falls back to its general addresses. The locale
 * is static and shared by the whole process, while the node belongs to the service through a
 * shared pointer.
 */
#include "sdk/services/identity/application_metadata.h"

#include "core/config/config.h"
#include "core/core.h"
#include "sdk/plugins/phone.h"
#include "sdk/plugins/texts.h"

namespace Halvenir::Metadata {

namespace {

// It opens the query part itself, so it suits addresses that have none of their own.
constexpr const char* MobileViewUrlSuffix = "?layout=mobile";

/// ISO 639-1.
constexpr std::string_view KnownLanguages =
    "aa ab ae af ak am an ar as av ay az ba be bg bi bm bn bo br bs ca ce ch co cr cs cu cv cy da de dv dz ee el en eo "
    "es et eu fa ff fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr ht hu hy hz ia id ie ig ii ik io is it iu ja jv ka "
    "kg ki kj kk kl km kn ko kr ks ku kv kw ky la lb lg li ln lo lt lu lv mg mh mi mk ml mn mr ms mt my na nb nd ne ng "
    "nl nn no nr nv ny oc oj om or os pa pi pl ps pt qu rm rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr ss st su "
    "sv sw ta te tg th ti tk tl tn to tr ts tt tw ty ug uk ur uz ve vi vo wa wo xh yi yo za zh zu";

bool IsTwoLetters(std::string_view code) {
    // The letter is taken as `unsigned char` because `std::isalpha` is undefined for negative
    // values, which a plain `char` can hold outside ASCII.
    return code.size() == 2 && std::ranges::all_of(code, [](unsigned char letter) { return std::isalpha(letter); });
}

std::string InView(const std::string& url, bool isMobileView) {
    return isMobileView ? url + MobileViewUrlSuffix : url;
}

}  // namespace

void SystemLocaleProvider::Initialize() {
    const plugins::Locale locale = plugins::Phone::Current().device.DefaultLocale();
    const std::string code = plugins::ToLower(locale.language);
    // The table is searched as plain text, so the length has to be checked first: a lone "e" would
    // be found too. Two letters can only match a whole code, since spaces part the codes. "DE" is
    // kept as "de", while "fil" and "xx" both end as "en".
    language = IsTwoLetters(code) && KnownLanguages.find(code) != KnownLanguages.npos ? code : "en";
    // The country is checked for its form only, not against a table: "de" becomes "DE", while an
    // empty text or "419" becomes "US".
    region = IsTwoLetters(locale.country) ? plugins::ToUpper(locale.country) : "US";
}

void LocalizedPrivacyPolicyUrls::Describe(engine::Type<LocalizedPrivacyPolicyUrls>& type) {
    type.Field("isoLanguageCode", &LocalizedPrivacyPolicyUrls::isoLanguageCode);
    type.Field("privacyPolicyUrl", &LocalizedPrivacyPolicyUrls::privacyPolicyUrl);
    type.Field("termsOfServiceUrl", &LocalizedPrivacyPolicyUrls::termsOfServiceUrl);
}

void ApplicationMetadataConfigNode::Describe(engine::Type<ApplicationMetadataConfigNode>& type) {
    using Node = ApplicationMetadataConfigNode;
    type.Base<ConfigNode>().Base<IVersionedConfigNode>();
    type.Field("termsOfServiceUrl", &Node::termsOfServiceUrl);
    type.Field("privacyPolicyUrl", &Node::privacyPolicyUrl);
    type.Field("localizedUrls", &Node::localizedUrls);
    type.Field("advertisingAttributionReportEndpoint", &Node::advertisingAttributionReportEndpoint);
}

bool ApplicationMetadataConfigNode::UpgradeVersion() {
    // Only the former default is replaced; an endpoint set to anything else stays as it is. After
    // the change the comparison fails, so a second call returns false.
    if (advertisingAttributionReportEndpoint != FormerReportEndpoint) return false;
    advertisingAttributionReportEndpoint = DefaultReportEndpoint;
    return true;
}

void IApplicationMetadataService::Describe(engine::Type<IApplicationMetadataService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
}

void ApplicationMetadataService::Describe(engine::Type<ApplicationMetadataService>& type) {
    type.Base<CoreService>().Base<IApplicationMetadataService>();
}

void ApplicationMetadataService::OnInitialize() {
    using Node = ApplicationMetadataConfigNode;
    // The language is empty until this has run, and `UrlsForDeviceLanguage` compares against it.
    SystemLocaleProvider::Initialize();
    configNode = Core::Config()->GetDeserializedPropertyTree<Node>(Node::ConfigKey);
}

std::string ApplicationMetadataService::StoreApplicationIdentifier() const {
    return plugins::Phone::Current().device.ApplicationIdentifier();
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl(bool shouldGetMobileView) const {
    return InView(UrlsForDeviceLanguage().privacyPolicyUrl, shouldGetMobileView);
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl(bool shouldGetMobileView) const {
    return InView(UrlsForDeviceLanguage().termsOfServiceUrl, shouldGetMobileView);
}

// The first entry with the device's language wins, so a later duplicate is not reached. Codes in
// the node may have either case: "DE" there matches "de". An entry is taken whole, so an address
// left empty in it is not filled in from the general ones. Without a node all the texts are empty.
LocalizedPrivacyPolicyUrls ApplicationMetadataService::UrlsForDeviceLanguage() const {
    if (!configNode) return {};
    for (const LocalizedPrivacyPolicyUrls& urls : configNode->localizedUrls) {
        if (plugins::ToLower(urls.isoLanguageCode) == SystemLocaleProvider::Language()) return urls;
    }
    return {{}, configNode->privacyPolicyUrl, configNode->termsOfServiceUrl};
}

}  // namespace Halvenir::Metadata
