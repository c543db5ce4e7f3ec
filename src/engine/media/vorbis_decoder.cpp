/*
 * Checks an Ogg file page by page and decodes its Vorbis sound in pieces through one stb_vorbis
 * handle. Check walks the raw pages first, then opens the same bytes in a temporary decoder to
 * learn the channels and length. Playback goes through Open, then Seek and Read on the open
 * handle. Open does not repeat the page walk, so damage between the headers and the end is found
 * by Check and not by Open. A handle belongs to one decoder at a time: moving hands it over and
 * Close releases it.
 */
#include "engine/media/vorbis_decoder.h"

#include <array>
#include <cstdint>
#include <utility>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

constexpr size_t kPageHeader = 27;  // up to the segment table
constexpr uint8_t kLastPage = 0x04;

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first, no reflection.
const std::array<uint32_t, 256>& CrcTable() {
    // Built once, on first use. Entry i is what byte i leaves after eight shifts through the
    // polynomial: for 1 the bit reaches the top after seven shifts and the eighth gives
    // 0x04C11DB7.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// Starts at 0 and does not invert the result, unlike the CRC-32 of zlib, so a stock routine would
// give other values.
uint32_t PageCrc(std::string_view page) {
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : static_cast<uint8_t>(page[i]);  // its own field as 0
        crc = (crc << 8) ^ CrcTable()[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Least significant byte first: 01 02 00 00 reads as 513. The caller must know that four bytes are
// there.
uint32_t Read32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// The length of the page at `at`, or 0 with `fault` set.
size_t PageLength(std::string_view bytes, size_t at, std::string& fault) {
    const std::string where = " at byte " + std::to_string(at);
    if (bytes.size() - at < 4 || bytes.substr(at, 4) != "OggS") {
        fault = "damaged: no Ogg page" + where;
        return 0;
    }
    // The fixed header has to be present before byte 26, the segment count, may be read; the order
    // of the two tests ensures it.
    if (bytes.size() - at < kPageHeader ||
        bytes.size() - at < kPageHeader + static_cast<uint8_t>(bytes[at + 26])) {
        fault = "truncated: the page" + where + " runs past the end of the file";
        return 0;
    }
    const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
    size_t length = kPageHeader + segments;
    for (size_t i = 0; i < segments; ++i) {
        // The body is as long as its segment sizes together: two segments of 255 and 10 make a
        // page of 27 + 2 + 265 = 294 bytes.
        length += static_cast<uint8_t>(bytes[at + kPageHeader + i]);
    }
    if (bytes.size() - at < length) {
        fault = "truncated: the page" + where + " runs past the end of the file";
        return 0;
    }
    // Comes last because the checksum runs over the whole page, which must lie inside the bytes.
    if (PageCrc(bytes.substr(at, length)) != Read32(bytes, at + 22)) {
        fault = "damaged: the page" + where + " fails its checksum";
        return 0;
    }
    return length;
}

std::string CheckPages(std::string_view bytes) {
    if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") {
        return "not an Ogg file (no Ogg page at its start)";
    }
    bool ended = false;
    for (size_t at = 0; at < bytes.size();) {
        // Tested before the next page is read, so anything after the closing page is refused, even
        // another well-formed stream.
        if (ended) {
            return "data after the end of the stream at byte " + std::to_string(at);
        }
        std::string fault;
        const size_t length = PageLength(bytes, at, fault);
        if (length == 0) {
            return fault;
        }
        ended = (static_cast<uint8_t>(bytes[at + 5]) & kLastPage) != 0;
        // A length that passed is at least 27, so the walk moves on and comes to an end.
        at += length;
    }
    return ended ? std::string() : "truncated: the stream ends without its last page";
}

}  // namespace

VorbisDecoder::~VorbisDecoder() {
    Close();
}

// The member initialisers have already made the handle null, so the Close inside the assignment
// finds nothing to release.
VorbisDecoder::VorbisDecoder(VorbisDecoder&& other) noexcept {
    *this = std::move(other);
}

VorbisDecoder& VorbisDecoder::operator=(VorbisDecoder&& other) noexcept {
    if (this != &other) {
        Close();
        // Nulling the other's handle keeps its destructor from closing what this decoder now owns.
        vorbis_ = std::exchange(other.vorbis_, nullptr);
        channels_ = other.channels_;
        frequency_ = other.frequency_;
        samples_ = other.samples_;
    }
    return *this;
}

std::string VorbisDecoder::Check(std::string_view bytes) {
    if (std::string fault = CheckPages(bytes); !fault.empty()) {
        return fault;
    }
    VorbisDecoder decoder;
    if (!decoder.Open(bytes)) {
        return "not an Ogg Vorbis stream (its Vorbis headers do not decode)";
    }
    if (decoder.channels() > 2) {
        return "it has " + std::to_string(decoder.channels()) +
               " channels; only mono and stereo are supported";
    }
    if (decoder.samples() == 0) {
        return "it holds no sound";
    }
    return {};
}

bool VorbisDecoder::Open(std::string_view bytes) {
    // Releases an earlier stream, so one decoder can be opened again on other bytes.
    Close();
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis_) {
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    channels_ = info.channels;
    frequency_ = static_cast<int>(info.sample_rate);
    samples_ = static_cast<int>(stb_vorbis_stream_length_in_samples(vorbis_));
    return true;
}

bool VorbisDecoder::Seek(int frame) {
    if (!vorbis_ || frame < 0 || frame >= samples_) {
        return false;
    }
    return stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame)) != 0;
}

int VorbisDecoder::Read(float* out, int frames) {
    if (!vorbis_ || frames <= 0) {
        return 0;
    }
    // The last argument counts floats, while the result counts frames: 512 stereo frames need room
    // for 1024 floats in `out`.
    return stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, out, frames * channels_);
}

void VorbisDecoder::Close() {
    if (vorbis_) {
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
    }
}

}  // namespace engine
