// The sample figure and a few simple models besides it (a crate, a barrel, a lamp, a tree and
// a table), for the contact sheet of the README: build/samples/make_sample --gallery FILE.mdl
#pragma once

#include <vector>

#include "fixtures/model_description.h"

std::vector<fixture::Model> galleryModels();
