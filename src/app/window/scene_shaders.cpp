/*
 * Holds the GLSL sources of the scene's programs: lit surfaces, depth alone, billboards and lines.
 * Parts that several shaders share are macros of string literals, joined when this is compiled, so
 * a change to one reaches each shader that names it. kLitVertex turns an instance's light indices
 * into light data, with range 0 for a negative index, which kLitFragment's loop skips.
 * kLitFragment has no #version line: one must be put in front, followed by the defines wanted of
 * SHADOW_SPOT, ALPHA_MASK and GLOSSY. The shadowed spot has its own uniforms and would count twice
 * if aLights named it too.
 */
#include "app/window/scene_shaders.h"

namespace app {

// Skinning, shared by the lit and the shadow shaders: a skinned vertex follows its joints' matrices.
#define HIDEOUT_VERTEX_INPUTS_GLSL                                                               \
    "layout(location = 0) in vec3 aPosition;\n"                                                  \
    "layout(location = 1) in vec3 aNormal;\n"                                                    \
    "layout(location = 2) in vec4 aTangent;\n"                                                   \
    "layout(location = 3) in vec2 aUv;\n"                                                        \
    "layout(location = 4) in uvec4 aJoints;\n"                                                   \
    "layout(location = 5) in vec4 aWeights;\n"                                                   \
    "layout(location = 6) in mat4 aModel;\n"                                                     \
    "layout(location = 10) in vec4 aTint;\n"                                                     \
    "layout(location = 11) in vec4 aLights;\n"                                                   \
    "invariant gl_Position;\n"                                                                   \
    "uniform mat4 uViewProjection;\n"                                                            \
    "uniform int uSkinned;\n"                                                                    \
    "layout(std140) uniform Joints { mat4 uJoints[128]; };\n"                                    \
    "mat4 Placement() {\n"                                                                       \
    "    if (uSkinned == 0) return aModel;\n"                                                    \
    "    return aModel * (aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +\n" \
    "                     aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w]);\n" \
    "}\n"

// The frame's lights (position.w: 0 point, 1 spot, 2 directional; direction.w: the cosine of a spot's half
// angle; color.a: the range), shared by the lit shaders.
#define HIDEOUT_LIGHTS_GLSL                       \
    "const int kMaxLights = 32;\n"                \
    "const int kLocalLights = 3;\n"               \
    "uniform vec4 uLightPosition[kMaxLights];\n"  \
    "uniform vec4 uLightDirection[kMaxLights];\n" \
    "uniform vec4 uLightColor[kMaxLights];\n"

// The instance's local lights travel to the fragments as they are, so that no fragment looks them up.
const char* const kLitVertex = "#version 330 core\n" HIDEOUT_VERTEX_INPUTS_GLSL HIDEOUT_LIGHTS_GLSL R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
out vec4 vTint;
flat out vec4 vLocalPosition[kLocalLights];
flat out vec4 vLocalDirection[kLocalLights];
flat out vec4 vLocalColor[kLocalLights];
void main() {
    for (int k = 0; k < kLocalLights; ++k) {
        int i = int(aLights[k]);
        vLocalPosition[k] = i < 0 ? vec4(0.0) : uLightPosition[i];
        vLocalDirection[k] = i < 0 ? vec4(0.0, 0.0, 1.0, 0.0) : uLightDirection[i];
        vLocalColor[k] = i < 0 ? vec4(0.0) : uLightColor[i];
    }
    mat4 model = Placement();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vTangent = vec4(mat3(model) * aTangent.xyz, aTangent.w);
    vUv = aUv;
    vTint = aTint;
    gl_Position = uViewProjection * world;
}
)";

// Gives the same gl_Position as kLitVertex for the same inputs: both place the vertex first and
// then apply uViewProjection, and the shared inputs declare the result invariant. Multiplying in
// another order in one of them could change the last bits of the depth and upset a test for equal
// depth between two passes. The shared inputs also let one vertex layout feed both programs;
// aModel takes locations 6 to 9, one for each column, hence aTint at 10. Joint weights are used as
// they come and should add up to 1: 0.75 and 0.25 on joints raised by 0 and 2 lift a vertex by
// 0.5.
const char* const kDepthVertex = "#version 330 core\n" HIDEOUT_VERTEX_INPUTS_GLSL R"(
void main() {
    gl_Position = uViewProjection * (Placement() * vec4(aPosition, 1.0));
}
)";

// The empty main is enough because the pipeline stores the depth itself, and no colour output is
// declared. Without a discard or a write to gl_FragDepth, the GPU is free to test the depth before
// it runs the shader. kDepthVertex passes no UV, so a surface drawn with this pair leaves depth
// over its whole triangles, also where kLitFragment with ALPHA_MASK would cut a hole. Cutting the
// same holes here would take the UV, the tint, the base colour and its map, and the cutoff.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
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

// Linear light to the screen, in each fragment as it is shaded: a filmic curve with the screen's gamma in it
// (Hejl and Burgess-Dawson's), a vignette that darkens the view's corners and a grain that moves every frame.
#define HIDEOUT_DISPLAY_GLSL                                                            \
    "uniform vec4 uViewport;\n"                                                         \
    "uniform float uVignette;\n"                                                        \
    "uniform float uGrain;\n"                                                           \
    "uniform uint uSeed;\n"                                                             \
    "vec3 Displayed(vec3 linear) {\n"                                                   \
    "    vec3 x = max(linear - 0.004, vec3(0.0));\n"                                    \
    "    vec3 color = (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);\n"          \
    "    vec2 fromCentre = ((gl_FragCoord.xy - uViewport.xy) / uViewport.zw - 0.5) *\n" \
    "                      vec2(uViewport.z / uViewport.w, 1.0);\n"                     \
    "    color *= 1.0 - uVignette * smoothstep(0.3, 1.1, length(fromCentre));\n"        \
    "    uvec2 pixel = uvec2(gl_FragCoord.xy);\n"                                       \
    "    uint hash = pixel.x * 1973u + pixel.y * 9277u + uSeed * 26699u;\n"             \
    "    hash = (hash ^ (hash >> 13u)) * 1274126177u;\n"                                \
    "    float noise = float(hash >> 8u) / 16777216.0;\n"                               \
    "    return color + (noise - 0.5) * uGrain * 0.25;\n"                               \
    "}\n"

// The scene's lights (position.w: 0 point, 1 spot, 2 directional; direction.w: the cosine of the spot's
// half angle; color.a: the range), one of them perhaps casting shadows; glTF's metallic-roughness surface.
const char* const kLitFragment = HIDEOUT_FOG_GLSL HIDEOUT_DISPLAY_GLSL HIDEOUT_LIGHTS_GLSL R"(
const float kPi = 3.14159265;
uniform vec3 uAmbient;
#ifdef SHADOW_SPOT
uniform vec4 uSpotPosition;
uniform vec4 uSpotDirection;
uniform vec4 uSpotColor;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
#endif
uniform vec4 uBaseColor;
uniform float uMetallic;
uniform float uRoughness;
uniform vec3 uEmissive;
uniform int uAlphaMode;
uniform float uAlphaCutoff;
// Which of the material's maps it has (unsampled otherwise: sampling costs a software renderer dearly).
const int kBaseColorMap = 1;
const int kNormalMap = 2;
const int kMetallicRoughnessMap = 4;
const int kEmissiveMap = 8;
uniform int uMaps;
uniform float uNormalScale;
uniform sampler2D uBaseColorMap;
uniform sampler2D uNormalMap;
uniform sampler2D uMetallicRoughnessMap;
uniform sampler2D uEmissiveMap;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec4 vTint;
flat in vec4 vLocalPosition[kLocalLights];
flat in vec4 vLocalDirection[kLocalLights];
flat in vec4 vLocalColor[kLocalLights];
out vec4 fragColor;

#ifdef SHADOW_SPOT
float Lit(vec3 world, vec3 normal) {
    vec4 at = uShadowMatrix * vec4(world + normal * 0.02, 1.0);
    if (at.w <= 0.0) return 1.0;
    vec3 map = at.xyz / at.w * 0.5 + 0.5;
    // Four filtered taps: a soft edge three texels wide.
    vec2 texel = 0.75 / vec2(textureSize(uShadowMap, 0));
    return 0.25 * (texture(uShadowMap, vec3(map.xy + vec2(-texel.x, -texel.y), map.z)) +
                   texture(uShadowMap, vec3(map.xy + vec2(texel.x, -texel.y), map.z)) +
                   texture(uShadowMap, vec3(map.xy + vec2(-texel.x, texel.y), map.z)) +
                   texture(uShadowMap, vec3(map.xy + vec2(texel.x, texel.y), map.z)));
}
#endif

// What reaches the surface from a light (its colour times falloff and cone) and the direction to it.
vec3 Incoming(vec4 position, vec4 direction, vec4 color, bool shadowed, vec3 normal, out vec3 toLight) {
    if (position.w > 1.5) {
        toLight = -direction.xyz;
        return color.rgb;
    }
    vec3 offset = position.xyz - vWorld;
    float distance = length(offset);
    toLight = offset / max(distance, 1e-4);
    // Full near the light, fading smoothly to nothing at its range.
    float ratio = distance / color.a;
    float reach = clamp(1.0 - ratio * ratio, 0.0, 1.0);
    float falloff = reach * reach;
    if (position.w > 0.5) {
        float along = dot(-toLight, direction.xyz);
        falloff *= smoothstep(direction.w, mix(direction.w, 1.0, 0.6), along);
        falloff *= 0.65 + 0.35 * smoothstep(mix(direction.w, 1.0, 0.5), 1.0, along);  // a brighter middle
    }
#ifdef SHADOW_SPOT
    if (shadowed) {
        falloff *= Lit(vWorld, normal);
    }
#endif
    return color.rgb * falloff;
}

vec3 SurfaceNormal(vec3 toEye) {
    vec3 normal = normalize(vNormal);
    if (dot(normal, toEye) < 0.0) normal = -normal;  // surfaces are lit from the side the eye sees
    if ((uMaps & kNormalMap) == 0) return normal;
    vec3 tangent = normalize(vTangent.xyz - normal * dot(normal, vTangent.xyz));
    vec3 bitangent = cross(normal, tangent) * vTangent.w;
    vec3 mapped = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    mapped.xy *= uNormalScale;
    return normalize(mat3(tangent, bitangent, normal) * mapped);
}

// A light's share of what the surface sends to the eye.
vec3 Shade(vec4 position, vec4 direction, vec4 light, bool shadowed, vec3 normal, vec3 toEye, vec3 diffuse,
           vec3 f0, float a, float nDotV) {
    vec3 toLight;
    vec3 incoming = Incoming(position, direction, light, shadowed, normal, toLight);
    float nDotL = dot(normal, toLight);
    if (nDotL <= 0.0) return vec3(0.0);
#ifndef GLOSSY
    return incoming * nDotL * diffuse;  // a matt surface, lit without highlights
#else
    vec3 halfway = normalize(toLight + toEye);
    float nDotH = max(dot(normal, halfway), 0.0);
    float d = nDotH * nDotH * (a * a - 1.0) + 1.0;
    float distribution = a * a / (kPi * d * d);
    float k = a * 0.5;
    float visibility = 0.25 / ((nDotV * (1.0 - k) + k) * (nDotL * (1.0 - k) + k));
    vec3 fresnel = f0 + (1.0 - f0) * pow(clamp(1.0 - dot(halfway, toEye), 0.0, 1.0), 5.0);
    return incoming * nDotL * ((1.0 - fresnel) * diffuse + kPi * distribution * visibility * fresnel);
#endif
}

void main() {
    vec4 albedo = uBaseColor * vTint;
    if ((uMaps & kBaseColorMap) != 0) albedo *= texture(uBaseColorMap, vUv);
#ifdef ALPHA_MASK
    if (albedo.a < uAlphaCutoff) discard;
#endif
    vec3 toEye = normalize(uEye - vWorld);
    vec3 normal = SurfaceNormal(toEye);
    vec4 metalRough = (uMaps & kMetallicRoughnessMap) != 0 ? texture(uMetallicRoughnessMap, vUv) : vec4(1.0);
    float metallic = clamp(uMetallic * metalRough.b, 0.0, 1.0);
    float roughness = clamp(uRoughness * metalRough.g, 0.04, 1.0);
    float a = roughness * roughness;
    vec3 f0 = mix(vec3(0.04), albedo.rgb, metallic);
    vec3 diffuse = albedo.rgb * (1.0 - metallic);
    float nDotV = max(dot(normal, toEye), 1e-3);
    vec3 color = uAmbient * (diffuse + f0 * 0.25);
    // A software renderer runs every branch of the code it is given: what a view lacks is left out of the
    // program it is drawn with, not branched around.
#ifdef SHADOW_SPOT
    color += Shade(uSpotPosition, uSpotDirection, uSpotColor, true, normal, toEye, diffuse, f0, a, nDotV);
#endif
    for (int k = 0; k < kLocalLights; ++k) {
        if (vLocalColor[k].a > 0.0) {
            color += Shade(vLocalPosition[k], vLocalDirection[k], vLocalColor[k], false, normal, toEye, diffuse,
                           f0, a, nDotV);
        }
    }
    vec3 emissive = uEmissive;
    if ((uMaps & kEmissiveMap) != 0) emissive *= texture(uEmissiveMap, vUv).rgb;
    color += emissive;
    fragColor = vec4(Displayed(Fogged(color, vWorld)), uAlphaMode == 2 ? albedo.a : 1.0);
}
)";

// Turns a flat corner into a point of a square that faces the viewer, provided uRight and uUp are
// the view's own axes in world space. With those of length 1 and corners at ±0.5, aSize is the
// full side: a centre at the origin, size 2 and corner (0.5, 0.5) give 1 to the right and 1 up.
// The centre is already in world space, so there is no model matrix. vCorner is passed on before
// scaling, so that the glow keeps its shape at each size, and vWorld is there for the fog's
// distance.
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

// Draws a round glow on the square: full to 0.2 from the centre, half at 0.35 and gone at 0.5, so
// that with corners at ±0.5 the square's edges don't show. The glow is in alpha alone, so the
// blending has to weigh the colour by it. Fog is mixed in linear light and must come before
// Displayed, whose curve includes the gamma: linear 0.18 comes out near 0.51 before vignette and
// grain, and an sRGB conversion by the framebuffer would brighten it a second time. uViewport's
// width and height are divisors and must not be zero.
const char* const kBillboardFragment = "#version 330 core\n" HIDEOUT_FOG_GLSL HIDEOUT_DISPLAY_GLSL R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float glow = 1.0 - smoothstep(0.2, 0.5, length(vCorner));
    fragColor = vec4(Displayed(Fogged(vColor.rgb, vWorld)), vColor.a * glow);
}
)";

// Takes positions already in world space, so the two ends of a line need no model matrix and lines
// of many objects can share one buffer and one draw call. The inputs are its own, with the colour
// at location 1, where the surface shaders have the normal; a vertex array laid out for surfaces
// does not fit this program. Position is not declared invariant here, so a line lying exactly on a
// surface may pass or fail the depth test from pixel to pixel unless it is offset.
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

// Writes the colour as it comes, without the fog, curve, vignette or grain of the other colour
// shaders, so aColor is a screen value and not linear light: 0.18 stays 0.18 here, where Displayed
// would make it about 0.51. A line therefore keeps its colour at each distance. Ends of different
// colours blend along the line, with the mean of the two halfway when both are equally far away,
// and alpha has an effect only while blending is on.
const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace app
