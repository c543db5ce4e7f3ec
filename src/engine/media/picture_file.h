// Pictures from the data folder, checked before they are decoded: the file is read through the engine's
// guard, and its header must promise a size a player's machine can hold, alone and with the others.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/status.h"

namespace engine {

// The most pixels on a side: as large as graphics cards' textures commonly go.
inline constexpr int kMaxPictureSide = 8192;
// The most pixels the pictures of one run may hold together: 256 MB decoded as 8-bit RGBA.
inline constexpr std::int64_t kPicturePixelBudget = std::int64_t{64} << 20;

struct EncodedPicture {
    std::string bytes;  // as stored, still encoded
    glm::ivec2 size{0};
};

// Reads `file` and the size its header gives; a failure names the file and says what is wrong.
Status ReadPictureFile(const std::filesystem::path& file, EncodedPicture& out);

// The pixels of the pictures taken so far, held against the budget.
class PictureBudget {
public:
    // Takes the picture's pixels, or refuses it (taking nothing) when they would pass the budget.
    Status Take(const std::filesystem::path& file, glm::ivec2 size);

private:
    std::int64_t used_ = 0;
};

}  // namespace engine
