/*
 * Reads a picture file's bytes and its size in pixels without decoding it, and keeps a running
 * total that limits how many pixels a group of pictures may hold together.
 */
#include "app/pictures.h"

#include <stb_image.h>

#include "engine/file_guard.h"

namespace app {

engine::Status ReadPictureFile(const std::filesystem::path& file, PictureFile& out) {
    PictureFile read;
    if (engine::Status status = engine::ReadDataFile(file, read.bytes); !status.ok()) {
        return status;
    }
    int channels = 0;
    // Looks at the picture's header alone, so one that is too large is refused before memory for
    // its pixels is needed.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                               static_cast<int>(read.bytes.size()), &read.size.x, &read.size.y, &channels)) {
        return engine::Status::Fail(file.string() + ": not a picture (" + stbi_failure_reason() + ")");
    }
    if (read.size.x > kMaxPictureSide || read.size.y > kMaxPictureSide) {
        return engine::Status::Fail(file.string() + ": " + std::to_string(read.size.x) + " x " +
                                    std::to_string(read.size.y) + " pixels, more than " +
                                    std::to_string(kMaxPictureSide) + " on a side");
    }
    // `out` is written after every check has passed, so on a failure the caller's picture stays as
    // it was.
    out = std::move(read);
    return engine::Status::Ok();
}

engine::Status PictureBudget::Take(const std::filesystem::path& file, glm::ivec2 size) {
    // Widened before multiplying: 65536 x 65536 would not fit in 32 bits.
    const std::int64_t pixels = std::int64_t{size.x} * size.y;
    if (used_ + pixels > kPicturePixelBudget) {
        return engine::Status::Fail(file.string() + ": its " + std::to_string(pixels) +
                                    " pixels would take the pictures past the " +
                                    std::to_string(kPicturePixelBudget) + " they may hold together");
    }
    // A refused picture never gets here and uses up nothing, so a smaller one may still fit after
    // it.
    used_ += pixels;
    return engine::Status::Ok();
}

}  // namespace app
