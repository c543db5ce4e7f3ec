/*
 * Turns GLSL source into a linked program, feeds its uniforms by name, and sets up the vertex
 * arrays that drawing reads from. Build runs Compile for both stages and then links; the Set
 * overloads write to whichever program is in use, so Use has to come first.
 */
#include "app/window/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

namespace app {

namespace {

// Returns 0 on failure, with the shader already deleted and the driver's log, cut to 1023
// characters, in `error`.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) {
        glDeleteProgram(id_);
    }
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // The fragment stage is tried only after the vertex stage compiled, so `error` keeps the first
    // message. In that case `vertex` is 0 below, which glDeleteShader ignores.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // The program keeps attached shaders alive; these calls only mark them to go when it does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    return true;
}

// A name the linked program does not have gives location -1, and GL ignores writes to it.
void GlProgram::Set(const char* name, const glm::mat4& value) const {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, glm::vec4 value) const {
    glUniform4fv(Uniform(name), 1, &value.x);
}
void GlProgram::Set(const char* name, glm::vec3 value) const {
    glUniform3fv(Uniform(name), 1, &value.x);
}
void GlProgram::Set(const char* name, float value) const {
    glUniform1f(Uniform(name), value);
}
void GlProgram::Set(const char* name, int value) const {
    glUniform1i(Uniform(name), value);
}
void GlProgram::Set(const char* name, const glm::vec4* values, int count) const {
    glUniform4fv(Uniform(name), count, glm::value_ptr(*values));
}

GlBuffers::GlBuffers() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    glGenBuffers(1, &instances);
}

GlBuffers::~GlBuffers() {
    const GLuint buffers[] = {vertices, indices, instances};
    glDeleteBuffers(3, buffers);
    glDeleteVertexArrays(1, &vertexArray);
}

// Records the array buffer bound at this moment into the bound vertex array, so both must be bound
// before the call.
void FloatAttribute(GLuint location, int components, size_t stride, size_t offset, bool perInstance) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

void MatrixAttribute(GLuint firstLocation, size_t stride, size_t offset) {
    // With firstLocation 3 and offset 0, the columns land on locations 3 to 6 at bytes 0, 16, 32
    // and 48.
    for (GLuint column = 0; column < 4; ++column) {
        FloatAttribute(firstLocation + column, 4, stride, offset + column * sizeof(glm::vec4), true);
    }
}

}  // namespace app
