// The serialisable containers.
//
//   DataContainer<T>   owned block of plain records; serialises as
//                        uint32 count, then count x sizeof(T) bytes (the memory image)
//   DataArray<T>       the same, the type of the model and mesh record arrays
//   ContainerList<T>   elements that are themselves serialisable containers; serialises as
//                        uint32 count, then each element's complete serialisation
//
// Bulk data moves in one stream call: a block is never written or read element by element.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/serializable.h"

template <typename T>
class DataContainer : public ClonableContainer<T>, public SerializableContainer {
  public:
    DataContainer() = default;
    DataContainer(uint32_t elementCount, const T* source)
        : ClonableContainer<T>(elementCount, source) {}
    DataContainer(const DataContainer&) = default;
    DataContainer(DataContainer&&) noexcept = default;
    DataContainer& operator=(const DataContainer&) = default;
    DataContainer& operator=(DataContainer&&) noexcept = default;
    ~DataContainer() override = default;

    void writeCountHeader(RsOutStream& out) const override { out.writeUInt32(this->count); }

    void readCountHeader(RsInStream& in) override {
        this->release();
        uint32_t newCount = in.readUInt32();
        this->allocate(newCount, nullptr);
    }

    uint32_t getCountHeaderSize() const override { return 4; }

    void resize(uint32_t newCount) override { this->allocate(newCount, nullptr); }

    // Exactly `newCount` elements, left as allocated: for a caller that overwrites every one
    // of them before anything reads them (a read of the whole block, a decoder that fills
    // each element), and that drops the container when it fails on the way. Not virtual:
    // it sizes no more than asked, whatever a subclass's resize() adds.
    void resizeForOverwrite(uint32_t newCount) { this->allocateBlock(newCount, false); }

    void readData(RsInStream& in) override {
        uint32_t bytes = getDataSize();
        if (this->count != 0 && this->data != nullptr && bytes != 0) {
            in.read(this->data, bytes);
        }
    }

    void writeData(RsOutStream& out) const override {
        if (this->count != 0) {
            out.writeIfAny(this->data, getDataSize());
        }
    }

    // Fits in 32 bits: no block is larger than kMaxArrayBytes.
    uint32_t getDataSize() const override { return static_cast<uint32_t>(this->count * sizeof(T)); }
};

template <typename T>
class DataArray : public DataContainer<T> {
  public:
    using DataContainer<T>::DataContainer;
};

template <typename T>
class ContainerList : public ObjArray<T>, public SerializableContainer {
  public:
    ContainerList() = default;
    ContainerList(const ContainerList&) = default;
    ContainerList(ContainerList&&) noexcept = default;
    ContainerList& operator=(const ContainerList&) = default;
    ContainerList& operator=(ContainerList&&) noexcept = default;
    ~ContainerList() override = default;

    void writeCountHeader(RsOutStream& out) const override { out.writeUInt32(this->count); }

    void readCountHeader(RsInStream& in) override {
        this->release();
        uint32_t newCount = in.readUInt32();
        this->allocate(newCount, nullptr);
    }

    uint32_t getCountHeaderSize() const override { return 4; }

    void resize(uint32_t newCount) override { this->allocate(newCount, nullptr); }

    void readData(RsInStream& in) override {
        for (uint32_t i = 0; i < this->count; ++i) {
            this->data[i].deserialize(in);
        }
    }

    void writeData(RsOutStream& out) const override {
        for (uint32_t i = 0; i < this->count; ++i) {
            this->data[i].serialize(out);
        }
    }

    uint32_t getDataSize() const override {
        uint32_t total = 0;
        for (uint32_t i = 0; i < this->count; ++i) {
            total += this->data[i].getSerializedSize();
        }
        return total;
    }
};
