#include "app/window/textures.h"

#include <memory>
#include <ostream>

#include <stb_image.h>

#include "engine/media/picture_file.h"
#include "engine/media/sprite.h"
#include "engine/printable_text.h"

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

namespace {

using Pixels = std::unique_ptr<stbi_uc, void (*)(void*)>;

// The picture as RGBA rows from the bottom up (GL's order). Read through the engine's guard, so a pipe or a
// device in place of a picture cannot block the window, and sized from its header first, so a huge one is
// refused before it takes the memory.
engine::Status Decode(const std::filesystem::path& file, engine::PictureBudget& budget, Pixels& out,
                      glm::ivec2& size) {
    engine::EncodedPicture picture;
    if (engine::Status read = engine::ReadPictureFile(file, picture); !read.ok()) {
        return read;
    }
    if (engine::Status taken = budget.Take(file, picture.size); !taken.ok()) {
        return taken;
    }
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    out.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(picture.bytes.data()),
                                    static_cast<int>(picture.bytes.size()), &size.x, &size.y, &channels, 4));
    return out ? engine::Status::Ok() : engine::Status::Fail(file.string() + ": " + stbi_failure_reason());
}

}  // namespace

Textures::Texture Textures::Load(const std::string& name) {
    const std::filesystem::path file = dataFolder_ / engine::PictureFile(name);
    Pixels pixels(nullptr, stbi_image_free);
    Texture texture;
    if (const engine::Status decoded = Decode(file, budget_, pixels, texture.size); !decoded.ok()) {
        errors_ << "hideout: picture not loaded (" << engine::PrintableText(decoded.message())
                << "); drawn without it\n";
        return {};
    }
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.size.x, texture.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.get());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

}  // namespace app
