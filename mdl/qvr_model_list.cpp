#include "mdl/qvr_model_list.h"

#include <unordered_set>

#include "mdl/byte_record.h"

namespace {

struct ListEntry : ByteRecord<16> {
    uint32_t next() const { return u32(0); }
    uint32_t modelHeader() const { return u32(8); }
};

static_assert(isByteRecord<ListEntry>);

}  // namespace

QvrModelList::QvrModelList(RsInStream& file, Checksum checksum)
    : stream(file, checksum), size(stream.size()) {
    try {
        walk();
    } catch (...) {
        // A plain file has no signature: its list is the first sign of a model file. One
        // whose head leads to no whole entry is no model file; one that ends after entries
        // of its list is a model file cut short. A compressed file's data is what it
        // declares, so what points past it is damage.
        if (stream.isCompressed()) {
            rethrowAs(InputDamage::kModelDataDamaged);
        }
        if (handlingPastTheEnd()) {
            rethrowAs(offsets.empty() ? InputDamage::kNotAModelFile : InputDamage::kPastTheEnd);
        }
        rethrowAs(InputDamage::kModelDataDamaged);
    }
}

void QvrModelList::walk() {
    stream.seekChecked(kListHead);
    uint32_t link = stream.readUInt32();
    // The walk ends on the constant 32, not on the first entry. A list that ends visits
    // every entry once, so meeting one again is a loop that would never come back.
    std::unordered_set<uint32_t> visited;
    while (link != kListHead) {
        if (!visited.insert(link).second) {
            throwMessage(msg::kModelListLoop, static_cast<unsigned>(link));
        }
        stream.seekChecked(link);
        auto entry = stream.readRecord<ListEntry>();
        offsets.push_back(entry.modelHeader());
        link = entry.next();
    }
}

std::shared_ptr<QvrModel> QvrModelList::nextModel() {
    if (nextIndex >= offsets.size()) {
        return nullptr;
    }
    auto model = modelAt(offsets[nextIndex]);
    ++nextIndex;
    return model;
}

std::shared_ptr<QvrModel> QvrModelList::modelAt(uint32_t offset) {
    try {
        return std::make_shared<QvrModel>(stream, offset);
    } catch (...) {
        // Past the end of a plain file is a file cut short; anything else the records say
        // against themselves, or past the end of what compressed data declares, is damage.
        if (!stream.isCompressed() && handlingPastTheEnd()) {
            throw;
        }
        rethrowAs(InputDamage::kModelDataDamaged);
    }
}
