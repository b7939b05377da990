// A few simple models besides the sample figure (a crate, a barrel, a lamp, a tree and a
// table), for the contact sheet of the README: build/samples/make_gallery gallery.mdl
#pragma once

#include <vector>

#include "tests/support/model_file_builder.h"

std::vector<fixture::Model> galleryModels();
