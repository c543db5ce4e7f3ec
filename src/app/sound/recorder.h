// A headless run's sound as the player would hear it, mixed frame by frame and written to a WAV file
// (stereo, 16-bit, 44.1 kHz): the same mix the window plays, in step with the simulated clock.
#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <vector>

#include "engine/status.h"

namespace engine {
class World;
}

namespace app {

class Mixer;

class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // False, with one line on `errors`, when there is no mixer or the file cannot be written.
    bool Open(const std::filesystem::path& file, std::ostream& errors);
    // After each frame: mixes the sound up to the world's real time and writes it.
    void Frame(engine::World& world);
    // Writes the file's sizes; the recording is whole only after this.
    engine::Status Close();

private:
    void WriteHeader();

    std::unique_ptr<Mixer> mixer_;
    std::ofstream file_;
    std::filesystem::path path_;
    uint64_t framesWritten_ = 0;
    double lastRealTime_ = 0;
    std::vector<float> mixed_;
    std::vector<char> bytes_;
};

}  // namespace app
