#pragma once

#include <stdexcept>

namespace Kestrow::Serialization {

/// An image that cannot be read. The one that reaches the caller has the cause nested in it and quoted in its text.
class DeserializingException : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

}  // namespace Kestrow::Serialization
