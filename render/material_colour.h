// The colours surfaces are drawn in.
//
// A material is drawn in its own colour. Its texture lives in another file of the game, out
// of the tool's reach, so a textured material is drawn in its colour times a muted colour
// that the texture's name picks: parts with different textures stay apart, a texture gets
// the same colour in every model and every run, and a name differing only in the case of its
// letters (which texture look-ups ignore) gets the same colour too.
#pragma once

#include <cstdint>

#include "core/data_container.h"

class RwMaterialSection;

struct RenderColour {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// Triangles whose material slot names no material.
inline constexpr RenderColour kNoMaterialColour{0.72f, 0.72f, 0.72f};

// The colour of a texture's name: its bytes up to the first zero.
RenderColour textureColour(const DataContainer<char>& name);

// A material's colour and its texture's, or kNoMaterialColour for a null material. The alpha
// of the material colour is left out: surfaces are drawn opaque.
RenderColour materialColour(const RwMaterialSection* material);
