// Sound data: a clip's samples as floats in -1..1, interleaved by channel, with its frequency; loaded from
// WAV files (8, 16, 24 or 32-bit integer PCM, or 32-bit float; mono or stereo).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/field_codec_fwd.h"
#include "engine/field_shape.h"
#include "engine/status.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // `data` holds `channels` values per sample frame: left, right, left, right, ...
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

    // Reads a WAV file into a new clip named after the file; a file that is not a WAV file we can read is
    // refused with a message naming the file and the fault.
    static Status LoadWav(const std::filesystem::path& file, AudioClipPtr& out);
    // As LoadWav, but each file is read once: later loads of the same path share the clip.
    static Status Load(const std::filesystem::path& file, AudioClipPtr& out);
    static void ClearCache();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames: samples per channel.
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0; }
    const std::vector<float>& data() const { return data_; }

    // Copies `count` interleaved values starting at sample frame `offsetSamples`. False, with nothing
    // copied, when that range is not all inside the clip.
    bool GetData(float* out, size_t count, int offsetSamples) const;

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

// In scene files an audio clip is the path of a WAV file under the data folder, or null.
template <>
struct FieldCodec<AudioClipPtr, void> {
    static void Read(const FieldReader& reader, AudioClipPtr& out);
    static FieldShape Shape() { return FieldShape::File("WAV sound"); }
};

}  // namespace engine
