#pragma once

#include "engine/scene/component.h"
#include "sdk/plugins/parameters.h"

namespace Tarvex::Quenly {

/// Sums what the player's ad impressions have paid, over all runs, and reports the thresholds that the sum passes.
class AdImpressionTracker final : public engine::Component {
public:
    /// Loads the stored sum.
    void Initialize();
    /// In US dollars.
    double LifetimeRevenue() const { return lifetimeRevenue; }
    void IncreaseLifetimeRevenue(double revenue);
    /// Reports the thresholds to the social plug-in. They wait until the remote values have loaded.
    void TrackImpressionInFacebook();

private:
    void SentImpressionToFacebook() const;

    double lifetimeRevenue = 0;
    /// How many analytics floors were passed. Each run begins at 0; analytics drops what it has had before.
    std::size_t actualFloor = 0;
    /// The index of the highest social floor reached.
    std::size_t actualFbFloor = 0;
};

/// A stored queue of impression records, and their upload to the service at "impression_service_url".
class ImpressionUploader final : public engine::Component {
public:
    /// Stamps the record, stores it and starts the upload, which retries for as long as it takes.
    void Enqueue(plugins::Parameters record, const std::string& mediationName);

private:
    /// Takes up what an earlier run left in the queue.
    void OnCreate() override;

    void SerializeImpressions() const;
    void DeserializeImpressions();
    engine::Task<> SendingImpressionData();

    std::vector<plugins::Parameters> impressionList;
    engine::Task<> upload;
};

}  // namespace Tarvex::Quenly
