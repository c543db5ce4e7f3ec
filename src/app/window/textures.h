// Pictures as OpenGL textures: those of the data folder, each file read once (a file that is missing, not a
// picture or too large, alone or with the others (engine/media/picture_file.h), is reported once and drawn as
// nothing: the material's or widget's colour alone; a picture named without a file extension, "button", is
// the sprite data/sprites/button.png), and the upload every texture shares: mip-mapped, anisotropically
// filtered where the driver offers it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/media/picture_file.h"

namespace app {

// How a texture's bytes are read: colours a surface shows are sRGB (the GPU turns them into linear light
// as it samples); the interface draws them as they are; the other maps of a material are linear values.
enum class TextureEncoding { Srgb, Linear };

// How a texture is sampled, in OpenGL's filter and wrap values; a filter of 0 is trilinear.
struct TextureSampling {
    GLint magFilter = 0;
    GLint minFilter = 0;
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
};

// Uploads four bytes a pixel, rows in the order given, with its mip-maps; returns the texture's name.
GLuint UploadTexture(const unsigned char* rgba, int width, int height, TextureEncoding encoding,
                     const TextureSampling& sampling = {});

class Textures {
public:
    Textures(std::filesystem::path dataFolder, std::ostream& errors);
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    struct Texture {
        GLuint id = 0;  // 0: none
        glm::ivec2 size{0};
    };
    // The texture of a picture named relative to the data folder, or of a sprite by its bare name; none for
    // an empty name or a bad file. Interface pictures are read as they are (Linear); a surface's as sRGB.
    const Texture& Get(const std::string& name, TextureEncoding encoding = TextureEncoding::Linear);

private:
    Texture Load(const std::string& name, TextureEncoding encoding);

    std::filesystem::path dataFolder_;
    engine::PictureBudget budget_;
    std::ostream& errors_;
    std::unordered_map<std::string, Texture> loaded_[2];  // by TextureEncoding
};

}  // namespace app
