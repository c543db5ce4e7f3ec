/*
 * Turns picture names into OpenGL textures and keeps them until the cache is destroyed. Get looks
 * a name up in the map for its encoding; on a miss Load decodes the file and hands the pixels to
 * UploadTexture. A failed load is stored too, as a texture with id 0, so it is neither read nor
 * reported again under that encoding. Uploads, the first anisotropy query and the destructor all
 * need the GL context to be current.
 */
#include "app/window/textures.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include <stb_image.h>

#include "engine/media/picture_file.h"
#include "engine/media/sprite.h"
#include "engine/printable_text.h"

namespace app {

namespace {

constexpr float kMaxAnisotropy = 8;

// Asked of the driver on the first upload and kept for the whole process; 0 means that neither
// extension is there. A driver that offers 16 gives 8, one that offers 4 gives 4.
float Anisotropy() {
    static const float anisotropy = [] {
        if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
            !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
            return 0.0f;
        }
        float most = 0;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        return std::min(most, kMaxAnisotropy);
    }();
    return anisotropy;
}

}  // namespace

// The caller owns the returned name and must delete it. The texture is left bound to GL_TEXTURE_2D
// on the active unit.
GLuint UploadTexture(const unsigned char* rgba, int width, int height, TextureEncoding encoding,
                     const TextureSampling& sampling) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without gaps. Under an alignment of 8, a row of 3 pixels (12 bytes) would be
    // read as 16 and the picture would shear. The setting belongs to the context and stays at 1
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, encoding == TextureEncoding::Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width,
                 height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Has to follow the upload of level 0, from which the smaller levels are made; the default
    // minifying filter reads them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    sampling.minFilter ? sampling.minFilter : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    sampling.magFilter ? sampling.magFilter : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, sampling.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, sampling.wrapT);
    // Without an extension the value is 0 and the parameter, which GL would not know, is never
    // set.
    if (const float anisotropy = Anisotropy(); anisotropy > 1) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    }
    return id;
}

Textures::Textures(std::filesystem::path dataFolder, std::ostream& errors)
    : dataFolder_(std::move(dataFolder)), errors_(errors) {}

Textures::~Textures() {
    for (const auto& loaded : loaded_) {
        for (const auto& [name, texture] : loaded) {
            // GL ignores the name 0, so the entries of failed loads need no check.
            glDeleteTextures(1, &texture.id);
        }
    }
}

// The reference stays good as the cache grows, because an unordered_map does not move its elements
// and nothing is erased before the destructor. A name asked for in both encodings is loaded and
// uploaded twice.
const Textures::Texture& Textures::Get(const std::string& name, TextureEncoding encoding) {
    static const Texture none;
    if (name.empty()) {
        return none;
    }
    auto& loaded = loaded_[static_cast<int>(encoding)];
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        found = loaded.emplace(name, Load(name, encoding)).first;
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
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom up
    // The final 4 makes the decoder give RGBA whatever the file holds, as UploadTexture expects;
    // the file's own channel count is not used.
    out.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(picture.bytes.data()),
                                    static_cast<int>(picture.bytes.size()), &size.x, &size.y, &channels, 4));
    stbi_set_flip_vertically_on_load(
        0);  // a setting of the whole process: the engine's decoder reads top down
    return out ? engine::Status::Ok() : engine::Status::Fail(file.string() + ": " + stbi_failure_reason());
}

}  // namespace

Textures::Texture Textures::Load(const std::string& name, TextureEncoding encoding) {
    const std::filesystem::path file = dataFolder_ / engine::PictureFile(name);
    Pixels pixels(nullptr, stbi_image_free);
    glm::ivec2 size{0};
    if (const engine::Status decoded = Decode(file, budget_, pixels, size); !decoded.ok()) {
        errors_ << "hideout: picture not loaded (" << engine::PrintableText(decoded.message())
                << "); drawn without it\n";
        return {};
    }
    // GL has copied the pixels by the time the upload returns, so they can be freed as this scope
    // ends.
    return {UploadTexture(pixels.get(), size.x, size.y, encoding), size};
}

}  // namespace app
