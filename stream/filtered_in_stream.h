// An input stream that forwards every primitive operation to another one, which it does
// not own. Its owner may re-point it: the model file stream switches from the file to the
// inflated buffer this way.
#pragma once

#include "core/rs_stream.h"

class FilteredInStream : public RsInStream {
  public:
    explicit FilteredInStream(RsInStream& source) : inner(&source) {}
    FilteredInStream(const FilteredInStream&) = delete;
    FilteredInStream& operator=(const FilteredInStream&) = delete;
    virtual ~FilteredInStream() = default;

    void seek(uint32_t offset) override { inner->seek(offset); }
    void skip(uint32_t count) override { inner->skip(count); }
    uint32_t size() const override { return inner->size(); }
    void read(void* buffer, uint32_t count) override { inner->read(buffer, count); }
    uint32_t tell() const override { return inner->tell(); }

  protected:
    void setInner(RsInStream& stream) { inner = &stream; }
    RsInStream& getInner() const { return *inner; }

  private:
    RsInStream* inner;
};
