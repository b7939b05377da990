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
    const Head head{
        tag,
        headerFlag ? kFlagWordSet : 0u,
        vertices.getCount(),
        {headerWords1[0], headerWords1[1], headerWords1[2]},
        faces.getCount(),
        {headerWords2[0], headerWords2[1]},
        entryNames.getCount(),
        {headerWords3[0], headerWords3[1], headerWords3[2], headerWords3[3]},
    };
    out.write(&head, sizeof head);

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
    RwBreakableSection::Head head;
    head.tag = in.readUInt32();
    // A tag of 0 marks a geometry that does not break.
    if (head.tag == 0) {
        return;
    }
    readBehindFirstWord(in, head);
    RwBreakableSection section;
    section.tag = head.tag;
    section.headerFlag = head.flagWord != 0;
    std::memcpy(section.headerWords1, head.headerWords1, sizeof section.headerWords1);
    std::memcpy(section.headerWords2, head.headerWords2, sizeof section.headerWords2);
    std::memcpy(section.headerWords3, head.headerWords3, sizeof section.headerWords3);

    readBulkPart(in, section.vertices, head.vertexCount);
    readBulkPart(in, section.texCoords, head.vertexCount);
    readBulkPart(in, section.colours, head.vertexCount);
    readBulkPart(in, section.faces, head.triangleCount);
    readBulkPart(in, section.faceValues, head.triangleCount);

    // A name fills its field when it has no terminator.
    DataContainer<StaticString<RwBreakableSection::kNameFieldSize>> fields;
    readPart(in, fields, head.entryCount);
    section.entryNames.resize(head.entryCount);
    for (uint32_t i = 0; i < head.entryCount; ++i) {
        char text[RwBreakableSection::kNameFieldSize + 1];
        std::memcpy(text, fields.at(i).text, RwBreakableSection::kNameFieldSize);
        text[RwBreakableSection::kNameFieldSize] = '\0';
        section.entryNames.at(i) = text;
    }
    // The second name table is not kept. It has the size of the first, which has been read.
    in.skipChecked(fields.getDataSize());
    readPart(in, section.entryVectors, head.entryCount);
    emplace(std::move(section));
}
