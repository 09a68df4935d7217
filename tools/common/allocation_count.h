#pragma once

#include <cstdint>

/// How many blocks of memory this thread has asked for, with `operator new` or `malloc` and its kin. Always 0 under the
/// sanitizers, which bring their own.
std::uint64_t AllocationCount();

/// The bytes that are allocated at this moment, on all threads.
std::uint64_t HeapBytes();
