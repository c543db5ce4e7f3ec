/*
 * Uploads a model's meshes and textures to OpenGL on first request and returns the stored objects
 * afterwards. Primitive leaves a vertex array whose per-instance attributes are enabled but point
 * nowhere yet, so SetInstances has to run before a draw, with that array and the instance buffer
 * bound. Both caches go by address, so a later change to a source's contents is not noticed.
 * Uploads and the destructor alike need the GL context current.
 */
#include "app/window/gpu_models.h"

#include <functional>
#include <ostream>

#include "app/window/draw_list.h"
#include "app/window/gl_program.h"

namespace app {

GpuModels::~GpuModels() {
    for (const auto& [source, primitive] : primitives_) {
        const GLuint buffers[] = {primitive.vertices, primitive.indices};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &primitive.vertexArray);
    }
    // An image that failed to decode is stored as 0, a name glDeleteTextures ignores.
    for (const auto& [key, texture] : textures_) {
        glDeleteTextures(1, &texture);
    }
}

// The returned reference survives later uploads: an unordered_map may rehash, but its elements
// stay where they are.
const GpuPrimitive& GpuModels::Primitive(const engine::ModelPrimitive& source) {
    if (const auto found = primitives_.find(&source); found != primitives_.end()) {
        return found->second;
    }
    GpuPrimitive gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    // Bound before the rest because the vertex array records the attribute pointers and the index
    // buffer set while it is bound.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(source.vertices.size() * sizeof(engine::ModelVertex)),
                 source.vertices.data(), GL_STATIC_DRAW);
    using engine::ModelVertex;
    FloatAttribute(kPosition, 3, sizeof(ModelVertex), offsetof(ModelVertex, position));
    FloatAttribute(kNormal, 3, sizeof(ModelVertex), offsetof(ModelVertex, normal));
    FloatAttribute(kTangent, 4, sizeof(ModelVertex), offsetof(ModelVertex, tangent));
    FloatAttribute(kUv, 2, sizeof(ModelVertex), offsetof(ModelVertex, uv));
    // Joint numbers stay integers in the shader; FloatAttribute would declare them as floats.
    glEnableVertexAttribArray(kJoints);
    glVertexAttribIPointer(kJoints, 4, GL_UNSIGNED_SHORT, sizeof(ModelVertex),
                           reinterpret_cast<const void*>(offsetof(ModelVertex, joints)));
    FloatAttribute(kWeights, 4, sizeof(ModelVertex), offsetof(ModelVertex, weights));
    // A matrix takes four locations, one per column. Divisor 1 advances them per instance instead
    // of per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceModel + column);
        glVertexAttribDivisor(kInstanceModel + column, 1);
    }
    for (const GLuint location : {kInstanceTint, kInstanceLights}) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.indices.size() * sizeof(uint32_t)),
                 source.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(source.indices.size());
    // Unbound so that a later index buffer binding cannot replace the one this array recorded.
    glBindVertexArray(0);
    return primitives_.emplace(&source, gpu).first->second;
}

// The encoding is part of the key, so one image asked for in two encodings becomes two textures.
// `texture` must be a valid index into the model's textures.
GLuint GpuModels::Texture(const engine::Model& model, int texture, TextureEncoding encoding) {
    const TextureKey key{&model, texture, encoding};
    if (const auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    const engine::ModelTexture& source = model.textures[static_cast<size_t>(texture)];
    engine::DecodedImage image;
    GLuint id = 0;
    if (const engine::Status decoded =
            engine::DecodeImage(model.images[static_cast<size_t>(source.image)], image);
        decoded.ok()) {
        id = UploadTexture(image.rgba.data(), image.width, image.height, encoding,
                           {static_cast<GLint>(source.magFilter), static_cast<GLint>(source.minFilter),
                            static_cast<GLint>(source.wrapS), static_cast<GLint>(source.wrapT)});
    } else {
        errors_ << "hideout: " << model.name << ": " << decoded.message() << "; drawn without it\n";
    }
    // A failure is stored too, which keeps later frames from decoding the image and printing the
    // error again.
    textures_.emplace(key, id);
    return id;
}

// The shift keeps the index clear of the lowest bit: texture 3 contributes 6. Colliding keys are
// still told apart by operator==.
size_t GpuModels::TextureKeyHash::operator()(const TextureKey& key) const {
    return std::hash<const void*>()(key.model) ^ (static_cast<size_t>(key.texture) << 1) ^
           static_cast<size_t>(key.encoding);
}

// The offset is built into each pointer: with `first` at 10, the shader's instance 0 reads record
// 10, and matrix column 2 starts 32 bytes into that record's model.
void SetInstances(size_t first) {
    const size_t base = first * sizeof(DrawInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
            reinterpret_cast<const void*>(base + offsetof(DrawInstance, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kInstanceTint, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<const void*>(base + offsetof(DrawInstance, tint)));
    glVertexAttribPointer(kInstanceLights, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<const void*>(base + offsetof(DrawInstance, lights)));
}

}  // namespace app
