// The one place where arrays get their storage.
//
// Every array of the system (string texts, container blocks, stream buffers) is sized
// once from a count that may come straight from a file. Requests beyond the largest array
// the platform allows, or refused by the heap, give a null pointer here so that the caller
// can throw its own message before any element is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// Largest array in bytes: 2^31 - 1, the bound of the 32-bit signed sizes used by the
// writers, and below which every request either succeeds or is refused by the heap.
inline constexpr uint64_t kMaxArrayBytes = 0x7FFFFFFFu;

// A new array of `count` default-initialised elements (element types with a construction
// value get it; plain types are left as allocated), or null when it cannot exist.
// Exceptions from an element's constructor pass through.
template <typename T>
T* allocateArray(uint64_t count) {
    if (count == 0 || count > kMaxArrayBytes / sizeof(T)) {
        return nullptr;
    }
    return new (std::nothrow) T[static_cast<size_t>(count)];
}
