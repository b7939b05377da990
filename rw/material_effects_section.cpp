#include "rw/material_effects_section.h"

#include <utility>

#include "rw/section_in_stream.h"
#include "rw/section_parts.h"

namespace {

// The flag has to agree with what texture.write() emits, because the reader enters a texture
// section only when the flag is nonzero.
uint32_t flagOf(const RwTexture& texture) {
    return texture.isPresent() ? 1u : 0u;
}

}  // namespace

const char* RwMaterialEffect::typeName(uint32_t type) {
    switch (type) {
        case kNone:
            return "none";
        case kBumpMap:
            return "bump map";
        case kEnvironmentMap:
            return "environment map";
        case kDualTexture:
            return "dual texture";
        case kUvTransform:
            return "UV transform";
        default:
            return "unknown";
    }
}

// Must change together with write(), case by case, since this sum reaches the stream before the
// bytes do. A bump map takes 12 + first texture + 4 + second texture; a UV transform or an empty
// record takes 4, the type word alone.
int32_t RwMaterialEffect::getSize() {
    switch (type) {
        case kBumpMap:
            return sumSizes(sizeof(BumpMapHead), texture.getSize(), sizeof(TextureFlag),
                            secondTexture.getSize());
        case kEnvironmentMap:
            return sumSizes(sizeof(EnvironmentMapHead), texture.getSize());
        case kDualTexture:
            return sumSizes(sizeof(DualTextureHead), sizeof(TextureFlag), texture.getSize());
        default:
            return sizeof(type);
    }
}

void RwMaterialEffect::write(RsOutStream& out) {
    switch (type) {
        case kBumpMap: {
            const BumpMapHead head{type, coefficient, flagOf(texture)};
            out.write(&head, sizeof head);
            texture.write(out);
            // The second flag goes behind the first texture, whose length varies, so it cannot be
            // part of the fixed head; readEffect takes it at the same point.
            out.writeUInt32(flagOf(secondTexture));
            secondTexture.write(out);
            return;
        }
        case kEnvironmentMap: {
            const EnvironmentMapHead head{type, coefficient, frameBufferAlpha ? 1u : 0u,
                                          flagOf(texture)};
            out.write(&head, sizeof head);
            texture.write(out);
            return;
        }
        case kDualTexture: {
            const DualTextureHead head{type, sourceBlend, destinationBlend};
            out.write(&head, sizeof head);
            out.writeUInt32(flagOf(texture));
            texture.write(out);
            return;
        }
        default:
            out.writeUInt32(type);
            return;
    }
}

// Bump map 1 with environment map 2 gives 3, and dual texture 4 with UV transform 5 gives 6.
// load() reverses this by subtracting 2 for the first type and 1 for the second.
uint32_t RwMaterialEffectsSection::getOverallType() const {
    return secondEffect.type != RwMaterialEffect::kNone ? firstEffect.type + 2 : firstEffect.type;
}

// The 4 is the overall type word. The base class caches the result, so both effects must be
// complete before the first size request.
int32_t RwMaterialEffectsSection::computeContentSize() {
    return sumSizes(4, firstEffect.getSize(), secondEffect.getSize());
}

void RwMaterialEffectsSection::writeContent(RsOutStream& out) {
    out.writeUInt32(getOverallType());
    firstEffect.write(out);
    secondEffect.write(out);
}

void RwMaterialEffectsSection::setVersion(RwVersion newVersion) {
    RwSizedSection::setVersion(newVersion);
    for (RwMaterialEffect* effect : {&firstEffect, &secondEffect}) {
        effect->texture.setVersion(newVersion);
        effect->secondTexture.setVersion(newVersion);
    }
}

// ---- Reading ------------------------------------------------------------------------------

namespace {

constexpr uint32_t kHighestOverallType = 6;

// Reads one effect record of the given type into a fresh `effect`; a record of another type
// fails with "wrong type".
void readEffect(RwSectionInStream& in, RwMaterialEffect& effect, uint32_t type) {
    effect.type = type;
    // This consumes the record's type word, which is why the cases below fill their heads from the
    // second word on.
    if (in.readUInt32() != type) {
        throwMessage(msg::kWrongType);
    }
    switch (type) {
        case RwMaterialEffect::kBumpMap: {
            RwMaterialEffect::BumpMapHead head{type, 0.0f, 0};
            readBehindFirstWord(in, head);
            effect.coefficient = head.coefficient;
            if (head.textured != 0) {
                effect.texture.read(in);
            }
            if (in.readUInt32() != 0) {
                effect.secondTexture.read(in);
            }
            return;
        }
        case RwMaterialEffect::kEnvironmentMap: {
            RwMaterialEffect::EnvironmentMapHead head{type, 0.0f, 0, 0};
            readBehindFirstWord(in, head);
            effect.coefficient = head.coefficient;
            effect.frameBufferAlpha = head.frameBufferAlpha != 0;
            if (head.textured != 0) {
                effect.texture.read(in);
            }
            return;
        }
        case RwMaterialEffect::kDualTexture: {
            RwMaterialEffect::DualTextureHead head{type, 0, 0};
            readBehindFirstWord(in, head);
            effect.sourceBlend = head.sourceBlend;
            effect.destinationBlend = head.destinationBlend;
            if (in.readUInt32() != 0) {
                effect.texture.read(in);
            }
            return;
        }
        default:
            return;
    }
}

// The older layout, which knows only environment maps: the effect's type, coefficient and
// texture flag, without the frame buffer alpha word and without a second effect.
void readShortEnvironmentMap(RwSectionInStream& in, RwMaterialEffect& effect) {
    effect.type = RwMaterialEffect::kEnvironmentMap;
    effect.frameBufferAlpha = false;
    RwMaterialEffect::ShortEnvironmentMapHead head{in.readUInt32(), 0.0f, 0};
    if (head.type != RwMaterialEffect::kEnvironmentMap) {
        throwMessage(msg::kWrongType);
    }
    readBehindFirstWord(in, head);
    effect.coefficient = head.coefficient;
    if (head.textured != 0) {
        effect.texture.read(in);
    }
}

}  // namespace

void RwMaterialEffects::load(RwSectionInStream& in) {
    const uint32_t overallType = in.readUInt32();
    if (overallType > kHighestOverallType) {
        throwMessage(msg::kUnknownEffectType, static_cast<unsigned>(overallType));
    }
    // Built aside: a section whose reading fails is not kept.
    RwMaterialEffectsSection section;
    if (!in.fullMaterialEffects) {
        if (overallType != RwMaterialEffect::kEnvironmentMap) {
            throwMessage(msg::kUnsupportedEffectType, static_cast<unsigned>(overallType));
        }
        readShortEnvironmentMap(in, section.firstEffect);
    } else if (overallType == RwMaterialEffect::kNone) {
        // No effect: the two effect types, both 0.
        in.skipChecked(8);
        // The holder stays empty, so such a material writes no effects section back, and tryRead
        // could still claim a later one.
        return;
    } else if (overallType % 3 != 0) {
        // 1, 2, 4 and 5 are single effects: the overall type is the first record's own type, and
        // the second record must be the bare type word 0.
        readEffect(in, section.firstEffect, overallType);
        readEffect(in, section.secondEffect, RwMaterialEffect::kNone);
    } else {
        // 3: bump map, then environment map; 6: dual texture, then UV transform.
        readEffect(in, section.firstEffect, overallType - 2);
        readEffect(in, section.secondEffect, overallType - 1);
    }
    emplace(std::move(section));
}
