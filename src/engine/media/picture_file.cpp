/*
 * Reads a picture's bytes and takes its dimensions from the header alone, so an oversized picture
 * is turned away before any pixels are decoded. PictureBudget then adds a limit across pictures,
 * by keeping a running total.
 */
#include "engine/media/picture_file.h"

#include <stb_image.h>

#include "engine/file_guard.h"

namespace engine {

Status ReadPictureFile(const std::filesystem::path& file, EncodedPicture& out) {
    EncodedPicture read;
    if (Status status = ReadDataFile(file, read.bytes); !status.ok()) {
        return status;
    }
    int channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                               static_cast<int>(read.bytes.size()), &read.size.x, &read.size.y, &channels)) {
        return Status::Fail(file.string() + ": not a picture (" + stbi_failure_reason() + ")");
    }
    if (read.size.x > kMaxPictureSide || read.size.y > kMaxPictureSide) {
        return Status::Fail(file.string() + ": " + std::to_string(read.size.x) + " x " +
                            std::to_string(read.size.y) + " pixels, more than " +
                            std::to_string(kMaxPictureSide) + " on a side");
    }
    // Written only once both checks have passed, so a failure leaves the caller's picture as it
    // was.
    out = std::move(read);
    return Status::Ok();
}

Status PictureBudget::Take(const std::filesystem::path& file, glm::ivec2 size) {
    const std::int64_t pixels = std::int64_t{size.x} * size.y;
    // Reaching the budget exactly is allowed: one 8192 x 8192 picture is 67,108,864 pixels, which
    // fills it and leaves no room for another.
    if (used_ + pixels > kPicturePixelBudget) {
        return Status::Fail(file.string() + ": its " + std::to_string(pixels) +
                            " pixels would take the pictures past the " +
                            std::to_string(kPicturePixelBudget) + " they may hold together");
    }
    used_ += pixels;
    return Status::Ok();
}

}  // namespace engine
