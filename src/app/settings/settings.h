// What a desktop player sets up once and keeps: how the view turns, the picture, the window, captions of
// the sounds that matter, the size of texts and the keys. The front end's own, kept in its settings file
// (settings_file.h); the game's choices (difficulty, dark mode) are not here, since the game stores nothing,
// and the volumes are the engine's preferences (engine/media/audio_volumes.h).
#pragma once

#include <map>

#include <glm/glm.hpp>

#include "kit/input_manager.h"

namespace app {

// The keys the player chose for actions of the binding table, where they differ from the table's own.
using KeyChoices = std::map<kit::Action, int>;

struct Settings {
    // The kit's look sensitivity, within the range of the pause menu's slider so that the two agree.
    static constexpr float kMinSensitivity = 0.5f;
    static constexpr float kMaxSensitivity = 10;
    static constexpr float kMinFieldOfView = 50;
    static constexpr float kMaxFieldOfView = 100;
    static constexpr float kMinBrightness = 0.5f;
    static constexpr float kMaxBrightness = 2;
    static constexpr float kMinTextSize = 0.5f;
    static constexpr float kMaxTextSize = 2;
    static constexpr int kMinResolution = 320;
    static constexpr int kMaxResolution = 16384;

    float lookSensitivity = 2;
    bool invertLook = false;  // looking up moves the view down
    float fieldOfView = 65;   // the player's camera, vertical degrees
    bool fullscreen = false;
    glm::ivec2 resolution{1280, 720};  // the window's size; in full screen, the screen mode's
    bool vsync = true;
    float brightness = 1;  // the picture's gamma: 1 as drawn, more lifts the dark, less deepens it
    bool subtitles = false;
    float textSize = 1;  // a factor over every text's size
    KeyChoices keys;

    bool operator==(const Settings&) const = default;
};

}  // namespace app
