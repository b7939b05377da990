#include "rw/material_section.h"

void RwMaterialSection::writeStruct(RsOutStream& out) {
    struct {
        uint32_t flags;
        ColorRGBA colour;
        uint32_t unused;
        uint32_t textured;
        float ambient;
        float specular;
        float diffuse;
    } record{0, colour, kUnusedWord, texture.isPresent() ? 1u : 0u, ambient, specular, diffuse};
    static_assert(sizeof record == kStructSize);
    out.write(&record, sizeof record);
}

// ---- Reading ------------------------------------------------------------------------------
// Not read back yet; the section reader fills this body.

void RwMaterialSection::readContent(RwSectionInStream&) {}
