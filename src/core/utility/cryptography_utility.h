#pragma once

#include "engine/platform/encoding.h"

namespace Halvenir::Utility {

/// Digests that tell whether a text has changed.
class CryptographyUtility {
public:
    /// 32 lower-case hexadecimal digits.
    static std::string MD5(std::string_view bytes) { return engine::Md5Hex(bytes); }
};

}  // namespace Halvenir::Utility
