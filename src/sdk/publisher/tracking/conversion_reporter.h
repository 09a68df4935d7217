#pragma once

#include "engine/scene/component.h"

namespace Tarvex::Quenly {

/// Where a store that takes conversion values would be told of the lifetime ad revenue. This platform's takes none.
class ConversionReporter final : public engine::Component {
public:
    static inline engine::Ref<ConversionReporter> Instance;

    void UpdateConversionValue(float /*lifetimeRevenue*/) {}

private:
    void OnCreate() override { Instance = this; }
};

}  // namespace Tarvex::Quenly
