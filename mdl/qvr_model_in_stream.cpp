#include "mdl/qvr_model_in_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/strings.h"

void QvrModelInStream::readMaterials(uint32_t tableOffset, RsMaterialList& materials) {
    // The table's place is checked even when there is nothing to read there.
    seekChecked(tableOffset);
    DataArray<QvrMaterial> records;
    readArray(records, materials.getCount());
    for (uint32_t i = 0; i < records.getCount(); ++i) {
        const QvrMaterial& record = records.at(i);
        char name[QvrMaterial::kTextureNameSize];
        seekChecked(record.textureNameOffset());
        read(name, sizeof name);
        RsMaterial& material = materials.at(i);
        material.colour = record.colour();
        const uint32_t length = lengthUpToZero(name, sizeof name);
        if (length != 0) {
            // The name with one zero byte, which a full 32-character field does not store.
            char terminated[QvrMaterial::kTextureNameSize + 1];
            std::memcpy(terminated, name, length);
            terminated[length] = '\0';
            material.textureName = SerializableString(terminated, length + 1);
        }
    }
}

void QvrModelInStream::readBlock(void* destination, uint64_t bytes, uint32_t piece) {
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (bytes != 0) {
        uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(piece, bytes));
        read(out, count);
        out += count;
        bytes -= count;
    }
}

void QvrModelInStream::requireBytes(uint64_t bytes, uint32_t piece) {
    uint32_t position = tell();
    uint32_t total = size();
    uint64_t remaining = position <= total ? total - position : 0;
    if (bytes <= remaining) {
        return;
    }
    // Every piece before this one lies in the stream; this one crosses the end.
    uint64_t failingStart = remaining / piece * piece;
    uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(piece, bytes - failingStart));
    seekChecked(static_cast<uint32_t>(position + failingStart));
    std::unique_ptr<uint8_t[]> scratch(allocateArray<uint8_t>(count));
    if (!scratch) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(count));
    }
    read(scratch.get(), count);
    // The inner stream delivered bytes beyond the size it reports: refuse them all the same.
    uint64_t end = std::min<uint64_t>(position + bytes, UINT32_MAX);
    throwPastTheEnd(total, position + bytes, msg::kOffsetOutOfStream, static_cast<unsigned>(end),
                    static_cast<unsigned>(total));
}
