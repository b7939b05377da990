// The camera of a picture: orthographic, looking at the bounding sphere from one of six
// sides and fitting it into the square picture with a small margin, so that every view of a
// clump shows it at the same scale.
//
// The clump's own axes: y is up (the figures stand on it) and the front faces +z, so
//   front  looks along -z, x to the right      back   looks along +z, x to the left
//   right  looks along -x (from +x)            left   looks along +x (from -x)
//   top    looks down -y, the front at the bottom of the picture
//   iso    looks along -(1, 1, 1): the front-right-top corner nearest, y up
//
// Eye space is OpenGL's: x to the right, y up, the camera looking down -z; positions there
// are relative to the sphere's centre, so they are small whatever the clump's place.
#pragma once

#include <cstdint>

#include "render/clump_scene.h"
#include "render/transform.h"

enum class RenderView { kFront, kBack, kLeft, kRight, kTop, kIso };

class ViewCamera {
  public:
    ViewCamera(const BoundingSphere& sphere, RenderView view);

    // World to eye space, and the eye space of what `world` places.
    const Transform& eyeFromWorld() const { return view; }
    Transform eyeFrom(const Transform& world) const { return view.after(world); }

    // Eye space to OpenGL's clip space, column by column.
    void clipFromEye(float matrix[16]) const;

    // Where what `world` places lands in OpenGL's window coordinates of a picture of `size`
    // pixels: x to the right and y up from its lower left corner, in pixels; z is the depth.
    Transform windowFrom(const Transform& world, uint32_t size) const;

    // Where a world point lands in a picture of `size` pixels: x to the right and y down
    // from the picture's top-left corner, in pixels (a pixel's centre is at +0.5); z is the
    // depth, from 0 nearest to the camera to 1 farthest.
    Vector3 pixel(const Vector3& world, uint32_t size) const;

  private:
    Transform view;
    // Half the side of the cube the picture shows, in eye units: as wide and as high as the
    // sphere with its margin, and as deep.
    double halfSide;
};
