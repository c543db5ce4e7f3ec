/*
 * Copies a clip's sample frames out in order, from the decoder or from memory. Read repeats
 * ReadOnce until the request is filled, and ReadOnce moves position_ on by what it got. A position
 * equal to the clip's length means the end, where Read either stops or seeks back to 0.
 */
#include "engine/media/audio_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

AudioStream::AudioStream(AudioClipPtr clip) : clip_(std::move(clip)) {
    if (clip_ && clip_->streamed()) {
        decoder_.Open(clip_->vorbis());
    }
}

void AudioStream::Seek(int frame) {
    if (!clip_) {
        return;
    }
    position_ = std::clamp(frame, 0, clip_->samples());
    // The end position is not passed to the decoder; a looping Read seeks to 0 before it decodes
    // again.
    if (decoder_.isOpen() && position_ < clip_->samples()) {
        decoder_.Seek(position_);
    }
}

int AudioStream::Read(float* out, int frames, bool loop) {
    if (!clip_ || clip_->samples() == 0) {
        return 0;
    }
    const int channels = clip_->channels();
    int written = 0;
    while (written < frames) {
        if (position_ >= clip_->samples()) {
            if (!loop) {
                break;
            }
            Seek(0);
        }
        const int read = ReadOnce(out + static_cast<size_t>(written) * channels, frames - written);
        if (read == 0) {  // a stream shorter than its header said: its end is here
            // Getting nothing even at frame 0 must end the loop, or a looping clip would wrap
            // round for ever.
            const bool nothingAtAll = position_ == 0;
            position_ = clip_->samples();
            if (!loop || nothingAtAll) {
                break;
            }
            continue;
        }
        written += read;
    }
    return written;
}

int AudioStream::ReadOnce(float* out, int frames) {
    // With 100 frames left and 256 asked for, this gives 100, and Read's next pass sees to the
    // other 156.
    const int count = std::min(frames, clip_->samples() - position_);
    int read = 0;
    if (clip_->streamed()) {
        read = decoder_.Read(out, count);
    } else {
        const auto channels = static_cast<size_t>(clip_->channels());
        std::memcpy(out, clip_->data().data() + static_cast<size_t>(position_) * channels,
                    static_cast<size_t>(count) * channels * sizeof(float));
        read = count;
    }
    position_ += read;
    return read;
}

}  // namespace engine
