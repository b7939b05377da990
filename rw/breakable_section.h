// RwBreakableSection: the breakable plug-in of a geometry (section id 0x253F2FD): a separate
// mesh into which the object breaks, with named entries. RwBreakable is its holder.
//
//   {0x253F2FD, 56 + 24v + 8t + 76e}
//       0  uint32        tag, not 0 (readers take a 0 for "not breakable")
//       4  13 x uint32   header: 0 flag word (1 when headerFlag is set, else 0)
//                                1 vertex count v
//                                2..4 headerWords1
//                                5 triangle count t
//                                6..7 headerWords2
//                                8 entry count e
//                                9..12 headerWords3
//      56  12v, 8v, 4v   vertices, texture coordinates, colours
//          6t, 2t        faces (three uint16 vertex indices), one uint16 value per face
//          32e           entry names: at most 31 characters, zero-filled to 32 bytes
//          32e           a second name table, all zeros (readers skip it)
//          12e           one vector of three floats per entry
#pragma once

#include <cstdint>

#include "core/data_container.h"
#include "core/element_types.h"
#include "core/strings.h"
#include "rw/optional_section.h"
#include "rw/section.h"

class RwSectionInStream;

class RwBreakableSection final : public RwSizedSection<kRwBreakableId> {
  public:
    // The tag and the header, as stored.
    struct Head {
        uint32_t tag;
        uint32_t flagWord;
        uint32_t vertexCount;
        uint32_t headerWords1[3];
        uint32_t triangleCount;
        uint32_t headerWords2[2];
        uint32_t entryCount;
        uint32_t headerWords3[4];
    };
    static_assert(sizeof(Head) == 56);

    static constexpr int32_t kHeadSize = sizeof(Head);
    static constexpr uint32_t kNameFieldSize = 32;
    // Readers only ask whether the flag word is 0.
    static constexpr uint32_t kFlagWordSet = 1;

    int32_t computeContentSize() override;
    void writeContent(RsOutStream& out) override;

    uint32_t tag = 1;
    bool headerFlag = false;
    uint32_t headerWords1[3] = {};
    uint32_t headerWords2[2] = {};
    uint32_t headerWords3[4] = {};
    DataArray<Vertex> vertices;
    DataArray<FloatVector<2>> texCoords;
    DataArray<ColorRGBA> colours;
    DataArray<Face<unsigned short>> faces;
    DataArray<unsigned short> faceValues;
    StringArray entryNames;
    DataArray<StaticVector<float, 3>> entryVectors;

  private:
    PtrArray<SerializableObject> meshParts();
};

class RwBreakable : public RwOptionalSection<RwBreakableSection> {
  public:
    void load(RwSectionInStream& in) override;
};
