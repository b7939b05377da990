#include "rw/material_section.h"

#include "rw/section_in_stream.h"

void RwMaterialSection::writeStruct(RsOutStream& out) {
    const StructRecord record{0,       colour,   kUnusedWord, texture.isPresent() ? 1u : 0u,
                              ambient, specular, diffuse};
    out.write(&record, sizeof record);
}

// ---- Reading ------------------------------------------------------------------------------

void RwMaterialSection::readContent(RwSectionInStream& in) {
    // The flags and the unused word are the writer's own.
    StructRecord record{};
    const bool surface = holdsLayout(storesSurfaceProperties(version), kStructSize,
                                     kOlderStructSize, in.sectionHeader.size);
    in.read(&record, surface ? kStructSize : kOlderStructSize);
    colour = record.colour;
    if (surface) {
        ambient = record.ambient;
        specular = record.specular;
        diffuse = record.diffuse;
    }
    if (record.textured != 0) {
        texture.read(in);
    }
    in.beginSection(kRwExtensionId);
    in.readExtensions({&materialEffects, &reflection, &specularData, &uvAnimation, &rightToRender});
}
