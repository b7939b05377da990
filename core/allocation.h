// The one place where arrays get their storage.
//
// Every array of the system (string texts, container blocks, stream buffers) is sized
// once from a count that may come straight from a file. Requests beyond the largest array
// the platform allows, or refused by the heap, give a null pointer here so that the caller
// can throw its own message before any element is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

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

// The blocks of plain records (trivially destructible: numbers, vectors, colours, file
// records), which the containers size from file counts by the million. With `construct`
// each element gets its construction value, as allocateArray gives it; without, the
// elements are left as allocated, for a caller that overwrites every one of them before
// anything reads it: a copy, a read of the whole block. That spares a pass over memory
// that is about to be written anyway, which for a fresh block is also the first touch of
// its pages. Null when the block cannot exist; freed with freeRecords.
template <typename T>
T* allocateRecords(uint64_t count, bool construct) {
    static_assert(std::is_trivially_destructible_v<T>, "records need no destructor");
    if (count == 0 || count > kMaxArrayBytes / sizeof(T)) {
        return nullptr;
    }
    void* storage = ::operator new[](static_cast<size_t>(count) * sizeof(T), std::nothrow);
    if (storage == nullptr) {
        return nullptr;
    }
    T* block = static_cast<T*>(storage);
    if (construct) {
        try {
            std::uninitialized_default_construct_n(block, static_cast<size_t>(count));
        } catch (...) {
            ::operator delete[](storage);
            throw;
        }
    }
    return block;
}

template <typename T>
void freeRecords(T* block) noexcept {
    ::operator delete[](static_cast<void*>(block));
}
