// RwListSection<T, id>: a container section whose children are the elements of an array of
// sections, and which has no extension section.
//
//   {id, 16 + elements}  {1, 4}  uint32 element count  element sections in array order...
//
// Lists whose Struct carries more than the count (frame list, material list) replace
// getStructSize, writeStruct and readStruct.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"

template <typename T, unsigned id>
class RwListSection : public RwContainerSection<id>, public ObjArray<T> {
  public:
    int32_t getStructSize() override { return 4; }
    int32_t getChildrenSize() final {
        int32_t total = 0;
        for (uint32_t i = 0; i < this->count; ++i) {
            total = sumSizes(total, this->data[i].getSize());
        }
        return total;
    }
    void writeStruct(RsOutStream& out) override { out.writeUInt32(this->count); }
    void writeChildren(RsOutStream& out) final {
        for (uint32_t i = 0; i < this->count; ++i) {
            this->data[i].write(out);
        }
    }
    void setVersion(RwVersion newVersion) override {
        RwContainerSection<id>::setVersion(newVersion);
        for (uint32_t i = 0; i < this->count; ++i) {
            this->data[i].setVersion(newVersion);
        }
    }
    // Reads the Struct, then every element not read yet.
    void readContent(RwSectionInStream& in) override;

    // Reads the Struct data and sizes the element array from it.
    virtual void readStruct(RwSectionInStream& in);
    // Reads a Struct that is the element count alone, and returns the count, checked against
    // the bytes the elements need: readStruct without the array, for readers that take the
    // elements one at a time.
    static uint32_t readElementCount(RwSectionInStream& in);
};

// ---- Reading ------------------------------------------------------------------------------

template <typename T, unsigned id>
void RwListSection<T, id>::readContent(RwSectionInStream& in) {
    readStruct(in);
    for (uint32_t i = 0; i < this->count; ++i) {
        T& element = this->data[i];
        if (!element.loaded) {
            element.readHeader(in);
            element.readContent(in);
        }
    }
}

template <typename T, unsigned id>
void RwListSection<T, id>::readStruct(RwSectionInStream& in) {
    this->allocate(readElementCount(in), nullptr);
}

template <typename T, unsigned id>
uint32_t RwListSection<T, id>::readElementCount(RwSectionInStream& in) {
    const uint32_t elementCount = in.readUInt32();
    in.checkAvailable(elementCount, kRwMinimumReadSize<T>);
    return elementCount;
}
