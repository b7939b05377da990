// The container family: every data array of the system.
//
// A container is a 32-bit count and one heap block of exactly that many elements. It is
// sized once, or re-sized as a whole (which discards the old contents); there is no spare
// capacity and no growing by one. Element access is checked against the count.
//
//   RsContainer<T>            count, data; checked at(); virtual copyFrom
//   ├─ ClonableContainer<T>   bytewise copies (plain records)
//   │   ├─ DataContainer<T>   + serialisable (data_container.h)
//   │   └─ PtrArray<T>        a block of pointers it does not own
//   └─ ObjContainer<T>        element-wise copies (objects with constructors)
//       └─ ObjArray<T>        + public allocate
//   StaticContainer<T, N>     N values, no count, nothing virtual
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "core/allocation.h"
#include "core/messages.h"

template <typename T>
class RsContainer {
  public:
    // Copies `count` elements from the source block into the container's block.
    virtual void copyFrom(const T* source) = 0;
    virtual ~RsContainer() { freeBlock(data); }

    uint32_t getCount() const { return count; }
    T* getData() { return data; }
    const T* getData() const { return data; }

    T& at(uint32_t index) {
        checkIndex(index);
        return data[index];
    }
    const T& at(uint32_t index) const {
        checkIndex(index);
        return data[index];
    }

    // Gives the container `newCount` new elements (the old block is freed first) and, when
    // the source is not null, fills them from it. A count of 0 leaves no block. When the
    // block cannot exist the container is left empty and the request fails before any
    // element is touched.
    void allocate(uint32_t newCount, const T* source) {
        // A bytewise copy overwrites every element: their construction values would never
        // be seen.
        allocateBlock(newCount,
                      !(kRecords && source != nullptr && std::is_trivially_copyable_v<T>));
        if (source != nullptr) {
            copyFrom(source);
        }
    }

  protected:
    // Plain records live in blocks whose elements can be left as allocated (allocateRecords);
    // everything else in array new's, which constructs and destroys each element.
    static constexpr bool kRecords = std::is_trivially_destructible_v<T>;

    RsContainer() = default;
    RsContainer(RsContainer&& other) noexcept { swapBlocks(other); }
    RsContainer& operator=(RsContainer&& other) noexcept {
        if (this != &other) {
            release();
            swapBlocks(other);
        }
        return *this;
    }
    // Copies are made by the subclasses, which know how elements are copied.
    RsContainer(const RsContainer&) = delete;
    RsContainer& operator=(const RsContainer&) = delete;

    void release() noexcept {
        freeBlock(data);
        data = nullptr;
        count = 0;
    }

    // Frees the block and gives the container `newCount` elements, each with its
    // construction value when `construct` is set (always for elements that are objects),
    // otherwise as allocated. Fails as allocate() does.
    void allocateBlock(uint32_t newCount, bool construct) {
        release();
        if (newCount == 0) {
            return;
        }
        T* block;
        if constexpr (kRecords) {
            block = allocateRecords<T>(newCount, construct);
        } else {
            block = allocateArray<T>(newCount);
        }
        if (block == nullptr) {
            throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(newCount));
        }
        data = block;
        count = newCount;
    }

    static void freeBlock(T* block) noexcept {
        if constexpr (kRecords) {
            freeRecords(block);
        } else {
            delete[] block;
        }
    }

    void swapBlocks(RsContainer& other) noexcept {
        std::swap(count, other.count);
        std::swap(data, other.data);
    }

    void checkIndex(uint32_t index) const {
        if (index >= count) {
            throwMessage(msg::kIndexOutOfBounds, static_cast<unsigned>(index),
                         static_cast<unsigned>(count));
        }
    }

    uint32_t count = 0;
    T* data = nullptr;
};

// For element types that are copied bytewise.
template <typename T>
class ClonableContainer : public RsContainer<T> {
    static_assert(std::is_trivially_copyable_v<T>, "bytewise copies need plain records");

  public:
    ClonableContainer() = default;
    ClonableContainer(uint32_t elementCount, const T* source) {
        this->allocate(elementCount, source);
    }
    ClonableContainer(const ClonableContainer& other) : RsContainer<T>() {
        this->allocate(other.count, other.data);
    }
    ClonableContainer(ClonableContainer&&) noexcept = default;
    ClonableContainer& operator=(const ClonableContainer& other) {
        if (this != &other) {
            this->allocate(other.count, other.data);
        }
        return *this;
    }
    ClonableContainer& operator=(ClonableContainer&&) noexcept = default;

    void copyFrom(const T* source) override {
        if (source != this->data && this->count != 0) {
            std::memcpy(static_cast<void*>(this->data), source, sizeof(T) * this->count);
        }
    }
};

// For element types with constructors, destructors and assignment.
template <typename T>
class ObjContainer : public RsContainer<T> {
  public:
    ObjContainer() = default;
    ObjContainer(uint32_t elementCount, const T* source) { this->allocate(elementCount, source); }
    ObjContainer(const ObjContainer& other) : RsContainer<T>() {
        this->allocate(other.count, other.data);
    }
    ObjContainer(ObjContainer&&) noexcept = default;
    ObjContainer& operator=(const ObjContainer& other) {
        if (this != &other) {
            this->allocate(other.count, other.data);
        }
        return *this;
    }
    ObjContainer& operator=(ObjContainer&&) noexcept = default;

    // Element i from source element i; a container's own block is left alone.
    void copyFrom(const T* source) override {
        if (source == this->data) {
            return;
        }
        for (uint32_t i = 0; i < this->count; ++i) {
            this->data[i] = source[i];
        }
    }
};

template <typename T>
class ObjArray : public ObjContainer<T> {
  public:
    using ObjContainer<T>::ObjContainer;
};

// A temporary list of pointers to sub-objects, visited in a fixed order. Owns only the
// pointer block; null entries stay null and are reported when a walk reaches them.
template <typename T>
class PtrArray : public ClonableContainer<T*> {
  public:
    PtrArray(std::initializer_list<T*> pointers) {
        this->allocate(static_cast<uint32_t>(pointers.size()), nullptr);
        uint32_t i = 0;
        for (T* pointer : pointers) {
            this->data[i++] = pointer;
        }
    }

    // The object at `index`: checked against the count, and never null.
    T& required(uint32_t index) const {
        this->checkIndex(index);
        T* pointer = this->data[index];
        if (pointer == nullptr) {
            throwMessage(msg::kNullPointer);
        }
        return *pointer;
    }
};

// A fixed array of N values, without a count and without virtual operations.
template <typename T, unsigned N>
class StaticContainer {
  public:
    T& at(unsigned index) {
        checkIndex(index);
        return values[index];
    }
    const T& at(unsigned index) const {
        checkIndex(index);
        return values[index];
    }

  protected:
    void checkIndex(unsigned index) const {
        if (index >= N) {
            throwMessage(msg::kIndexOutOfBounds, index, N);
        }
    }

    T values[N] = {};
};
