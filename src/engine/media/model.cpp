/*
 * Loads models through a cache shared by the whole process, finds their nodes and clips by name,
 * and decodes their images on request. A scene field goes through Load, which answers from the
 * cache or reads the file's bytes and hands them to Read.
 */
#include "engine/media/model.h"

#include <map>

#include <stb_image.h>

#include "engine/file_guard.h"

namespace engine {

namespace {

std::map<std::string, ModelPtr, std::less<>>& Cache() {
    static std::map<std::string, ModelPtr, std::less<>> cache;
    return cache;
}

template <class T>
int IndexOf(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

Status Model::Load(const std::filesystem::path& file, ModelPtr& out) {
    // Normalising lets "a/../b.glb" and "b.glb" share one entry; it works on the text alone,
    // without looking at the disk.
    const std::string key = file.lexically_normal().string();
    if (auto found = Cache().find(key); found != Cache().end()) {
        out = found->second;
        return Status::Ok();
    }
    std::string bytes;
    if (Status read = ReadDataFile(file, bytes); !read.ok()) {
        return read;
    }
    Status status = Read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, file.string(), out);
    // Only a successful read is kept, so a failed path is tried afresh next time.
    if (status.ok()) {
        Cache().emplace(key, out);
    }
    return status;
}

void Model::ClearCache() {
    // Models still held through a ModelPtr live on; the next Load of their path makes a separate
    // copy.
    Cache().clear();
}

int Model::FindNode(std::string_view nodeName) const {
    return IndexOf(nodes, nodeName);
}

int Model::FindClip(std::string_view clipName) const {
    return IndexOf(clips, clipName);
}

Status DecodeImage(const ModelImage& image, DecodedImage& out) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four bytes a pixel whatever the file holds; channels receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(image.encoded.data(), static_cast<int>(image.encoded.size()),
                                            &width, &height, &channels, 4);
    if (!pixels) {
        return Status::Fail("image \"" + image.name + "\" does not decode (" + stbi_failure_reason() + ")");
    }
    out.width = width;
    out.height = height;
    // The pixels are copied because stb_image owns its buffer, which must go back through
    // stbi_image_free.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return Status::Ok();
}

void FieldCodec<ModelPtr, void>::Read(const FieldReader& r, ModelPtr& out) {
    // Cleared first, so a field that leads to no load leaves null and not the earlier model.
    out = nullptr;
    ReadAssetField(r, "the name of a .glb file",
                   [&out](const std::filesystem::path& file) { return Model::Load(file, out); });
}

}  // namespace engine
