// The player's three volumes, each 0 to 1 and kept in the preferences: the master volume over everything,
// and the music and effects volumes over the sources of their group. A settings screen reads and writes
// them here; the front end applies them as it mixes.
#pragma once

#include "engine/media/audio_source.h"
#include "engine/status.h"

namespace engine {

class Preferences;

enum class Volume { Master, Music, Effects };

// The preference key: "MasterVolume", "MusicVolume" or "EffectsVolume" (a real).
const char* VolumeKey(Volume volume);
// 1 for each: the scene's own mix as its author set it.
float DefaultVolume(Volume volume);
// The stored volume, clamped to 0..1; the default when none is stored or the entry is not a number.
float GetVolume(const Preferences& preferences, Volume volume);
// Stores `value` clamped to 0..1 (a value that is not a number is refused).
Status SetVolume(Preferences& preferences, Volume volume, float value);
// What the player's volumes make of a source of `group`: master × the group's volume.
float GroupGain(const Preferences& preferences, AudioGroup group);

}  // namespace engine
