// Picture files made in a test: a header that promises a size, and nothing more.
#pragma once

#include <cstdint>
#include <string>

namespace pictures_testing {

// A PNG signature and header chunk that promise a picture of `width` x `height`, and no pixels: the
// header is all a size check may read.
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    const auto big = [&bytes](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    };
    big(13);
    bytes += "IHDR";
    big(width);
    big(height);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    big(0);                                           // the checksum, which the header check does not read
    return bytes;
}

}  // namespace pictures_testing
