// Arbitrary bytes read as a clump the way dffrender reads one, then worked out into the scene
// a picture draws, for every view: what the drawing trusts must hold whatever the file says.
// (The drawing itself needs OpenGL, and gets only what the scene lets through.)
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/rs_string.h"
#include "fuzz/fuzz_input.h"
#include "render/clump_scene.h"
#include "render/view_camera.h"
#include "rw/clump_reading.h"

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void checkScene(const ClumpScene& scene) {
    for (const SceneMesh& mesh : scene.meshes) {
        const size_t vertices = mesh.positions.size();
        check(mesh.indices.size() % 3 == 0);
        for (uint32_t index : mesh.indices) {
            check(index < vertices);
        }
        for (const Vertex& p : mesh.positions) {
            check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        check(mesh.normals.empty() || mesh.normals.size() == vertices);
        check(mesh.colours.size() == vertices && mesh.sources.size() == vertices);
    }
    for (const SceneAtomic& atomic : scene.atomics) {
        check(atomic.mesh < scene.meshes.size());
        check(atomic.world.isFinite());
    }
    check(scene.bounds.centre.isFinite());
    check(std::isfinite(scene.bounds.radius) && scene.bounds.radius > 0);
    for (RenderView view : {RenderView::kFront, RenderView::kBack, RenderView::kLeft,
                            RenderView::kRight, RenderView::kTop, RenderView::kIso}) {
        const ViewCamera camera(scene.bounds, view);
        check(camera.pixel(scene.bounds.centre, 512).isFinite());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferStream buffer;
    if (!loadInput(data, size, buffer)) {
        return 0;
    }
    RwSectionInStream in(buffer);
    RwClumpSection clump;
    uint32_t cameras = 0;
    try {
        readClump(in, clump, cameras);
    } catch (const RsString&) {
        // What was read before the failure is a clump too, as damaged as files get.
    }
    for (bool bones : {false, true}) {
        try {
            checkScene(ClumpScene(clump, bones));
        } catch (const RsString&) {
            // A clump too large to draw.
        }
    }
    return 0;
}
