#include "engine/media/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/file_guard.h"
#include "engine/registration.h"

namespace engine {

std::filesystem::path PictureFile(std::string_view name) {
    const std::filesystem::path named(name);
    return named.has_extension() ? named : std::filesystem::path("sprites") / (std::string(name) + ".png");
}

// A picture is a file under the data folder, so its name may not leave the folder either.
void FieldCodec<Sprite, void>::Read(const FieldReader& r, Sprite& out) {
    out = {};
    if (r.value().is_null()) {
        return;
    }
    FieldCodec<std::string>::Read(r, out.name);
    if (out.name.empty()) {
        return;
    }
    if (std::string fault = DataPathFault(out.name); !fault.empty()) {
        r.Fail("\"" + out.name + "\" is " + fault);
    }
    r.context().NotePicture(out.name);
}

}  // namespace engine
