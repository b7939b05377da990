// A mesh's materials as the converter keeps them: a colour and a texture name each.
#pragma once

#include <cstdint>

#include "core/container.h"
#include "core/element_types.h"
#include "core/strings.h"

class RsMaterial {
  public:
    // Opaque white until the file says otherwise.
    ColorRGBA colour;
    // Empty, or the name's characters followed by one zero byte: the texture section
    // writes exactly these bytes.
    SerializableString textureName;
};

// Indexed by the material index of a mesh's faces; the count is fixed at creation.
class RsMaterialList : public ObjArray<RsMaterial> {
  public:
    RsMaterialList() = default;
    // `materialCount` default materials; fails with "failed to alocate Array with %u elements".
    explicit RsMaterialList(uint32_t materialCount) { allocate(materialCount, nullptr); }
};
