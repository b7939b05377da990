/*
 * Moves a material's colour and lighting values to and from its fixed 28-byte Struct and, when
 * reading, goes on to the optional texture and the extension's plug-ins.
 */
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
    StructRecord record;
    in.read(&record, sizeof record);
    colour = record.colour;
    ambient = record.ambient;
    specular = record.specular;
    diffuse = record.diffuse;
    // The flag alone decides whether a texture section is read next; the extension section is
    // entered either way, even when it holds no plug-ins.
    if (record.textured != 0) {
        texture.read(in);
    }
    in.beginSection(kRwExtensionId);
    in.readExtensions({&materialEffects, &reflection, &specularData, &uvAnimation, &rightToRender});
}
