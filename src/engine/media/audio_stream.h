// One playing voice's way through a clip: its sample frames read in order from a position, from memory for
// a decoded clip or through the decoder for a streamed one, wrapping round for a loop. The front end keeps
// one per voice it plays.
#pragma once

#include "engine/media/audio_clip.h"

namespace engine {

class AudioStream {
public:
    explicit AudioStream(AudioClipPtr clip);

    const AudioClipPtr& clip() const { return clip_; }
    // Moves to sample frame `frame`, clamped to the clip.
    void Seek(int frame);
    // Fills `out` with up to `frames` sample frames, interleaved by the clip's channels; with `loop` it goes
    // on from the clip's start at its end. Returns the frames written: fewer than asked only at the end of a
    // clip that does not loop (0 from then on).
    int Read(float* out, int frames, bool loop);

private:
    int ReadOnce(float* out, int frames);

    AudioClipPtr clip_;
    VorbisDecoder decoder_;
    int position_ = 0;
};

}  // namespace engine
