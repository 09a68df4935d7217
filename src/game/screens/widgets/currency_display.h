#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace UI {

/// Shows a balance of the store, and counts to each new one.
class CurrencyDisplay final : public engine::Component {
public:
    static void Describe(engine::Type<CurrencyDisplay>& type);

    /// Shows the balance as it is now.
    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine FollowStore();
    void OnCurrencyCountChanged(const std::string& currencyId, std::int64_t value);
    engine::Routine CountTo(std::int64_t value);
    void Write(std::int64_t value);

    std::string currency;
    engine::Ref<engine::Text> label;
    /// Swells while it counts. It may be left out.
    engine::Ref<engine::Image> image;
    /// The seconds of the longest count.
    float duration = 1;

    std::int64_t displayedValue = 0;
    engine::RoutineHandle updateLabelRoutine;
};

}  // namespace UI

/// Shows a balance of the store without counting. The store must run before it is enabled.
class CurrencyCounter final : public engine::Component {
public:
    static void Describe(engine::Type<CurrencyCounter>& type);

    void UpdateValue(std::int64_t value);
    /// For a developer's control.
    void TESTAddCurrency();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnCurrencyCountChanged(const std::string& currencyId, std::int64_t value);

    std::string currency;
    engine::Ref<engine::Text> valueText;
};
