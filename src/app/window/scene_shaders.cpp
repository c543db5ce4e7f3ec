#include "app/window/scene_shaders.h"

namespace app {

const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Shared by the lit surfaces and the particles: the exponential fog.
#define HIDEOUT_FOG_GLSL                                            \
    "uniform vec3 uEye;\n"                                          \
    "uniform int uFog;\n"                                           \
    "uniform vec3 uFogColor;\n"                                     \
    "uniform float uFogDensity;\n"                                  \
    "vec3 Fogged(vec3 color, vec3 world) {\n"                       \
    "    float kept = exp(-uFogDensity * length(world - uEye));\n"  \
    "    return uFog == 1 ? mix(uFogColor, color, kept) : color;\n" \
    "}\n"

// The scene's lights (position.w: 0 point, 1 spot, 2 directional; direction.w: the cosine of the spot's
// half angle; color.a: the range) and the flashlight's cone from the eye.
const char* const kLitFragment = "#version 330 core\n" HIDEOUT_FOG_GLSL R"(
const int kMaxLights = 8;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightDirection[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform int uSpotOn;
uniform vec3 uSpotDirection;
uniform vec3 uSpotColor;
uniform int uTextured;
uniform sampler2D uTexture;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;

vec3 SceneLight(int i, vec3 normal) {
    vec4 position = uLightPosition[i];
    vec4 direction = uLightDirection[i];
    vec4 color = uLightColor[i];
    if (position.w > 1.5) {
        return color.rgb * max(dot(normal, -direction.xyz), 0.0);
    }
    vec3 offset = position.xyz - vWorld;
    float distance = length(offset);
    vec3 toLight = offset / max(distance, 1e-4);
    float reach = clamp(1.0 - distance / color.a, 0.0, 1.0);
    float falloff = reach * reach;
    if (position.w > 0.5) {
        falloff *= smoothstep(direction.w, mix(direction.w, 1.0, 0.25), dot(-toLight, direction.xyz));
    }
    return color.rgb * falloff * max(dot(normal, toLight), 0.0);
}

float Flashlight(vec3 toPoint) {
    float distance = length(toPoint);
    float cone = smoothstep(0.90, 0.96, dot(toPoint / max(distance, 1e-4), uSpotDirection));
    return float(uSpotOn) * cone / (1.0 + 0.02 * distance * distance);
}

void main() {
    vec3 normal = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    if (dot(normal, toEye) < 0.0) normal = -normal;  // planes and quads are lit from either side
    vec4 albedo = vColor * (uTextured == 1 ? texture(uTexture, vUv) : vec4(1.0));
    vec3 light = uAmbient + uSpotColor * Flashlight(-toEye) * max(dot(normal, normalize(toEye)), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        light += SceneLight(i, normal);
    }
    fragColor = vec4(Fogged(albedo.rgb * light, vWorld), albedo.a);
}
)";

const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vWorld = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * aSize;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

const char* const kBillboardFragment = "#version 330 core\n" HIDEOUT_FOG_GLSL R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float glow = 1.0 - smoothstep(0.2, 0.5, length(vCorner));
    fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a * glow);
}
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace app
