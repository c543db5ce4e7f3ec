// WAV file bytes built in memory, for tests that load sound files.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace wav_bytes {

inline constexpr uint16_t kPcm = 1;
inline constexpr uint16_t kFloat = 3;
inline constexpr uint16_t kExtensible = 0xFFFE;

// Appends the lowest bytes of the value, least significant first, as WAV files store numbers:
// 22050 is 0x5622, so two bytes give 0x22, then 0x56.
inline void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// The id must have at least four characters, as exactly four are copied.
inline std::string Chunk(const char* id, const std::string& body) {
    std::string chunk(id, 4);
    Put(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk += body;
    // Chunks start at even offsets, and the padding byte is not counted in the size: a body of 3
    // bytes stores 3 but takes 12 with its header.
    if (body.size() % 2) {
        chunk.push_back(0);
    }
    return chunk;
}

inline std::string Riff(const std::string& chunks) {
    std::string file = "RIFF";
    // The extra 4 counts the "WAVE" tag.
    Put(file, static_cast<uint32_t>(4 + chunks.size()), 4);
    return file + "WAVE" + chunks;
}

struct Format {
    uint16_t code;
    uint16_t channels;
    // Must be 32 for the codes other than kPcm, whose samples are written as 32-bit floats.
    uint16_t bits;
    uint32_t rate = 8000;
};

inline std::string FormatChunk(const Format& f) {
    const uint16_t wireCode = f.code == kExtensible ? kExtensible : f.code;
    std::string body;
    Put(body, wireCode, 2);
    Put(body, f.channels, 2);
    Put(body, f.rate, 4);
    Put(body, f.rate * f.channels * f.bits / 8, 4);
    Put(body, f.channels * f.bits / 8, 2);
    Put(body, f.bits, 2);
    if (f.code == kExtensible) {  // 32-bit float written the extensible way
        // Counts the bytes after it: 2 + 4 + 2 + 14.
        Put(body, 22, 2);
        Put(body, f.bits, 2);
        Put(body, 0, 4);
        Put(body, kFloat, 2);
        body += std::string(14, '\0');
    }
    return Chunk("fmt ", body);
}

inline std::string Encode(const Format& f, const std::vector<float>& samples) {
    std::string data;
    for (const float v : samples) {
        if (f.code != kPcm) {
            Put(data, std::bit_cast<uint32_t>(v), 4);
        } else if (f.bits == 8) {
            // 8-bit samples are unsigned around 128: 0.5 becomes 64 + 128 = 192.
            Put(data, static_cast<uint32_t>(std::lround(v * 127) + 128), 1);
        } else {
            // For 16 bits this is 32767, so 0.5 rounds to 16384.
            const double full = std::ldexp(1.0, f.bits - 1) - 1;
            Put(data, static_cast<uint32_t>(static_cast<int32_t>(std::llround(v * full))), f.bits / 8);
        }
    }
    return data;
}

inline std::string Wav(const Format& f, const std::vector<float>& samples) {
    return Riff(FormatChunk(f) + Chunk("data", Encode(f, samples)));
}

}  // namespace wav_bytes
