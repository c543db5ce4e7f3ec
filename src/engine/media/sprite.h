// A named picture asset: what an image widget shows and what a material is textured with. The front end
// decodes and draws it; loading a scene only checks the name, and tells --check which files it names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"

namespace engine {

// A picture file named relative to the data folder, or a bare name without an extension for the sprite
// sprites/<name>.png; empty for none.
struct Sprite {
    std::string name;

    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

// The file a picture name stands for, relative to the data folder.
std::filesystem::path PictureFile(std::string_view name);

// In scene files a sprite is its name, or null.
template <>
struct FieldCodec<Sprite, void> {
    static void Read(const FieldReader& reader, Sprite& out);
    static FieldShape Shape() { return FieldShape::File("PNG picture"); }
};

}  // namespace engine
