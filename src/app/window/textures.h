// Pictures from the data folder as OpenGL textures, each file read once; a file that is missing, not a
// picture or too large (alone or with the others: engine/media/picture_file.h) is reported once and drawn as
// nothing (the material's or widget's colour alone). A picture named without a file extension ("button") is
// the sprite data/sprites/button.png.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/media/picture_file.h"

namespace app {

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
    // an empty name or a bad file.
    const Texture& Get(const std::string& name);

private:
    Texture Load(const std::string& name);

    std::filesystem::path dataFolder_;
    engine::PictureBudget budget_;
    std::ostream& errors_;
    std::unordered_map<std::string, Texture> loaded_;
};

}  // namespace app
