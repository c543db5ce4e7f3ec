// Ogg Vorbis sound read in pieces from its file's bytes (stb_vorbis): music and long loops stay encoded in
// memory and are decoded as they play.
#pragma once

#include <string>
#include <string_view>

struct stb_vorbis;

namespace engine {

class VorbisDecoder {
public:
    VorbisDecoder() = default;
    ~VorbisDecoder();
    VorbisDecoder(VorbisDecoder&& other) noexcept;
    VorbisDecoder& operator=(VorbisDecoder&& other) noexcept;
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // Why `bytes` is not a whole Ogg Vorbis stream of one or two channels, or empty when it is. Every page is
    // checked (its length and checksum) and the last must close the stream, so a file cut short or damaged
    // is refused here rather than heard as a stutter later.
    static std::string Check(std::string_view bytes);

    // Starts reading `bytes`, which must outlive the decoder; false when its headers do not decode.
    bool Open(std::string_view bytes);
    bool isOpen() const { return vorbis_ != nullptr; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return samples_; }  // sample frames

    // Moves to sample frame `frame`; false when it is outside the stream.
    bool Seek(int frame);
    // Decodes up to `frames` sample frames, interleaved by channel, into `out`; the count decoded, 0 at the
    // end.
    int Read(float* out, int frames);

private:
    void Close();

    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
    int samples_ = 0;
};

}  // namespace engine
