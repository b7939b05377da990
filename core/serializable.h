// The interfaces through which arrays write, read and size their bytes, with or without a
// leading count record.
//
// Sections build their content from a fixed list of member arrays: they write each part's
// data back to back (the counts the format needs are in the section's own header fields)
// and add up getDataSize() before anything is written. Stand-alone containers serialise as
// their count record followed by their data.
#pragma once

#include <cstdint>

#include "core/rs_stream.h"

class SerializableObject {
  public:
    // Fills the existing storage; the number of elements is already known.
    virtual void readData(RsInStream& in) = 0;
    // Writes the data and nothing else.
    virtual void writeData(RsOutStream& out) const = 0;
    // The number of bytes writeData() writes.
    virtual uint32_t getDataSize() const = 0;

  protected:
    SerializableObject() = default;
    SerializableObject(const SerializableObject&) = default;
    SerializableObject& operator=(const SerializableObject&) = default;
    ~SerializableObject() = default;
};

class SerializableContainer : public SerializableObject {
  public:
    virtual void writeCountHeader(RsOutStream& out) const = 0;
    // Reads the count record and re-sizes the storage to match (old contents discarded).
    virtual void readCountHeader(RsInStream& in) = 0;
    virtual uint32_t getCountHeaderSize() const = 0;
    // Discards the contents and provides `count` new elements.
    virtual void resize(uint32_t count) = 0;

    virtual void deserialize(RsInStream& in) {
        readCountHeader(in);
        readData(in);
    }
    virtual void serialize(RsOutStream& out) const {
        writeCountHeader(out);
        writeData(out);
    }
    virtual uint32_t getSerializedSize() const { return getDataSize() + getCountHeaderSize(); }

  protected:
    SerializableContainer() = default;
    SerializableContainer(const SerializableContainer&) = default;
    SerializableContainer& operator=(const SerializableContainer&) = default;
    ~SerializableContainer() = default;
};
