#include "rw/breakable_section.h"

#include <cstring>

#include "core/serializable.h"
#include "rw/section_parts.h"

PtrArray<SerializableObject> RwBreakableSection::meshParts() {
    return {&vertices, &texCoords, &colours, &faces, &faceValues};
}

int32_t RwBreakableSection::computeContentSize() {
    return sumSizes(addDataSizes(kHeadSize, meshParts()),
                    int64_t{2} * kNameFieldSize * entryNames.getCount(),
                    entryVectors.getDataSize());
}

void RwBreakableSection::writeContent(RsOutStream& out) {
    const uint32_t head[kHeadSize / 4] = {
        tag,
        headerFlag ? kFlagWordSet : 0u,
        vertices.getCount(),
        headerWords1[0],
        headerWords1[1],
        headerWords1[2],
        faces.getCount(),
        headerWords2[0],
        headerWords2[1],
        entryNames.getCount(),
        headerWords3[0],
        headerWords3[1],
        headerWords3[2],
        headerWords3[3],
    };
    static_assert(sizeof head == kHeadSize);
    out.write(head, sizeof head);

    writeDataOf(meshParts(), out);

    // Both name tables in one block: the names, then as many zero fields. The size has been
    // checked, so the block's byte count fits.
    const uint32_t entryCount = entryNames.getCount();
    if (entryCount != 0) {
        DataContainer<char> tables(2 * kNameFieldSize * entryCount, nullptr);
        char* field = tables.getData();
        std::memset(field, 0, tables.getCount());
        for (uint32_t i = 0; i < entryCount; ++i, field += kNameFieldSize) {
            const RsString& name = entryNames.at(i);
            const uint32_t length = name.length();
            std::memcpy(field, name.text(), length < kNameFieldSize ? length : kNameFieldSize - 1);
        }
        tables.writeData(out);
    }
    entryVectors.writeData(out);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwBreakable::load(RwSectionInStream&) {}
