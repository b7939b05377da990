// The pictures of the sample's textures, as a modder keeps a game's textures: one picture
// per texture name, made in code like the model itself.
#pragma once

#include <string>
#include <vector>

#include "core/rgba_image.h"

struct SamplePicture {
    std::string texture;  // the name the sample's materials give
    RgbaImage picture;
};

// figure_cloth (128 x 128, woven), figure_skin (64 x 64) and hat (64 x 64, its brim a fringe
// with clear gaps, so that it needs alpha).
std::vector<SamplePicture> samplePictures();

// Writes each as FOLDER/NAME.png; false, with errno set, when one cannot be written.
bool writeSamplePictures(const std::string& folder);
