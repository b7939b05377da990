// The section templates from which every section class is made.
//
//   RwContent                          write, getSize, setVersion: anything that adds bytes
//                                      to a stream
//   └─ RwSection<id>                   header {id, content size, stamp}, then content
//      ├─ RwSizedSection<id>           content size computed once, then cached
//      │  └─ RwContainerSection<id>    content = Struct section {1, s} + s bytes + children
//      │     └─ RwExtendableContainerSection<id>
//      │                               children followed by an extension section {3, e}
//      ├─ RwFixedSection<Data, id>     (fixed_section.h)
//      └─ RwBinaryDataSection<id>      (binary_data_section.h)
//
// Layout of an extendable container, the most common shape:
//   {id, 12 + s + children + 12 + e}  {1, s}  s Struct bytes  children...  {3, e}  plug-ins...
//
// Sizes are asked before anything is written: write() takes the content size first, and a
// container asks each child for its size while computing its own. Only setVersion() clears
// the caches, so a builder completes a section (and all below it) before its size is first
// asked for; writing the same tree twice then gives the same bytes.
//
// Every section carries the RenderWare version it is written for (3.6.0.3 unless set) in
// each of its headers, Struct and extension included, and lays out what differs by version
// as that version does. A builder sets it on the whole tree once the tree is complete:
// setVersion() reaches every section below, and a section added afterwards keeps its own.
// A section read back keeps the version it was read with.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/rs_stream.h"
#include "rw/section_header.h"
#include "rw/section_in_stream.h"

// The fewest bytes that a section of class T takes in a stream, for readers that size an array
// of sections from a count in the file: its header, unless the class says more.
template <typename T>
inline constexpr uint32_t kRwMinimumReadSize = kRwHeaderSize;

class RwContent {
  public:
    // Writes everything this content contributes to the stream.
    virtual void write(RsOutStream& out) = 0;
    // The number of bytes write() produces.
    virtual int32_t getSize() = 0;
    // Writes the content, and everything in it, for `version` from now on; sizes are taken
    // anew.
    virtual void setVersion(RwVersion version) = 0;

  protected:
    RwContent() = default;
    RwContent(const RwContent&) = default;
    RwContent& operator=(const RwContent&) = default;
    // Contents are owned by value or through RsReference, never destroyed through this base;
    // virtual all the same, so that a section held through one of the templates below is
    // still destroyed whole.
    virtual ~RwContent() = default;
};

template <unsigned id>
class RwSection : public RwContent {
  public:
    static constexpr uint32_t kSectionId = id;

    void write(RsOutStream& out) final {
        writeSectionHeader(out, id, getContentSize(), version);
        writeContent(out);
    }
    int32_t getSize() final { return sumSizes(getContentSize(), kRwHeaderSize); }
    void setVersion(RwVersion newVersion) override { version = newVersion; }

    // Enters the section in a reading stream and marks it loaded.
    virtual void readHeader(RwSectionInStream& in);
    virtual int32_t getContentSize() = 0;
    // Writes everything after the header.
    virtual void writeContent(RsOutStream& out) = 0;
    // Fills the section after readHeader(); most sections read nothing here.
    virtual void readContent(RwSectionInStream&) {}

    // Set when the section has been entered while reading.
    bool loaded = false;
    // What it is written for; when read, the stamp it was read with (a container's, that of
    // its Struct, which holds what differs by version).
    RwVersion version;

  protected:
    // This template and the three below are only ever the base of a section class, which is
    // what a section is destroyed as.
    ~RwSection() override = default;
};

template <unsigned id>
class RwSizedSection : public RwSection<id> {
  public:
    int32_t getContentSize() final {
        if (contentSize < 0) {
            contentSize = computeContentSize();
        }
        return contentSize;
    }

    void setVersion(RwVersion newVersion) override {
        RwSection<id>::setVersion(newVersion);
        contentSize = -1;
    }

    virtual int32_t computeContentSize() = 0;

    // -1 until the first size request fills it.
    int32_t contentSize = -1;

  protected:
    ~RwSizedSection() override = default;
};

template <unsigned id>
class RwContainerSection : public RwSizedSection<id> {
  public:
    int32_t computeContentSize() final {
        return sumSizes(kRwHeaderSize, getStructSize(), getChildrenSize());
    }
    void writeContent(RsOutStream& out) final {
        writeSectionHeader(out, kRwStructId, getStructSize(), this->version);
        writeStruct(out);
        writeChildren(out);
    }
    // Enters the section and its Struct section, leaving the stream at the Struct data.
    void readHeader(RwSectionInStream& in) override;

    // Content size of the Struct section.
    virtual int32_t getStructSize() = 0;
    // Bytes of everything after the Struct section.
    virtual int32_t getChildrenSize() = 0;
    virtual void writeStruct(RsOutStream& out) = 0;
    virtual void writeChildren(RsOutStream& out) = 0;

  protected:
    ~RwContainerSection() override = default;
};

template <unsigned id>
class RwExtendableContainerSection : public RwContainerSection<id> {
  public:
    // Also stores the extension's content size for writeChildren().
    int32_t getChildrenSize() final {
        extensionSize = sizeOf(getExtensions());
        return sumSizes(sizeOf(getChildren()), kRwHeaderSize, extensionSize);
    }
    // The extension header goes out even without plug-ins (content size 0): readers expect
    // every extendable section to end with one.
    void writeChildren(RsOutStream& out) final {
        writeAll(getChildren(), out);
        writeSectionHeader(out, kRwExtensionId, extensionSize, this->version);
        writeAll(getExtensions(), out);
    }
    void setVersion(RwVersion newVersion) override {
        RwContainerSection<id>::setVersion(newVersion);
        setVersionOf(getChildren(), newVersion);
        setVersionOf(getExtensions(), newVersion);
    }

    // Non-owning pointers to the child contents, in write order.
    virtual PtrArray<RwContent> getChildren() = 0;
    // Non-owning pointers to the plug-in contents of the extension, in write order; absent
    // optional sections contribute nothing.
    virtual PtrArray<RwContent> getExtensions() = 0;

    // Content size of the extension section, stored by getChildrenSize(). It is current
    // whenever the section is written, because write() sizes the section first.
    int32_t extensionSize = 0;

  protected:
    ~RwExtendableContainerSection() override = default;

  private:
    static int32_t sizeOf(const PtrArray<RwContent>& contents) {
        int32_t total = 0;
        for (uint32_t i = 0; i < contents.getCount(); ++i) {
            total = sumSizes(total, contents.required(i).getSize());
        }
        return total;
    }
    static void writeAll(const PtrArray<RwContent>& contents, RsOutStream& out) {
        for (uint32_t i = 0; i < contents.getCount(); ++i) {
            contents.required(i).write(out);
        }
    }
    static void setVersionOf(const PtrArray<RwContent>& contents, RwVersion newVersion) {
        for (uint32_t i = 0; i < contents.getCount(); ++i) {
            contents.required(i).setVersion(newVersion);
        }
    }
};

// ---- Reading ------------------------------------------------------------------------------

template <unsigned id>
void RwSection<id>::readHeader(RwSectionInStream& in) {
    loaded = true;
    in.beginSection(id);
    version = RwVersion::ofStamp(in.sectionHeader.version);
}

template <unsigned id>
void RwContainerSection<id>::readHeader(RwSectionInStream& in) {
    this->loaded = true;
    in.beginSection(id);
    in.beginSection(kRwStructId);
    this->version = RwVersion::ofStamp(in.sectionHeader.version);
}
