// The sample model that ships in samples/: a small textured, skinned figure, built with the
// same model file builder the tests use.
#pragma once

#include "fixtures/model_file_builder.h"

// A figure of six frames (figure, pelvis, spine, head and two legs) whose skeleton names all
// six as bones, with two meshes: a skinned body with two textures and an unskinned hat.
fixture::Model sampleFigure();
