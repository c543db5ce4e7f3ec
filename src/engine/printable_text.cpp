/*
 * Scans for control bytes first, so text without them is copied whole and only other text is
 * rebuilt byte by byte.
 */
#include "engine/printable_text.h"

#include <algorithm>

namespace engine {

namespace {

bool IsControl(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    if (std::none_of(text.begin(), text.end(), IsControl)) {
        return std::string(text);
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size() + 8);
    for (const char c : text) {
        if (!IsControl(c)) {
            shown += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        shown += "\\x";
        // High half first: byte 0x1b gives 1, then b.
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xf];
    }
    return shown;
}

}  // namespace engine
