#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Calls `body` for each index below `count`, and returns when all calls have. Batches of indexes are shared out among
/// the calling thread and a few workers, so the body must not touch objects or components. If it throws, the other
/// batches still run and one of the exceptions is passed on.
void ParallelFor(std::size_t count, std::size_t batchSize, const std::function<void(std::size_t index)>& body);

/// The same, adding up what the calls return. The sum does not depend on which thread ran which batch.
float ParallelSum(std::size_t count, std::size_t batchSize, const std::function<float(std::size_t index)>& body);

}  // namespace engine
