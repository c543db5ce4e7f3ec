/*
 * Turns sound files into clips and hands out their samples. LoadFile picks a path by content: Ogg
 * Vorbis bytes are checked and kept encoded, while a WAV goes through DecodeWav, which finds the
 * chunks, checks the format and converts the samples to floats. Load puts a cache keyed by path in
 * front of it, and the scene-file codec loads through that. GetData copies from the decoded
 * samples or, for a streamed clip, pulls from a decoder whose position is kept between calls.
 */
#include "engine/media/audio_clip.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "engine/file_guard.h"
#include "engine/registration.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// ReadFormat replaces this code with the sub-format's when the chunk is long enough to hold one;
// otherwise it stays and CheckFormat refuses it.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from the highest byte down, so the bytes 34 12 (hex) give 0x1234. The caller
// makes sure that `at + size` lies inside `bytes` and that `size` is at most 4.
uint32_t ReadLE(std::string_view bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

struct WavFormat {
    uint16_t code = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

// `data` is a view into the file's bytes, so those must outlive it. When a chunk id occurs twice,
// the later one replaces the earlier.
struct WavChunks {
    std::optional<WavFormat> format;
    std::optional<std::string_view> data;
};

// One sample of `bits` bits at `at`, scaled to -1..1.
float DecodeSample(std::string_view bytes, size_t at, const WavFormat& format) {
    // Float samples are taken as stored, with no scaling or clamping.
    if (format.code == kFormatFloat) {
        return std::bit_cast<float>(ReadLE(bytes, at, 4));
    }
    switch (format.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
            // becomes 127/128.
            return (static_cast<int>(static_cast<uint8_t>(bytes[at])) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(ReadLE(bytes, at, 2)) / 32768.0f;
        case 24: {
            // Shifting the 24 bits to the top of a 32-bit word keeps the sign.
            const int32_t value = static_cast<int32_t>(ReadLE(bytes, at, 3) << 8);
            return static_cast<float>(value) / 2147483648.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(ReadLE(bytes, at, 4))) / 2147483648.0f;
    }
}

// Reads up to byte 16 without checking, so the chunk must be at least that long; ReadChunks
// refuses shorter ones first.
WavFormat ReadFormat(std::string_view chunk) {
    WavFormat format;
    format.code = static_cast<uint16_t>(ReadLE(chunk, 0, 2));
    format.channels = static_cast<int>(ReadLE(chunk, 2, 2));
    format.frequency = static_cast<int>(ReadLE(chunk, 4, 4));
    format.blockAlign = static_cast<int>(ReadLE(chunk, 12, 2));
    format.bits = static_cast<int>(ReadLE(chunk, 14, 2));
    if (format.code == kFormatExtensible && chunk.size() >= 26) {
        format.code = static_cast<uint16_t>(ReadLE(chunk, 24, 2));  // the sub-format's first two bytes
    }
    return format;
}

// Walks the chunks after the RIFF/WAVE header; an empty string when they are whole, else the fault.
std::string ReadChunks(std::string_view bytes, WavChunks& chunks) {
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const size_t size = ReadLE(bytes, at + 4, 4);
        // The loop condition guarantees eight bytes from `at`, so this subtraction cannot wrap.
        // Comparing this way also avoids adding an untrusted size to an offset.
        if (size > bytes.size() - at - 8) {
            return "truncated: the \"" + std::string(id) + "\" chunk runs past the end of the file";
        }
        const std::string_view body = bytes.substr(at + 8, size);
        if (id == "fmt ") {
            if (size < 16) {
                return "the format chunk is too short";
            }
            chunks.format = ReadFormat(body);
        } else if (id == "data") {
            chunks.data = body;
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14. Ids other than the two above are stepped over
        // the same way, and fewer than 8 bytes left at the end are ignored.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    return {};
}

// The order matters: with the channels and bits known to be nonzero, the block size check leaves a
// nonzero divisor for the remainder below.
std::string CheckFormat(const WavFormat& format, size_t dataSize) {
    if (format.channels == 0) {
        return "it has no channels";
    }
    if (format.channels > 2) {
        return "it has " + std::to_string(format.channels) + " channels; only mono and stereo are supported";
    }
    if (format.frequency == 0) {
        return "its sample rate is 0";
    }
    const bool pcm = format.code == kFormatPcm &&
                     (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floats = format.code == kFormatFloat && format.bits == 32;
    if (!pcm && !floats) {
        return "unsupported sample format (format code " + std::to_string(format.code) + ", " +
               std::to_string(format.bits) +
               " bits); supported are 8, 16, 24 and 32-bit PCM and 32-bit float";
    }
    // Stereo 16-bit needs 2 * 16 / 8 = 4 bytes per frame. DecodeWav steps through the samples
    // tightly packed, so padded frames would be read at the wrong places.
    if (format.blockAlign != format.channels * format.bits / 8) {
        return "the block size does not match the channels and bits per sample";
    }
    if (dataSize % format.blockAlign != 0) {
        return "truncated: the sample data ends inside a sample frame";
    }
    return {};
}

// Reads the whole file; an empty string when it could, else the fault.
std::string DecodeWav(std::string_view bytes, WavFormat& format, std::vector<float>& data) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return "not a WAV file (no RIFF/WAVE header)";
    }
    WavChunks chunks;
    if (std::string fault = ReadChunks(bytes, chunks); !fault.empty()) {
        return fault;
    }
    if (!chunks.format) {
        return "no format chunk";
    }
    if (!chunks.data) {
        return "no data chunk";
    }
    format = *chunks.format;
    if (std::string fault = CheckFormat(format, chunks.data->size()); !fault.empty()) {
        return fault;
    }
    const size_t bytesPerSample = static_cast<size_t>(format.bits / 8);
    // Counts single values, not frames: 400 bytes of 16-bit stereo give 200 floats, which make 100
    // sample frames.
    data.resize(chunks.data->size() / bytesPerSample);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = DecodeSample(*chunks.data, i * bytesPerSample, format);
    }
    return {};
}

// Holds a shared reference to each clip loaded through Load, so a clip lives until ClearCache runs
// and its last user lets go.
std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> cache;
    return cache;
}

}  // namespace

// `samples_` is computed from `data` before `data_` moves it away. This relies on the members
// being declared in that order, since initialisation follows the declarations.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      samples_(channels > 0 ? static_cast<int>(data.size()) / channels : 0),
      data_(std::move(data)) {}

// Opens a temporary decoder only to learn the channels, frequency and length; GetData later opens
// its own. The result of Open is not looked at, which is why the bytes must have passed the check
// beforehand.
AudioClip::AudioClip(std::string name, std::string vorbis)
    : name_(std::move(name)), vorbis_(std::move(vorbis)) {
    VorbisDecoder decoder;
    decoder.Open(vorbis_);
    channels_ = decoder.channels();
    frequency_ = decoder.frequency();
    samples_ = decoder.samples();
}

Status AudioClip::LoadFile(const std::filesystem::path& file, AudioClipPtr& out) {
    std::string bytes;
    if (Status read = ReadDataFile(file, bytes); !read.ok()) {
        return read;
    }
    const bool vorbis = bytes.starts_with("OggS") || file.extension() == ".ogg";
    if (vorbis) {
        if (std::string fault = VorbisDecoder::Check(bytes); !fault.empty()) {
            return Status::Fail(file.string() + ": " + fault);
        }
        out = std::make_shared<const AudioClip>(file.stem().string(), std::move(bytes));
        return Status::Ok();
    }
    WavFormat format;
    std::vector<float> data;
    if (std::string fault = DecodeWav(bytes, format, data); !fault.empty()) {
        return Status::Fail(file.string() + ": " + fault);
    }
    out = std::make_shared<const AudioClip>(file.stem().string(), format.channels, format.frequency,
                                            std::move(data));
    return Status::Ok();
}

Status AudioClip::Load(const std::filesystem::path& file, AudioClipPtr& out) {
    // Normalising the text of the path lets "sfx/./hit.wav" and "sfx/hit.wav" share one entry. The
    // file system is not consulted, so links to the same file stay separate.
    const std::string key = file.lexically_normal().string();
    if (auto found = Cache().find(key); found != Cache().end()) {
        out = found->second;
        return Status::Ok();
    }
    Status status = LoadFile(file, out);
    // A failure is not remembered, so the next load of that path reads the file again.
    if (status.ok()) {
        Cache().emplace(key, out);
    }
    return status;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

bool AudioClip::GetData(float* out, size_t count, int offsetSamples) const {
    if (offsetSamples < 0 || channels_ <= 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const size_t total = static_cast<size_t>(samples_) * static_cast<size_t>(channels_);
    const size_t first = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Testing `first` before subtracting keeps the unsigned difference from wrapping. With 100
    // stereo frames, total is 200; from frame 90, first is 180 and at most 20 values fit.
    if (first > total || count > total - first) {
        return false;
    }
    if (!streamed()) {
        std::memcpy(out, data_.data() + first, count * sizeof(float));
        return true;
    }
    if (count % static_cast<size_t>(channels_) != 0) {
        return false;  // the decoder gives whole sample frames
    }
    if (readerAt_ < 0 && reader_.Open(vorbis_)) {
        readerAt_ = 0;
    }
    // Reading on from where the last call ended needs no seek; any other offset does.
    if (readerAt_ != offsetSamples && !reader_.Seek(offsetSamples)) {
        return false;
    }
    const int frames = static_cast<int>(count / static_cast<size_t>(channels_));
    const int read = reader_.Read(out, frames);
    readerAt_ = offsetSamples + read;
    return read == frames;
}

void FieldCodec<AudioClipPtr, void>::Read(const FieldReader& r, AudioClipPtr& out) {
    // LoadFile leaves `out` alone on failure, so clearing it first makes a failed load end as null
    // rather than as the previous clip.
    out = nullptr;
    ReadAssetField(r, "the name of a WAV or Ogg Vorbis file",
                   [&out](const std::filesystem::path& file) { return AudioClip::Load(file, out); });
}

}  // namespace engine
