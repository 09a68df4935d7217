#pragma once

#include <vector>

namespace engine {

/// The cameras, renderers or the like that take part in drawing now, in the order in which they joined.
template <class T>
inline std::vector<T*> Enabled;

}  // namespace engine
