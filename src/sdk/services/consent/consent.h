#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Halvenir::Privacy {

/// What the player can be asked about. A value is a single type or a mask of several.
enum class ConsentType : std::int32_t {
    None = 0,
    PrivacyPolicy = 1,
    Analytics = 2,
    Profiling = 4,
    AdvertisingIdentifier = 8,
    Over16YearsOld = 16,
    All = 31,
};

enum class ConsentStatus : std::int32_t { Unknown, Granted, Denied };

/// The single types in ascending order.
inline constexpr std::array SingleConsentTypes{ConsentType::PrivacyPolicy, ConsentType::Analytics,
                                               ConsentType::Profiling, ConsentType::AdvertisingIdentifier,
                                               ConsentType::Over16YearsOld};

constexpr ConsentType operator|(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr ConsentType Without(ConsentType mask, ConsentType removed) {
    return static_cast<ConsentType>(static_cast<std::int32_t>(mask) & ~static_cast<std::int32_t>(removed));
}

constexpr bool Overlaps(ConsentType a, ConsentType b) {
    return Without(a, b) != a;
}

/// Of a mask, the names of its types joined by ", ".
std::string ToString(ConsentType mask);
std::string ToString(ConsentStatus status);

/// A single type and how it stands.
struct ConsentState {
    ConsentType type = ConsentType::None;
    ConsentStatus status = ConsentStatus::Unknown;

    bool operator==(const ConsentState&) const = default;
};

/// What came of asking the player: the states that were decided, or an error.
struct ConsentViewResult {
    std::vector<ConsentState> consentsStates = {};
    std::string error = {};

    bool IsSuccess() const { return error.empty(); }
};

}  // namespace Halvenir::Privacy
