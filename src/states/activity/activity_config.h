#pragma once

#include "core/config/config_node.h"

namespace Halvenir {

/// The node "activityConfig".
class ActivityConfig final : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "activityConfig";

    static void Describe(engine::Type<ActivityConfig>& type);

    std::string Key() const override { return ConfigKey; }

    /// The key of the substate that an activity enters.
    std::string activityStateKey = "activity";
};

}  // namespace Halvenir
