// The scene view's shaders (GLSL 3.30 core): lit and skinned surfaces with their lights, shadows, fog and the
// display's tone map, vignette and grain, the shadow map's depth, particle billboards and the debug view's lines.
#pragma once

namespace app {

extern const char* const kLitVertex;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kLitFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace app
