#pragma once

#include "sdk/crosspromo/contracts.h"

namespace Halvenir::CrossPromo {

/// Reports an impression by calling the campaign's own tracking address, up to three times.
class DefaultImpressionTarget final : public IImpressionTarget {
public:
    static void Describe(engine::Type<DefaultImpressionTarget>& type) { type.Base<IImpressionTarget>(); }

    int Priority() const override { return 0; }
    engine::Task<bool> ExecuteImpression(AdUnit unit, DisplayedAdInfo info) override;
};

/// Resolves the click address's redirect without following it, and opens the store on the product page.
class RedirectAndOpenStoreClickTarget final : public IClickTarget {
public:
    static void Describe(engine::Type<RedirectAndOpenStoreClickTarget>& type) { type.Base<IClickTarget>(); }

    int Priority() const override { return 80; }
    engine::Task<bool> ExecuteClick(AdUnit unit, DisplayedAdInfo info) override;
};

/// Opens the click address; or pings it and opens the alternative address, when the campaign has one.
class DefaultClickTarget final : public IClickTarget {
public:
    static void Describe(engine::Type<DefaultClickTarget>& type) { type.Base<IClickTarget>(); }

    int Priority() const override { return -1000; }
    engine::Task<bool> ExecuteClick(AdUnit unit, DisplayedAdInfo info) override;
};

/// Keeps back the campaigns of apps that the player already has. It asks the device anew each time.
class LocalAdFilter final : public IAdFilter {
public:
    bool CanShowAd(const AdFilterArgs& args) override;
};

/// Allows every campaign.
class EditorAdFilter final : public IAdFilter {
public:
    bool CanShowAd(const AdFilterArgs&) override { return true; }
};

/// Whether an address from a server may be handed to the opener: http, https and market only.
bool IsOpenable(const std::string& url);

/// What a click opens for a resolved address: the store app for a product page of the store's web site.
std::string StoreAddress(const std::string& target);

}  // namespace Halvenir::CrossPromo
