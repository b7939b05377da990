// GltfBuffer: the asset's one binary buffer, its views and accessors.
//
// Every array of the asset lies in buffer 0, each in a view of its own starting at a multiple
// of 4 bytes, as every accessor's component type wants it. Views are appended as the parts of
// a clump come, never moved apart; the buffer grows by half at a time (or to the size of one
// large geometry), since a guess of its size (reserve()) is taken first.
#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>

// glTF's numbers for what the views hold.
inline constexpr int kGltfArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
inline constexpr int kGltfElementArrayBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
inline constexpr int kGltfNoTarget = 0;

class GltfBuffer {
  public:
    explicit GltfBuffer(tinygltf::Model& asset);

    void reserve(uint64_t bytes);

    // A view of `bytes`, copied from `source`, or left for the caller to fill when that is
    // null; returns its index. Copied bytes are appended as they are, never zeroed first.
    int addView(size_t bytes, int target, const void* source = nullptr);
    // The bytes of a view, valid until the next view is added.
    unsigned char* viewData(int view);

    int addAccessor(int view, int componentType, size_t count, int type, bool normalized = false);
    // A view and an accessor of `count` elements copied from `source`.
    int addCopy(const void* source, size_t count, size_t elementSize, int componentType, int type,
                bool normalized = false);
    // The elements of an accessor (of its own view) in place, as T.
    template <typename T>
    T* elements(int accessor) {
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessor)];
        return reinterpret_cast<T*>(viewData(a.bufferView) + a.byteOffset);
    }

    // Drops the buffer of an asset that has no arrays: glTF wants no empty one.
    void finish();

  private:
    tinygltf::Model& model;
};
