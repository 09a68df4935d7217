#pragma once

#include <concepts>
#include <limits>
#include <type_traits>

namespace MurelStore {

/// A sum that stops at the ends of its type's range.
template <std::signed_integral T>
constexpr T SaturatingAdd(T value, std::type_identity_t<T> amount) {
    T sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// A difference that stops at the ends of its type's range.
template <std::signed_integral T>
constexpr T SaturatingSubtract(T value, std::type_identity_t<T> amount) {
    T difference = 0;
    if (!__builtin_sub_overflow(value, amount, &difference)) return difference;
    return amount < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace MurelStore
