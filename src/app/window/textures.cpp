/*
 * Loads pictures the first time they are asked for, uploads them as GL textures and keeps them by
 * name until destruction. A failed load is kept too, so it's reported once and not tried again on
 * later requests. Loading and destruction both call GL, so they need the context to be current.
 */
#include "app/window/textures.h"

#include <ostream>

#include <stb_image.h>

#include "engine/file_guard.h"

namespace app {

Textures::Textures(std::filesystem::path dataFolder, std::ostream& errors)
    : dataFolder_(std::move(dataFolder)), errors_(errors) {}

Textures::~Textures() {
    for (const auto& [name, texture] : loaded_) {
        glDeleteTextures(1, &texture.id);
    }
}

const Textures::Texture& Textures::Get(const std::string& name) {
    static const Texture none;
    if (name.empty()) {
        return none;
    }
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
        found = loaded_.emplace(name, Load(name)).first;
    }
    return found->second;
}

Textures::Texture Textures::Load(const std::string& name) const {
    const std::filesystem::path named(name);
    // A name with an extension is a path under the data folder; "crate" becomes sprites/crate.png.
    // Any dot counts, so "crate.v2" is used as it stands.
    const std::filesystem::path file =
        named.has_extension() ? dataFolder_ / named : dataFolder_ / "sprites" / (name + ".png");
    // Read through the engine's guard, so a pipe or a device in place of a picture cannot block the window.
    std::string bytes;
    if (const engine::Status read = engine::ReadDataFile(file, bytes); !read.ok()) {
        errors_ << "hideout: picture not loaded (" << read.message() << "); drawn without it\n";
        return {};
    }
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom up
    // Asking for 4 channels gives RGBA whatever the file holds, which matches the upload format
    // and GL's default row alignment of four bytes.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &width, &height, &channels, 4);
    if (!pixels) {
        errors_ << "hideout: picture \"" << file.string() << "\" not loaded (" << stbi_failure_reason()
                << "); drawn without it\n";
        return {};
    }
    Texture texture{0, {width, height}};
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The minifying filter below reads mipmaps; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL has taken its own copy by now, so the decoded pixels can go.
    stbi_image_free(pixels);
    return texture;
}

}  // namespace app
