/*
 * Writes the mix to a WAV file in step with the world's clock. Open creates the mixer and writes a
 * header for an empty recording, each Frame appends the samples that have come due, and Close
 * writes the header again with the final sizes. framesWritten_ ties them together: it decides how
 * much Frame renders and what sizes the header gives. Frame needs a successful Open before it.
 */
#include "app/sound/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "app/sound/mixer.h"
#include "engine/world.h"

namespace app {

namespace {

constexpr int kBytesPerSample = 2;
constexpr uint32_t kHeaderBytes = 44;

// Lowest byte first, as WAV wants it: 44100 (0xAC44) in four bytes is 44 AC 00 00.
void Put(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

// Defined here, where Mixer is a complete type, because the unique_ptr must be able to delete it.
Recorder::Recorder() = default;
Recorder::~Recorder() = default;

bool Recorder::Open(const std::filesystem::path& file, std::ostream& errors) {
    mixer_ = std::make_unique<Mixer>(errors);
    if (!mixer_->open()) {
        return false;  // the mixer has said why
    }
    file_.open(file, std::ios::binary | std::ios::trunc);
    if (!file_) {
        errors << "hideout: cannot write the sound recording \"" << file.string() << "\"\n";
        return false;
    }
    path_ = file;
    WriteHeader();
    return true;
}

void Recorder::Frame(engine::World& world) {
    const double now = world.time().realTime;
    mixer_->Update(world, static_cast<float>(now - lastRealTime_));
    lastRealTime_ = now;
    // Taken from the total time so that rounding does not add up: steps of 1/64 s are 689.0625
    // frames, and rounding each one alone would give 44096 frames after a second instead of 44100.
    const auto due = static_cast<uint64_t>(std::llround(now * Mixer::kFrequency));
    if (due <= framesWritten_) {
        return;
    }
    const int frames = static_cast<int>(due - framesWritten_);
    mixed_.resize(static_cast<size_t>(frames) * Mixer::kChannels);
    mixer_->Render(mixed_.data(), frames);
    bytes_.clear();
    for (const float sample : mixed_) {
        // Full scale maps to 32767 and -32767, so both signs fit an int16_t.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        Put(bytes_, static_cast<uint16_t>(value), kBytesPerSample);
    }
    file_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    framesWritten_ = due;
}

engine::Status Recorder::Close() {
    file_.seekp(0);
    WriteHeader();
    file_.close();
    // Stream errors stick, so a failed write in an earlier Frame is reported here too.
    if (!file_) {
        return engine::Status::Fail("cannot write the sound recording \"" + path_.string() + "\"");
    }
    return engine::Status::Ok();
}

// The canonical 44-byte header of 16-bit PCM, with the sizes of what has been written so far.
void Recorder::WriteHeader() {
    const auto data = static_cast<uint32_t>(framesWritten_ * Mixer::kChannels * kBytesPerSample);
    std::vector<char> header{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: one second is 176400 bytes of data and gives
    // 176436.
    Put(header, kHeaderBytes - 8 + data, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(header, 16, 4);
    Put(header, 1, 2);  // PCM
    Put(header, Mixer::kChannels, 2);
    Put(header, Mixer::kFrequency, 4);
    Put(header, Mixer::kFrequency * Mixer::kChannels * kBytesPerSample, 4);
    Put(header, Mixer::kChannels * kBytesPerSample, 2);
    Put(header, kBytesPerSample * 8, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    Put(header, data, 4);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
}

}  // namespace app
