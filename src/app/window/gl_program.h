// A linked OpenGL shader program and the few GL helpers the window's drawing shares.
#pragma once

#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace app {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links GLSL 330 core sources; false with the driver's message in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    void Set(const char* name, const glm::mat4& value) const;
    void Set(const char* name, glm::vec4 value) const;
    void Set(const char* name, glm::vec3 value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;
    // A uniform array of `count` vec4s.
    void Set(const char* name, const glm::vec4* values, int count) const;

private:
    GLuint id_ = 0;
};

// A vertex array with its buffers, freed with it.
struct GlBuffers {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint instances = 0;

    GlBuffers();
    ~GlBuffers();
    GlBuffers(const GlBuffers&) = delete;
    GlBuffers& operator=(const GlBuffers&) = delete;
};

// Declares a float attribute of `components` at `offset` within records of `stride` bytes of the bound
// array buffer; `perInstance` advances it once per instance.
void FloatAttribute(GLuint location, int components, size_t stride, size_t offset, bool perInstance = false);
// A mat4 attribute takes four consecutive locations, one column each.
void MatrixAttribute(GLuint firstLocation, size_t stride, size_t offset);

}  // namespace app
