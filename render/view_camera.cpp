#include "render/view_camera.h"

namespace {

// A sphere fills the picture but for 4% on each side: close framing, with room for the
// outline of the silhouette.
constexpr double kMargin = 1.04;

struct Direction {
    Vector3 towardsCamera;
    Vector3 up;
};

Direction directionOf(RenderView view) {
    switch (view) {
        case RenderView::kFront:
            return {{0, 0, 1}, {0, 1, 0}};
        case RenderView::kBack:
            return {{0, 0, -1}, {0, 1, 0}};
        case RenderView::kLeft:
            return {{-1, 0, 0}, {0, 1, 0}};
        case RenderView::kRight:
            return {{1, 0, 0}, {0, 1, 0}};
        case RenderView::kTop:
            return {{0, 1, 0}, {0, 0, -1}};
        case RenderView::kIso:
            break;
    }
    const double third = 1.0 / std::sqrt(3.0);
    return {{third, third, third}, {0, 1, 0}};
}

}  // namespace

ViewCamera::ViewCamera(const BoundingSphere& sphere, RenderView chosen)
    : halfSide(sphere.radius * kMargin) {
    const Direction direction = directionOf(chosen);
    const Vector3 back = direction.towardsCamera;
    // The up hint is only perpendicular to the direction for the side views and top: the
    // side axis is made a unit, or iso would show the clump smaller than they do.
    const Vector3 side = cross(direction.up, back);
    const Vector3 right = side * (1.0 / length(side));
    const Vector3 up = cross(back, right);
    // Rows of the rotation are the camera's axes; as a frame matrix, its rows are the images
    // of the world's axes, which are the rotation's columns.
    view.right = {right.x, up.x, back.x};
    view.up = {right.y, up.y, back.y};
    view.at = {right.z, up.z, back.z};
    view.position = view.direction(sphere.centre) * -1.0;
}

void ViewCamera::clipFromEye(float matrix[16]) const {
    for (int i = 0; i < 16; ++i) {
        matrix[i] = 0.0f;
    }
    matrix[0] = static_cast<float>(1.0 / halfSide);
    matrix[5] = static_cast<float>(1.0 / halfSide);
    // Nearer the camera is larger z in eye space and smaller depth.
    matrix[10] = static_cast<float>(-1.0 / halfSide);
    matrix[15] = 1.0f;
}

Transform ViewCamera::windowFrom(const Transform& world, uint32_t size) const {
    const double scale = size / (2.0 * halfSide);
    const double half = size / 2.0;
    const Transform toWindow{
        {scale, 0, 0}, {0, scale, 0}, {0, 0, -0.5 / halfSide}, {half, half, 0.5}};
    return toWindow.after(eyeFrom(world));
}

Vector3 ViewCamera::pixel(const Vector3& world, uint32_t size) const {
    const Vector3 window = windowFrom(Transform{}, size).apply(world);
    return {window.x, size - window.y, window.z};
}
