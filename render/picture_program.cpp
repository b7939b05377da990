#include "render/picture_program.h"

#include "core/messages.h"

namespace {

const char kVertexShader[] = R"(#version 120
uniform mat4 eyeFromModel;
uniform mat4 clipFromEye;
uniform mat3 eyeNormalFromModel;
attribute vec3 position;
attribute vec3 normal;
attribute vec4 colour;
attribute vec2 texCoord;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 vertexColour;
varying vec2 pictureCoord;
void main() {
    vec4 eye = eyeFromModel * vec4(position, 1.0);
    eyePosition = eye.xyz;
    eyeNormal = eyeNormalFromModel * normal;
    vertexColour = colour.rgb;
    pictureCoord = texCoord;
    gl_Position = clipFromEye * eye;
}
)";

// The modes are those of Mode. A normal of length 0 (the geometry has none) gives way to the
// triangle's own plane, from the change of the eye position across the pixels. Texture
// coordinates are RenderWare's: (0, 0) is the first pixel of the picture's top row, which is
// the first row the picture is given to OpenGL in.
const char kFragmentShader[] = R"(#version 120
uniform vec3 baseColour;
uniform int mode;
uniform bool textured;
uniform sampler2D picture;
varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec3 vertexColour;
varying vec2 pictureCoord;
const float ambient = 0.35;
void main() {
    if (mode == 2) {
        vec2 offset = gl_PointCoord - vec2(0.5);
        if (dot(offset, offset) > 0.25) {
            discard;
        }
    }
    if (mode != 0) {
        gl_FragColor = vec4(baseColour, 1.0);
        return;
    }
    vec3 n = eyeNormal;
    if (length(n) < 1e-12) {
        n = cross(dFdx(eyePosition), dFdy(eyePosition));
    }
    float size = length(n);
    float facing = size > 0.0 ? abs(n.z) / size : 1.0;
    vec3 surface = vertexColour;
    if (textured) {
        vec4 texel = texture2D(picture, pictureCoord);
        if (texel.a < 0.5) {
            discard;
        }
        surface *= texel.rgb;
    }
    gl_FragColor = vec4(surface * (ambient + (1.0 - ambient) * facing), 1.0);
}
)";

// Column-major, as OpenGL takes matrices.
void toMatrix4(const Transform& t, float m[16]) {
    const Vector3* columns[4] = {&t.right, &t.up, &t.at, &t.position};
    for (int c = 0; c < 4; ++c) {
        m[4 * c] = static_cast<float>(columns[c]->x);
        m[4 * c + 1] = static_cast<float>(columns[c]->y);
        m[4 * c + 2] = static_cast<float>(columns[c]->z);
        // The bottom row is 0, 0, 0, 1, which keeps w at 1; the position fills m[12] to m[14].
        m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

void toMatrix3(const Transform& t, float m[9]) {
    const Vector3* columns[3] = {&t.right, &t.up, &t.at};
    for (int c = 0; c < 3; ++c) {
        m[3 * c] = static_cast<float>(columns[c]->x);
        m[3 * c + 1] = static_cast<float>(columns[c]->y);
        m[3 * c + 2] = static_cast<float>(columns[c]->z);
    }
}

// Fails with OpenGL's log when the shader or program that `status` speaks of did not build,
// deleting it first.
template <typename GetInteger, typename GetLog, typename Delete>
void requireBuilt(GLuint object, GLenum status, GetInteger getInteger, GetLog getLog,
                  Delete remove) {
    // Starting from GL_FALSE makes a query that writes nothing count as a failed build.
    GLint done = GL_FALSE;
    getInteger(object, status, &done);
    if (done != GL_TRUE) {
        char log[512] = "";
        getLog(object, sizeof log, nullptr, log);
        // The log has to be read first, as it goes with the object.
        remove(object);
        throwMessage(msg::kShadersFailed, log);
    }
}

// The caller owns the shader returned; on failure it is already deleted.
GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    requireBuilt(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader);
    return shader;
}

GLuint linkedProgram() {
    const GLuint vertex = compiled(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = 0;
    try {
        fragment = compiled(GL_FRAGMENT_SHADER, kFragmentShader);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "position");
    glBindAttribLocation(program, kNormal, "normal");
    glBindAttribLocation(program, kColour, "colour");
    glBindAttribLocation(program, kTexCoord, "texCoord");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    requireBuilt(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram);
    return program;
}

}  // namespace

PictureProgram::PictureProgram()
    : program(linkedProgram()),
      eyeFromModel(glGetUniformLocation(program, "eyeFromModel")),
      clipFromEye(glGetUniformLocation(program, "clipFromEye")),
      eyeNormalFromModel(glGetUniformLocation(program, "eyeNormalFromModel")),
      baseColour(glGetUniformLocation(program, "baseColour")),
      mode(glGetUniformLocation(program, "mode")),
      textured(glGetUniformLocation(program, "textured")) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glUseProgram(0);
}

void PictureProgram::use() const {
    glUseProgram(program);
}

void PictureProgram::setMode(Mode drawn) const {
    glUniform1i(mode, drawn);
}

void PictureProgram::setColour(const RenderColour& colour) const {
    glUniform3f(baseColour, colour.red, colour.green, colour.blue);
}

void PictureProgram::setTextured(bool on) const {
    glUniform1i(textured, on ? 1 : 0);
}

void PictureProgram::setEyeFromModel(const Transform& eye) const {
    float matrix[16];
    toMatrix4(eye, matrix);
    glUniformMatrix4fv(eyeFromModel, 1, GL_FALSE, matrix);
    // OpenGL has copied the sixteen floats by now, so the first nine can be reused for the
    // normals.
    toMatrix3(eye.normals(), matrix);
    glUniformMatrix3fv(eyeNormalFromModel, 1, GL_FALSE, matrix);
}

void PictureProgram::setClipFromEye(const float matrix[16]) const {
    glUniformMatrix4fv(clipFromEye, 1, GL_FALSE, matrix);
}
