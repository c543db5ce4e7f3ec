// The media stand-ins: clip and state-machine animation, audio, glTF models and their poses, renderers,
// particles, cameras, lights, fog, the screen and cursor, and UI widgets, as data and timing for the front
// end to draw and play.
#pragma once

#include "engine/media/animation.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/media/bounds.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/model.h"
#include "engine/media/model_pose.h"
#include "engine/media/particle_system.h"
#include "engine/media/picture_file.h"
#include "engine/media/render_settings.h"
#include "engine/media/renderer.h"
#include "engine/media/screen.h"
#include "engine/media/sprite.h"
#include "engine/media/widget_event.h"
#include "engine/media/widgets.h"

namespace engine {

// Puts the screen size, the cursor and the audio clip and model caches back to their initial state.
void ResetMediaStatics();

}  // namespace engine
