// The GPU's copies of the models a frame draws: a vertex array per mesh primitive and a texture per texture
// of a model, each uploaded the first time it is drawn. Models live as long as the process's model cache
// (and the draw list's primitives), so a model's address names it for good.
#pragma once

#include <iosfwd>
#include <unordered_map>
#include <utility>

#include <epoxy/gl.h>

#include "app/window/textures.h"
#include "engine/media/model.h"

namespace app {

// Vertex attribute locations the lit and shadow shaders share.
enum VertexLocation : GLuint {
    kPosition = 0,
    kNormal = 1,
    kTangent = 2,
    kUv = 3,
    kJoints = 4,
    kWeights = 5,
    kInstanceModel = 6,  // four columns: 6 to 9
    kInstanceTint = 10,
    kInstanceLights = 11,
};

struct GpuPrimitive {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
};

class GpuModels {
public:
    explicit GpuModels(std::ostream& errors) : errors_(errors) {}
    ~GpuModels();
    GpuModels(const GpuModels&) = delete;
    GpuModels& operator=(const GpuModels&) = delete;

    // The primitive's vertex array; its per-instance attributes are set for each draw (SetInstances).
    const GpuPrimitive& Primitive(const engine::ModelPrimitive& primitive);
    // A texture of a model; 0 (after one error line) when its image does not decode.
    GLuint Texture(const engine::Model& model, int texture, TextureEncoding encoding);

private:
    struct TextureKey {
        const engine::Model* model;
        int texture;
        TextureEncoding encoding;
        bool operator==(const TextureKey&) const = default;
    };
    struct TextureKeyHash {
        size_t operator()(const TextureKey& key) const;
    };

    std::ostream& errors_;
    std::unordered_map<const engine::ModelPrimitive*, GpuPrimitive> primitives_;
    std::unordered_map<TextureKey, GLuint, TextureKeyHash> textures_;
};

// Points the bound vertex array's per-instance attributes at `first` instances into the bound array buffer
// of engine DrawInstance records (OpenGL 3.3 has no base instance).
void SetInstances(size_t first);

}  // namespace app
