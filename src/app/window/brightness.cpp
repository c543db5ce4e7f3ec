/*
 * Redraws the finished frame through a gamma curve. Init builds the shader and the GL names and
 * must succeed before Apply is used. Apply copies the framebuffer into a texture and draws that
 * texture back over the screen, with SavedState recording state before the pass and restoring it
 * when the function ends. The texture's storage is kept between frames and made anew only when the
 * size changes.
 */
#include "app/window/brightness.h"

#include <cmath>
#include <iterator>

namespace app {

namespace {

// One triangle over the whole screen.
constexpr const char* kVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

// With a gamma of 2 the exponent is 0.5, so a channel of 0.25 becomes 0.5.
constexpr const char* kFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D frame;
uniform float inverseGamma;
out vec4 colour;
void main() {
    colour = vec4(pow(texture(frame, uv).rgb, vec3(inverseGamma)), 1.0);
})";

// The state the pass changes, put back after it so that the next frame's drawing finds what it left.
struct SavedState {
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        for (size_t i = 0; i < std::size(kCapabilities); ++i) {
            enabled[i] = glIsEnabled(kCapabilities[i]);
        }
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        for (size_t i = 0; i < std::size(kCapabilities); ++i) {
            (enabled[i] ? glEnable : glDisable)(kCapabilities[i]);
        }
    }
    // Saving, restoring and the switching off in Apply all walk this list, so a capability added
    // here is covered by all three. Left on, these tests could clip, cull or blend the triangle.
    static constexpr GLenum kCapabilities[] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST};
    GLint program = 0, vertexArray = 0, texture = 0, activeTexture = 0;
    GLboolean enabled[std::size(kCapabilities)] = {};
};

}  // namespace

// GL ignores the name 0, so this also holds when Init failed or never ran.
Brightness::~Brightness() {
    glDeleteTextures(1, &frame_);
    glDeleteVertexArrays(1, &vertexArray_);
}

bool Brightness::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) {
        return false;
    }
    glGenTextures(1, &frame_);
    glGenVertexArrays(1, &vertexArray_);
    return true;
}

void Brightness::Apply(float gamma, int width, int height) {
    // Written as !(gamma > 0) so that NaN is turned away along with zero and negative values.
    if (gamma == 1 || !(gamma > 0) || width <= 0 || height <= 0) {
        return;
    }
    // Has to stand before the first GL change, since it records the state as it finds it.
    const SavedState saved;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_);
    if (width != width_ || height != height_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete. Nearest is exact here, with one texel for each pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        width_ = width;
        height_ = height;
    }
    // The shader reads this copy because a pass cannot reliably sample the framebuffer it is
    // drawing into.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    for (const GLenum capability : SavedState::kCapabilities) {
        glDisable(capability);
    }
    glViewport(0, 0, width, height);
    program_.Use();
    program_.Set("frame", 0);
    program_.Set("inverseGamma", 1.0f / gamma);
    // The core profile draws nothing without a bound vertex array, even an empty one.
    glBindVertexArray(vertexArray_);
    // Vertex numbers 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), a triangle that covers the
    // whole screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace app
