#include "gltf/gltf_buffer.h"

#include <algorithm>
#include <vector>

GltfBuffer::GltfBuffer(tinygltf::Model& asset) : model(asset) {
    model.buffers.emplace_back();
}

void GltfBuffer::reserve(uint64_t bytes) {
    model.buffers.front().data.reserve(static_cast<size_t>(bytes));
}

int GltfBuffer::addView(size_t bytes, int target, const void* source) {
    std::vector<unsigned char>& buffer = model.buffers.front().data;
    const size_t start = (buffer.size() + 3) & ~size_t{3};
    const size_t end = start + bytes;
    if (buffer.capacity() < end) {
        // Many small geometries grow it by half each time; one large one takes its size.
        buffer.reserve(std::max(end, buffer.capacity() + buffer.capacity() / 2));
    }
    buffer.resize(start);
    if (source != nullptr) {
        const auto* from = static_cast<const unsigned char*>(source);
        buffer.insert(buffer.end(), from, from + bytes);
    } else {
        buffer.resize(end);
    }
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = start;
    view.byteLength = bytes;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size() - 1);
}

unsigned char* GltfBuffer::viewData(int view) {
    return model.buffers.front().data.data() +
           model.bufferViews[static_cast<size_t>(view)].byteOffset;
}

int GltfBuffer::addAccessor(int view, int componentType, size_t count, int type, bool normalized) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.count = count;
    accessor.type = type;
    accessor.normalized = normalized;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

int GltfBuffer::addCopy(const void* source, size_t count, size_t elementSize, int componentType,
                        int type, bool normalized) {
    const int view = addView(count * elementSize, kGltfArrayBuffer, source);
    return addAccessor(view, componentType, count, type, normalized);
}

void GltfBuffer::finish() {
    if (model.buffers.front().data.empty()) {
        model.buffers.clear();
    }
}
