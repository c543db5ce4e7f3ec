// The scene's playing audio sources, heard through SDL2_mixer: one mixer channel per playing source, at
// its volume, pitch (the clip resampled) and, for 3-D sources, its distance and side from the listener on
// the main camera. Without a sound device the game goes on silent after one line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/media/audio_clip.h"
#include "engine/ref.h"

struct Mix_Chunk;

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine

namespace app {

class Sound {
public:
    explicit Sound(std::ostream& errors);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Starts, places and stops channels to match the scene's sources; `listener` is the main camera's
    // world matrix.
    void Update(engine::Scene& scene, const glm::mat4& listener);

private:
    // A clip in the device's format: the mixer's chunk plays from our samples.
    struct Converted {
        std::vector<int16_t> samples;
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk{nullptr, nullptr};
    };
    Mix_Chunk* ChunkFor(const engine::AudioClipPtr& clip, float pitch);
    void Place(int channel, const engine::AudioSource& source, const glm::mat4& listener) const;

    bool open_ = false;
    int frequency_ = 44100;
    // Clips converted to the device's format, by clip and pitch step (a playing clip is kept alive).
    std::map<std::pair<engine::AudioClipPtr, int>, Converted> chunks_;
    std::vector<engine::Ref<engine::AudioSource>> channels_;  // the source each mixer channel plays
    std::vector<engine::AudioSource*> sources_;               // scratch for the scene's search
};

}  // namespace app
