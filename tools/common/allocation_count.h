#pragma once

#include <cstdint>

/// How often `operator new` has been called on this thread. Always 0 under the sanitizers, which bring their own.
std::uint64_t AllocationCount();

/// The bytes that are allocated at this moment, on all threads.
std::uint64_t HeapBytes();
