// Sound data: a clip's samples as floats in -1..1, interleaved by channel, with its frequency. Short effects
// come from WAV files (8, 16, 24 or 32-bit integer PCM, or 32-bit float) and are held decoded; music and
// long loops come from Ogg Vorbis files and stay encoded, decoded as they play. Mono or stereo.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/media/vorbis_decoder.h"
#include "engine/status.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // `data` holds `channels` values per sample frame: left, right, left, right, ...
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
    // A streamed clip of the Ogg Vorbis bytes `vorbis`, already checked (VorbisDecoder::Check).
    AudioClip(std::string name, std::string vorbis);

    // Reads a WAV or an Ogg Vorbis file (by its first bytes, or an .ogg name) into a new clip named after
    // the file; a file that does not decode is refused with a message naming the file and the fault.
    static Status LoadFile(const std::filesystem::path& file, AudioClipPtr& out);
    // As LoadFile, but each file is read once: later loads of the same path share the clip.
    static Status Load(const std::filesystem::path& file, AudioClipPtr& out);
    static void ClearCache();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames: samples per channel.
    int samples() const { return samples_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0; }
    // Whether the clip stays encoded (Ogg Vorbis): its samples are read through an AudioStream.
    bool streamed() const { return !vorbis_.empty(); }
    const std::string& vorbis() const { return vorbis_; }
    // The decoded samples; empty for a streamed clip.
    const std::vector<float>& data() const { return data_; }

    // Copies `count` interleaved values starting at sample frame `offsetSamples`. False, with nothing
    // copied, when that range is not all inside the clip.
    bool GetData(float* out, size_t count, int offsetSamples) const;

private:
    std::string name_;
    int channels_;
    int frequency_;
    int samples_;
    std::vector<float> data_;
    std::string vorbis_;
    // A streamed clip's reader for GetData, kept so that reads in order do not decode from the start again.
    mutable VorbisDecoder reader_;
    mutable int readerAt_ = -1;  // the frame the reader stands at; -1: not open
};

// In scene files an audio clip is the path of a WAV or Ogg Vorbis file under the data folder, or null.
template <>
struct FieldCodec<AudioClipPtr, void> {
    static void Read(const FieldReader& reader, AudioClipPtr& out);
    static FieldShape Shape() { return FieldShape::File("WAV or Ogg Vorbis sound"); }
};

}  // namespace engine
