/*
 * Shades meshes per pixel in world space. The vertex stage passes on position, normal and texture
 * coordinates; the fragment stage adds light contributions to the ambient colour, multiplies by
 * the texture and material colour, and adds the emissive part last, so that glow does not depend
 * on light. The uniform names are looked up as strings by Renderer and must match it.
 */
#pragma once
// Sources of the lit mesh program.

namespace engine::render::shaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
const int kMaxLights = 32;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform vec4 uLightDirection[kMaxLights];
out vec4 fragColor;

vec3 Light(int i, vec3 n) {
    vec4 p = uLightPosition[i];
    vec4 c = uLightColor[i];
    if (p.w > 1.5) return c.rgb * max(dot(n, -uLightDirection[i].xyz), 0.0);
    vec3 toLight = p.xyz - vWorld;
    float d = length(toLight);
    if (d >= c.w) return vec3(0.0);
    vec3 l = toLight / max(d, 1e-4);
    // Smooth falloff that reaches zero at the range, so a light's edge never shows as a ring.
    float x = d / c.w;
    float falloff = clamp(1.0 - x * x, 0.0, 1.0);
    falloff *= falloff;
    if (p.w > 0.5) {
        float cosAngle = dot(-l, uLightDirection[i].xyz);
        float edge = uLightDirection[i].w;
        falloff *= smoothstep(edge, mix(edge, 1.0, 0.2), cosAngle);
    }
    return c.rgb * falloff * max(dot(n, l), 0.0);
}

void main() {
    vec4 albedo = uColor * texture(uTexture, vUv);
    if (albedo.a < 0.01) discard; // see-through parts of a picture leave no mark, not even in depth
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) light += Light(i, n);
    fragColor = vec4(albedo.rgb * light + uEmissive, albedo.a);
}
)";

} // namespace engine::render::shaders
