#include "render/clump_renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/messages.h"
#include "render/clump_scene.h"
#include "render/mesh_buffers.h"
#include "render/offscreen_context.h"
#include "render/picture_program.h"
#include "render/sample_cull.h"

namespace {

// Edges of --wire, and the bones of --bones with a dark outline that keeps them apart from
// any surface or background.
constexpr RenderColour kWireColour{0.16f, 0.17f, 0.19f};
constexpr RenderColour kBoneColour{1.0f, 0.56f, 0.10f};
constexpr RenderColour kBoneOutlineColour{0.12f, 0.08f, 0.04f};

// The pictures of a scene's textures as textures of the current OpenGL context, while one
// picture is drawn: each with its mipmaps, filtered between them, and repeated.
class SceneTextures {
  public:
    explicit SceneTextures(const std::vector<const RgbaImage*>& pictures) : names(pictures.size()) {
        if (names.empty()) {
            return;
        }
        glGenTextures(static_cast<GLsizei>(names.size()), names.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (size_t t = 0; t < pictures.size(); ++t) {
            const RgbaImage& picture = *pictures[t];
            glBindTexture(GL_TEXTURE_2D, names[t]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(picture.width),
                         static_cast<GLsizei>(picture.height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         picture.pixels.data());
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    SceneTextures(const SceneTextures&) = delete;
    SceneTextures& operator=(const SceneTextures&) = delete;
    ~SceneTextures() {
        if (!names.empty()) {
            glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
        }
    }

    // Binds texture `index` to unit 0, or none for -1.
    void bind(int32_t index) const {
        glBindTexture(GL_TEXTURE_2D, index >= 0 ? names[static_cast<size_t>(index)] : 0);
    }

  private:
    std::vector<GLuint> names;
};

}  // namespace

class ClumpRenderer::Context {
  public:
    Context() {
        program.emplace();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples = most >= 4 ? 4 : most >= 2 ? most : 0;
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    RgbaImage draw(const ClumpScene& scene, const RenderOptions& options);

  private:
    void prepareFramebuffer(uint32_t size);
    // The three steps of a picture: the framebuffer cleared to the background; the scene
    // drawn into it; its samples resolved into the picture, read back top row first.
    void clear(uint32_t size, const ColorRGBA& background);
    void drawScene(const ClumpScene& scene, const RenderOptions& options);
    RgbaImage resolve(uint32_t size, bool transparent);
    // Every atomic's mesh, in the mode and colour set; when `culled`, without the triangles
    // that cover no sample (sample_cull.h).
    void drawMeshes(const ClumpScene& scene, const ViewCamera& camera, const MeshBuffers& buffers,
                    const SceneTextures* textures, uint32_t size, bool culled);
    void drawBones(const ClumpScene& scene, const ViewCamera& camera, uint32_t size);

    // The objects named below live in the context and go with it.
    OffscreenContext gl;
    std::optional<PictureProgram> program;  // made once the context is current
    GLint samples = 0;
    // The multisampled framebuffer pictures are drawn in, and the one they are resolved into
    // and read from, kept while the size stays.
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};  // colour, depth
    GLuint resolved = 0;
    GLuint resolvedColour = 0;
    uint32_t framebufferSize = 0;
    // With the framebuffer's sample positions; none when the driver does not tell them, and
    // then every triangle is drawn.
    std::optional<SampleCull> cull;
    // Kept between atomics and pictures, so that culling allocates nothing once warm.
    std::vector<std::array<double, 2>> window;
    std::vector<uint32_t> kept;
};

void ClumpRenderer::Context::prepareFramebuffer(uint32_t size) {
    if (framebuffer != 0 && framebufferSize == size) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &resolved);
        glDeleteRenderbuffers(1, &resolvedColour);
        framebuffer = resolved = 0;
    }
    const auto side = static_cast<GLsizei>(size);
    glGenRenderbuffers(1, &resolvedColour);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, side, side);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolvedColour);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throwMessage(msg::kFramebufferIncomplete, static_cast<unsigned>(status));
    }
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, side, side);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, side, side);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers[1]);
    framebufferSize = size;
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        framebufferSize = 0;
        throwMessage(msg::kFramebufferIncomplete, static_cast<unsigned>(status));
    }
    GLint actual = 0;
    glGetIntegerv(GL_SAMPLES, &actual);
    if (actual > 0 && !gl.features().samplePositions) {
        cull.reset();
        return;
    }
    std::vector<std::array<float, 2>> positions(static_cast<size_t>(std::max(0, actual)));
    for (GLint i = 0; i < actual; ++i) {
        glGetMultisamplefv(GL_SAMPLE_POSITION, static_cast<GLuint>(i), positions[i].data());
    }
    cull.emplace(std::move(positions));
}

void ClumpRenderer::Context::drawMeshes(const ClumpScene& scene, const ViewCamera& camera,
                                        const MeshBuffers& buffers, const SceneTextures* textures,
                                        uint32_t size, bool culled) {
    for (const SceneAtomic& atomic : scene.atomics) {
        const SceneMesh& mesh = scene.meshes[atomic.mesh];
        program->setEyeFromModel(camera.eyeFrom(atomic.world));
        buffers.bind(atomic.mesh, mesh);
        // Without the sample positions (a driver that does not give them), nothing is culled.
        const bool culling = culled && cull;
        if (culling) {
            const Transform toWindow = camera.windowFrom(atomic.world, size);
            window.clear();
            for (const Vertex& position : mesh.positions) {
                const Vector3 w = toWindow.apply(Vector3::of(position));
                window.push_back({w.x, w.y});
            }
        }
        for (const SceneBatch& batch : mesh.batches) {
            const bool textured = textures != nullptr && batch.texture >= 0;
            if (textures != nullptr) {
                textures->bind(batch.texture);
            }
            program->setTextured(textured);
            const uint32_t* indices = mesh.indices.data() + batch.first;
            size_t count = batch.count;
            if (culling) {
                kept.clear();
                cull->keep(indices, count, window, kept);
                indices = kept.data();
                count = kept.size();
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
        }
    }
    program->setTextured(false);
}

void ClumpRenderer::Context::drawBones(const ClumpScene& scene, const ViewCamera& camera,
                                       uint32_t size) {
    // In eye space, worked out in doubles: the shaders need not place anything.
    std::vector<float> lines;
    lines.reserve(6 * scene.bones.size());
    const auto add = [&camera](std::vector<float>& to, const Vector3& world) {
        const Vector3 eye = camera.eyeFromWorld().apply(world);
        to.insert(to.end(), {static_cast<float>(eye.x), static_cast<float>(eye.y),
                             static_cast<float>(eye.z)});
    };
    for (const SceneBone& bone : scene.bones) {
        add(lines, bone.parent);
        add(lines, bone.child);
    }
    std::vector<float> dots;
    dots.reserve(3 * scene.joints.size());
    for (const Vector3& joint : scene.joints) {
        add(dots, joint);
    }
    program->setEyeFromModel(Transform{});
    glDisableVertexAttribArray(kNormal);
    glDisableVertexAttribArray(kColour);
    glDisableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kPosition);
    glDisable(GL_DEPTH_TEST);

    // 2 pixels wide in a picture of 512, 1 at the least; the outline a pixel on each side.
    const float width = std::max(1.0f, static_cast<float>(size) / 256.0f);
    const float outline = std::max(1.0f, width / 2.0f);
    program->setMode(kPlain);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, lines.data());
    const auto lineVertices = static_cast<GLsizei>(lines.size() / 3);
    glLineWidth(width + 2.0f * outline);
    program->setColour(kBoneOutlineColour);
    glDrawArrays(GL_LINES, 0, lineVertices);
    glLineWidth(width);
    program->setColour(kBoneColour);
    glDrawArrays(GL_LINES, 0, lineVertices);

    program->setMode(kDots);
    glEnable(GL_POINT_SPRITE);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, dots.data());
    const auto dotVertices = static_cast<GLsizei>(dots.size() / 3);
    glPointSize(4.0f * width + 2.0f * outline);
    program->setColour(kBoneOutlineColour);
    glDrawArrays(GL_POINTS, 0, dotVertices);
    glPointSize(4.0f * width);
    program->setColour(kBoneColour);
    glDrawArrays(GL_POINTS, 0, dotVertices);
    glDisable(GL_POINT_SPRITE);
}

RgbaImage ClumpRenderer::Context::draw(const ClumpScene& scene, const RenderOptions& options) {
    gl.makeCurrent();
    prepareFramebuffer(options.size);
    clear(options.size, options.background);
    drawScene(scene, options);
    return resolve(options.size, options.background.alpha == 0);
}

void ClumpRenderer::Context::clear(uint32_t size, const ColorRGBA& background) {
    const auto side = static_cast<GLsizei>(size);
    glViewport(0, 0, side, side);
    if (background.alpha == 0) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        glClearColor(background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f,
                     1.0f);
    }
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ClumpRenderer::Context::drawScene(const ClumpScene& scene, const RenderOptions& options) {
    const uint32_t size = options.size;
    const ViewCamera camera(scene.bounds, options.view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    program->use();
    float matrix[16];
    camera.clipFromEye(matrix);
    program->setClipFromEye(matrix);

    {
        const MeshBuffers buffers(scene.meshes);
        const SceneTextures textures(scene.textures);
        // The surfaces step back a little, so that their edges are drawn in front of them.
        if (options.wire) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.0f, 1.0f);
        }
        program->setMode(kLit);
        drawMeshes(scene, camera, buffers, &textures, size, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        if (options.wire) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glDepthFunc(GL_LEQUAL);
            glLineWidth(std::max(1.0f, static_cast<float>(size) / 1024.0f));
            program->setMode(kPlain);
            program->setColour(kWireColour);
            // Not culled: a triangle too small to cover any sample still has edges, and they
            // show.
            drawMeshes(scene, camera, buffers, nullptr, size, false);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        }
    }
    if (options.bones) {
        drawBones(scene, camera, size);
    }
}

RgbaImage ClumpRenderer::Context::resolve(uint32_t size, bool transparent) {
    const auto side = static_cast<GLsizei>(size);
    // The samples of each pixel become the pixel of the resolved framebuffer, read from
    // there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glBlitFramebuffer(0, 0, side, side, 0, 0, side, side, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    RgbaImage image(size, size, ColorRGBA{0, 0, 0, 0});
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        throwMessage(msg::kDrawingFailed, static_cast<unsigned>(error));
    }

    // OpenGL's rows go up from the bottom.
    const size_t rowBytes = size_t{size} * 4;
    for (uint32_t y = 0; y < size / 2; ++y) {
        std::swap_ranges(image.row(y), image.row(y) + rowBytes, image.row(size - 1 - y));
    }
    // Over a transparent background, the samples of an edge pixel average the surface with
    // nothing: its colour comes out multiplied by its alpha, which PNG does not expect.
    if (transparent) {
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            const unsigned alpha = image.pixels[i + 3];
            if (alpha != 0 && alpha != 255) {
                for (size_t c = 0; c < 3; ++c) {
                    image.pixels[i + c] = static_cast<uint8_t>(
                        std::min(255u, (image.pixels[i + c] * 255u + alpha / 2) / alpha));
                }
            }
        }
    }
    return image;
}

ClumpRenderer::ClumpRenderer() : context(std::make_unique<Context>()) {}

ClumpRenderer::~ClumpRenderer() = default;

RgbaImage ClumpRenderer::render(const RwClumpSection& clump, const RenderOptions& options) {
    if (options.size < kMinSize || options.size > kMaxSize) {
        throwMessage(msg::kPictureSizeOutOfRange, static_cast<unsigned>(options.size),
                     static_cast<unsigned>(kMinSize), static_cast<unsigned>(kMaxSize));
    }
    const ClumpScene scene(clump, options.bones, options.zUp, options.textures);
    return context->draw(scene, options);
}
