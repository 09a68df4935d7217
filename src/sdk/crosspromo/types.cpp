/*
 * Registers the cross-promotion types with the engine under fixed dotted names.
 * `RegisterCrossPromoTypes` opens one type module and fills it in a set order: the enum, the
 * configurations, the service interfaces, the default targets, the Ovra types, and the
 * cross-promotion service. The Ovra part goes through a helper that receives the same module by
 * reference, so its types land beside the others. The names are plain strings, so renaming a C++
 * class leaves its registered name as it was.
 */
#include "sdk/crosspromo/types.h"

#include "sdk/crosspromo/cross_promo_service.h"
#include "sdk/crosspromo/ovra/ovra_impression_target.h"
#include "sdk/crosspromo/ovra/ovra_waterfall_source.h"
#include "sdk/crosspromo/targets.h"
#include "sdk/crosspromo/web_view_ads.h"

namespace Halvenir::CrossPromo {

namespace {

// Runs in the middle of `RegisterCrossPromoTypes`, not after it, so the waterfall source and
// impression target of this group are in the module before the service is added.
void RegisterOvraTypes(engine::TypeModule& types) {
    using namespace Ovra;
    types.Add<OvraConfigNode>("Halvenir.CrossPromo.Ovra.OvraConfigNode");
    types.Add<QueuePayload>("Halvenir.CrossPromo.Ovra.QueuePayload");
    types.Add<PayloadBase>("Halvenir.CrossPromo.Ovra.PayloadBase");
    types.Add<EventPayload>("Halvenir.CrossPromo.Ovra.EventPayload");
    types.Add<QueueResponseElement>("Halvenir.CrossPromo.Ovra.QueueResponseElement");
    types.Add<BannerAssets>("Halvenir.CrossPromo.Ovra.BannerAssets");
    types.Add<VideoAssets>("Halvenir.CrossPromo.Ovra.VideoAssets");
    types.Add<PageAssets>("Halvenir.CrossPromo.Ovra.PageAssets");
    types.Add<BannerQueueResponseElement>("Halvenir.CrossPromo.Ovra.BannerQueueResponseElement");
    types.Add<EmbeddedSquareQueueResponseElement>("Halvenir.CrossPromo.Ovra.EmbeddedSquareQueueResponseElement");
    types.Add<InterstitialQueueResponseElement>("Halvenir.CrossPromo.Ovra.InterstitialQueueResponseElement");
    types.Add<QueueAdUnits>("Halvenir.CrossPromo.Ovra.QueueAdUnits");
    types.Add<QueueResponse>("Halvenir.CrossPromo.Ovra.QueueResponse");
    types.Add<SignResponse>("Halvenir.CrossPromo.Ovra.SignResponse");
    types.Add<OvraWaterfallSource>("Halvenir.CrossPromo.Ovra.OvraWaterfallSource");
    types.Add<OvraImpressionTarget>("Halvenir.CrossPromo.Ovra.OvraImpressionTarget");
}

}  // namespace

void RegisterCrossPromoTypes() {
    engine::TypeModule types("CrossPromo");
    // Each value is paired with its own text name, so a new enumerator has to be added to this
    // list too.
    types.AddEnum<EmbeddedSquareBehaviourOnClick>("Halvenir.CrossPromo.EmbeddedSquareBehaviourOnClick",
                                                  {{"DoNothing", EmbeddedSquareBehaviourOnClick::DoNothing},
                                                   {"ShowNextVideo", EmbeddedSquareBehaviourOnClick::ShowNextVideo},
                                                   {"Hide", EmbeddedSquareBehaviourOnClick::Hide}});
    types.Add<AdUnitConfiguration>("Halvenir.CrossPromo.AdUnitConfiguration");
    types.Add<BannerAdUnitConfiguration>("Halvenir.CrossPromo.BannerAdUnitConfiguration");
    types.Add<InterstitialConfiguration>("Halvenir.CrossPromo.InterstitialConfiguration");
    types.Add<RewardedConfiguration>("Halvenir.CrossPromo.RewardedConfiguration");
    types.Add<EmbeddedSquareAdUnitConfiguration>("Halvenir.CrossPromo.EmbeddedSquareAdUnitConfiguration");
    types.Add<CrossPromoConfigNode>("Halvenir.CrossPromo.CrossPromoConfigNode");
    // `WebViewAd::Description` turns this type into JSON; its member name there comes from
    // `Describe`, not from the C++ field.
    types.Add<ContentDescription>("Halvenir.CrossPromo.ContentDescription");
    // The interfaces go in ahead of the targets below, whose `Describe` names them as bases.
    types.Add<IWaterfallsSource>("Halvenir.CrossPromo.IWaterfallsSource");
    types.Add<IImpressionTarget>("Halvenir.CrossPromo.IImpressionTarget");
    types.Add<IClickTarget>("Halvenir.CrossPromo.IClickTarget");
    types.Add<DefaultImpressionTarget>("Halvenir.CrossPromo.DefaultImpressionTarget");
    types.Add<RedirectAndOpenStoreClickTarget>("Halvenir.CrossPromo.RedirectAndOpenStoreClickTarget");
    types.Add<DefaultClickTarget>("Halvenir.CrossPromo.DefaultClickTarget");
    RegisterOvraTypes(types);
    // Last, so that it starts after the services above it, whatever their order.
    types.Add<CrossPromoService>("Halvenir.CrossPromo.CrossPromoService");
}

}  // namespace Halvenir::CrossPromo
