#include "rw/material_effects_section.h"

namespace {

uint32_t flagOf(const RwTexture& texture) {
    return texture.isPresent() ? 1u : 0u;
}

}  // namespace

int32_t RwMaterialEffect::getSize() {
    switch (type) {
        case kBumpMap:
            return sumSizes(16, texture.getSize(), secondTexture.getSize());
        case kEnvironmentMap:
        case kDualTexture:
            return sumSizes(16, texture.getSize());
        default:
            return 4;
    }
}

void RwMaterialEffect::write(RsOutStream& out) {
    switch (type) {
        case kBumpMap: {
            struct {
                uint32_t type;
                float coefficient;
                uint32_t textured;
            } head{type, coefficient, flagOf(texture)};
            static_assert(sizeof head == 12);
            out.write(&head, sizeof head);
            texture.write(out);
            out.writeUInt32(flagOf(secondTexture));
            secondTexture.write(out);
            return;
        }
        case kEnvironmentMap: {
            struct {
                uint32_t type;
                float coefficient;
                uint32_t frameBufferAlpha;
                uint32_t textured;
            } head{type, coefficient, frameBufferAlpha ? 1u : 0u, flagOf(texture)};
            static_assert(sizeof head == 16);
            out.write(&head, sizeof head);
            texture.write(out);
            return;
        }
        case kDualTexture: {
            struct {
                uint32_t type;
                uint32_t sourceBlend;
                uint32_t destinationBlend;
                uint32_t textured;
            } head{type, sourceBlend, destinationBlend, flagOf(texture)};
            static_assert(sizeof head == 16);
            out.write(&head, sizeof head);
            texture.write(out);
            return;
        }
        default:
            out.writeUInt32(type);
            return;
    }
}

uint32_t RwMaterialEffectsSection::getOverallType() const {
    return secondEffect.type != RwMaterialEffect::kNone ? firstEffect.type + 2 : firstEffect.type;
}

int32_t RwMaterialEffectsSection::computeContentSize() {
    return sumSizes(4, firstEffect.getSize(), secondEffect.getSize());
}

void RwMaterialEffectsSection::writeContent(RsOutStream& out) {
    out.writeUInt32(getOverallType());
    firstEffect.write(out);
    secondEffect.write(out);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwMaterialEffects::load(RwSectionInStream&) {}
