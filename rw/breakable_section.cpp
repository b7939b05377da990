#include "rw/breakable_section.h"

#include <cstring>
#include <utility>

#include "core/serializable.h"
#include "rw/section_in_stream.h"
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

void RwBreakable::load(RwSectionInStream& in) {
    const uint32_t tag = in.readUInt32();
    // A tag of 0 marks a geometry that does not break.
    if (tag == 0) {
        return;
    }
    RwBreakableSection section;
    section.tag = tag;
    uint32_t words[13];
    static_assert(sizeof words == RwBreakableSection::kHeadSize - 4);
    in.read(words, sizeof words);
    section.headerFlag = words[0] != 0;
    std::memcpy(section.headerWords1, words + 2, sizeof section.headerWords1);
    std::memcpy(section.headerWords2, words + 6, sizeof section.headerWords2);
    std::memcpy(section.headerWords3, words + 9, sizeof section.headerWords3);
    const uint32_t vertexCount = words[1];
    const uint32_t triangleCount = words[5];
    const uint32_t entryCount = words[8];

    readPart(in, section.vertices, vertexCount);
    readPart(in, section.texCoords, vertexCount);
    readPart(in, section.colours, vertexCount);
    readPart(in, section.faces, triangleCount);
    readPart(in, section.faceValues, triangleCount);

    // A name fills its field when it has no terminator.
    DataContainer<StaticString<RwBreakableSection::kNameFieldSize>> fields;
    readPart(in, fields, entryCount);
    section.entryNames.resize(entryCount);
    for (uint32_t i = 0; i < entryCount; ++i) {
        char text[RwBreakableSection::kNameFieldSize + 1];
        std::memcpy(text, fields.at(i).text, RwBreakableSection::kNameFieldSize);
        text[RwBreakableSection::kNameFieldSize] = '\0';
        section.entryNames.at(i) = text;
    }
    // The second name table is not kept. It has the size of the first, which has been read.
    in.skipChecked(fields.getDataSize());
    readPart(in, section.entryVectors, entryCount);
    emplace(std::move(section));
}
