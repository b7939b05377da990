// Optional plug-in sections: present in the tree or not, and written only when present.
//
//   RwOptional                  tryRead: the reading side of every optional plug-in
//   RwOptionalContent<T>        an RwContent over an RsReference<T>: writes the section when
//                               present, nothing (size 0) when absent
//   └─ RwOptionalSection<T>     + RwOptional, with load() creating the T from a stream
//
// The holders own their section and copy it with themselves (RsReference).
#pragma once

#include <cstdint>

#include "rw/rs_reference.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"

class RwOptional {
  public:
    // Claims the section whose header the stream has just read, when it is of this plug-in's
    // kind and none is held yet; returns whether it did.
    virtual bool tryRead(RwSectionInStream& in) = 0;

  protected:
    RwOptional() = default;
    RwOptional(const RwOptional&) = default;
    RwOptional& operator=(const RwOptional&) = default;
    ~RwOptional() = default;
};

template <typename T>
class RwOptionalContent : public RwContent, public RsReference<T> {
  public:
    void write(RsOutStream& out) override {
        if (T* section = this->get()) {
            section->write(out);
        }
    }
    int32_t getSize() override {
        T* section = this->get();
        return section != nullptr ? section->getSize() : 0;
    }
    // An absent section has no version of its own: one made later keeps its own.
    void setVersion(RwVersion version) override {
        if (T* section = this->get()) {
            section->setVersion(version);
        }
    }
};

template <typename T>
class RwOptionalSection : public RwOptionalContent<T>, public RwOptional {
  public:
    // Creates the held section from the stream, which stands just behind its header.
    virtual void load(RwSectionInStream& in) = 0;
    bool tryRead(RwSectionInStream& in) override;
};

// ---- Reading ------------------------------------------------------------------------------

template <typename T>
bool RwOptionalSection<T>::tryRead(RwSectionInStream& in) {
    if (this->isPresent() || in.sectionHeader.id != T::kSectionId) {
        return false;
    }
    // The load may enter sections of its own.
    const RwVersion version = RwVersion::ofStamp(in.sectionHeader.version);
    load(in);
    if (T* section = this->get()) {
        section->version = version;
    }
    return true;
}
