// Captions of the sounds that matter, for a player who cannot hear them: "[footsteps, left]", "[door
// creaks]". Each playing source of the current scene whose clip has a caption and that reaches the player's
// ears (the main camera's) makes a line, with the side it comes from when it is placed in the house; the
// same line from two sources shows once, and a line stays a moment after its sound stops, so that steps
// read as one line. A text at the bottom of the screen, in the world's persistent scene, while switched on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
class Scene;
class Text;
}  // namespace engine

namespace app {

class Subtitles : public engine::Component {
public:
    static constexpr size_t kMaxLines = 4;
    static constexpr float kLingerSeconds = 1.5f;  // of real time after the sound was last heard

    // A hidden bar with its text, on a new object of `scene`.
    static Subtitles& Create(engine::Scene& scene);

    // The caption of a clip by its name ("enemy_step_2": "footsteps"); empty for a sound without one.
    static std::string_view CaptionOf(std::string_view clipName);

    void SwitchOn(bool on);
    // The lines shown now, one per line of text.
    const std::string& text() const;

    void Update() override;

private:
    enum class Side { None, Left, Right, Ahead, Behind };
    struct Line {
        std::string_view caption;
        Side side = Side::None;
        double until = 0;
    };

    void Hear(const engine::AudioSource& source, double now);
    void Show();

    bool on_ = false;
    engine::Ref<engine::Text> text_;
    std::vector<Line> lines_;
    std::vector<Line> shown_;
    std::vector<engine::AudioSource*> sources_;  // scratch for the scene's search
};

}  // namespace app
