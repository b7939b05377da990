// PictureProgram: the shaders that draw a picture, linked into one program of the current
// OpenGL context, and the inputs they take.
//
//   attribute  location   type                        without an array
//   position   kPosition  3 floats, model space       -
//   normal     kNormal    3 floats, model space       (0, 0, 0): the triangle's own plane
//   colour     kColour    4 unsigned bytes, 0 to 1    -
//   texCoord   kTexCoord  2 floats                    (0, 0)
//
//   uniform             what it holds
//   eyeFromModel        the placement of what is drawn in eye space (view_camera.h)
//   eyeNormalFromModel  the same for its normals
//   clipFromEye         the camera's projection
//   mode, baseColour    what is drawn (Mode), and in which colour when not kLit
//   textured, picture   whether surfaces take the picture of texture unit 0 too
//
// Surfaces are lit by one light at the camera, from either side: files wind their triangles
// either way. A textured surface is its colour times its picture's, and its picture's clear
// parts (alpha below a half) are not drawn, as engines test the alpha of cut-outs.
#pragma once

#include "render/gl_entry_points.h"
#include "render/material_colour.h"
#include "render/transform.h"

// Attribute locations, bound before linking.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kColour = 2, kTexCoord = 3 };

// kLit: surfaces in their vertices' colours, lit; kPlain: lines, all in the base colour;
// kDots: round points in the base colour.
enum Mode : GLint { kLit = 0, kPlain = 1, kDots = 2 };

class PictureProgram {
  public:
    // Compiles and links the shaders in the current context and finds their uniforms; fails
    // with "failed to build the shaders of the picture: %s" and OpenGL's log. The program
    // lives as long as its context.
    PictureProgram();

    // Makes it the program that draws.
    void use() const;
    void setMode(Mode mode) const;
    void setColour(const RenderColour& colour) const;
    // Whether the surfaces drawn next take the picture bound to texture unit 0.
    void setTextured(bool textured) const;
    // Where what is drawn next lies in eye space, its normals with it.
    void setEyeFromModel(const Transform& eye) const;
    // Column-major, as OpenGL takes matrices (ViewCamera::clipFromEye).
    void setClipFromEye(const float matrix[16]) const;

  private:
    GLuint program = 0;
    GLint eyeFromModel = -1;
    GLint clipFromEye = -1;
    GLint eyeNormalFromModel = -1;
    GLint baseColour = -1;
    GLint mode = -1;
    GLint textured = -1;
};
