// RsReference<T>: the owning holder of an optional object, null when absent.
//
// Optional plug-in sections are held this way. Copying a holder copies the object it holds
// (a deep copy), so a copied section never shares a plug-in with its source; this is also
// what happens when the containers copy or grow an array of sections. The holder only ever
// holds an object it created itself, of exactly the type T, so that destroying it as a T is
// always right. (Section classes are final, or have a virtual destructor, so that the
// compiler can see that too.)
#pragma once

#include <memory>
#include <new>
#include <utility>

#include "core/messages.h"

template <typename T>
class RsReference {
  public:
    RsReference() = default;
    RsReference(const RsReference& other) : pointee(copyOf(other.pointee.get())) {}
    RsReference(RsReference&&) noexcept = default;
    RsReference& operator=(const RsReference& other) {
        if (this != &other) {
            // Copy first: a failing copy leaves this holder as it was.
            pointee = copyOf(other.pointee.get());
        }
        return *this;
    }
    RsReference& operator=(RsReference&&) noexcept = default;
    ~RsReference() = default;

    // Replaces the held object by a new T built from the arguments (a moved or copied T, or
    // T's constructor arguments) and returns it.
    template <typename... Args>
    T& emplace(Args&&... args) {
        pointee = create(std::forward<Args>(args)...);
        return *pointee;
    }
    void reset() noexcept { pointee.reset(); }

    bool isPresent() const noexcept { return pointee != nullptr; }
    explicit operator bool() const noexcept { return isPresent(); }
    T* get() const noexcept { return pointee.get(); }
    T& operator*() const noexcept { return *pointee; }
    T* operator->() const noexcept { return pointee.get(); }

  private:
    // Heap refusals become our own message, like every other failure of the system.
    template <typename... Args>
    static std::unique_ptr<T> create(Args&&... args) {
        T* object = new (std::nothrow) T(std::forward<Args>(args)...);
        if (object == nullptr) {
            throwMessage(msg::kArrayAllocationFailed, 1u);
        }
        return std::unique_ptr<T>(object);
    }
    static std::unique_ptr<T> copyOf(const T* source) {
        return source == nullptr ? nullptr : create(*source);
    }

    std::unique_ptr<T> pointee;
};
