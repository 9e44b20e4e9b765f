#pragma once
// Sources of the lit mesh programs and of the shadow map's depth programs. The per-pixel and the depth
// vertex programs come in two forms from one source: with the object's matrices and colours as
// uniforms (one draw per object) and with them as per-instance attributes (one draw for many copies
// of a mesh, or a merged mesh as one instance of itself); the corner-lit one only in the second.

namespace engine::render::shaders {

inline constexpr const char* kUniformPrefix = "#version 330 core\n#define INSTANCED 0\n";
inline constexpr const char* kInstancedPrefix = "#version 330 core\n#define INSTANCED 1\n";
// The fragment program comes as one that drops see-through texels and one for surfaces that have none
// (no texture): a program that can drop a fragment is depth-tested only after it has been shaded,
// which on a software renderer makes every hidden surface cost as much as a seen one.
inline constexpr const char* kCutPrefix = "#version 330 core\n#define ALPHA_CUT 1\n";
inline constexpr const char* kSolidPrefix = "#version 330 core\n#define ALPHA_CUT 0\n";

// Per-instance attribute locations; the mesh's own are 0 to 2. The normals' matrix is not among them:
// the programs make it from the model matrix (see kNormalMatrix), which costs a corner a few cross
// products and saves every instance a matrix inverse on the processor and three attributes fetched
// for each of its corners.
inline constexpr int kInstanceModel = 3; // four columns: 3 to 6
inline constexpr int kInstanceColor = 7; // rgba, alpha included
inline constexpr int kInstanceEmissive = 8;
inline constexpr int kInstanceFloats = 16 + 4 + 3;

// What turns the normals of a mesh placed by the model matrix m: its inverse transposed, up to a
// factor (the determinant, whose sign is taken back out so that a mirrored mesh's normals still point
// out). The programs normalise what it gives.
inline constexpr const char* kNormalMatrix = R"(
mat3 NormalMatrix(mat4 model) {
    mat3 m = mat3(model);
    mat3 c = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return dot(m[0], c[0]) < 0.0 ? -c : c;
}
)";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if INSTANCED
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iEmissive;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmissive;
#endif
uniform mat4 uViewProjection;
// Metres per repeat of the texture laid in world space by the face's main direction; 0: the mesh's uvs.
uniform float uWorldUv;
uniform int uKeyLight;
uniform int uShadowOn;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow; // as in the corner-lit program
flat out vec4 vColor;
flat out vec3 vEmissive;
void main() {
#if INSTANCED
    mat4 model = iModel;
    vNormal = NormalMatrix(iModel) * aNormal;
    vColor = iColor;
    vEmissive = iEmissive;
#else
    mat4 model = uModel;
    vNormal = uNormalMatrix * aNormal;
    vColor = uColor;
    vEmissive = uEmissive;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
    // The texture's place and the shadow map's are worked out at the corners: on a flat face they are
    // the same as per pixel, and on a curved one the face's own direction chooses as well as a pixel's.
    vec3 n = normalize(vNormal);
    if (uWorldUv > 0.0) {
        vec3 a = abs(n);
        vUv = (a.y >= a.x && a.y >= a.z ? world.xz : a.x >= a.z ? world.zy : world.xy) / uWorldUv;
    } else {
        vUv = aUv;
    }
    vShadow = vec3(0.5, 0.5, 0.0);
    if (uKeyLight >= 0 && uShadowOn == 1) {
        // Pushed off the surface by about a texel, more where the light grazes it, so that a surface
        // does not shadow itself; beyond the map's far side nothing was drawn that could shade it.
        vec3 toLight = -uLightDirection[uKeyLight].xyz;
        float grazing = 1.0 - max(dot(n, toLight), 0.0);
        vec3 p = world.xyz + n * uShadowTexel * (1.0 + 2.0 * grazing);
        vec3 c = (uShadowMatrix * vec4(p, 1.0)).xyz * 0.5 + 0.5;
        vShadow = vec3(c.xy, min(c.z, 1.0));
    }
}
)";

// The point, spot and directional lights; the programs that use them put this after their version line.
inline constexpr const char* kLights = R"(
const int kMaxLights = 32;
// The lights that can reach this object: indices into the arrays below (colours linear).
uniform int uLightCount;
uniform int uLightIndex[kMaxLights];
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform vec4 uLightDirection[kMaxLights];

vec3 Light(int i, vec3 n, vec3 world) {
    vec4 p = uLightPosition[i];
    vec4 c = uLightColor[i];
    if (p.w > 1.5) return c.rgb * max(dot(n, -uLightDirection[i].xyz), 0.0);
    vec3 toLight = p.xyz - world;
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
)";

// Colours arrive as the scene gives them (sRGB); light is added up in linear terms and the sum turned
// back into sRGB at the end, with a gamma of 2 (a square and a square root: close to sRGB's curve and
// far cheaper than powers on a software renderer). A surface under ambient light alone keeps exactly
// its old shade.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadow;
flat in vec4 vColor;
flat in vec3 vEmissive;
uniform sampler2D uTexture;
uniform vec3 uAmbient; // linear
// The key light (-1: none) takes uKeyShare of the ambient light and sends it from its direction,
// tinted: open floor in the sun keeps the ambient's brightness, what is in its shadow or turned away
// loses that share. uShadowOn: its shadow map is drawn.
uniform int uKeyLight;
uniform float uKeyShare;
uniform vec3 uKeyTint;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

void main() {
    vec3 n = normalize(vNormal);
    vec4 texel = texture(uTexture, vUv);
    vec4 albedo = vColor * texel;
#if ALPHA_CUT
    if (albedo.a < 0.01) discard; // see-through parts of a picture leave no mark, not even in depth
#endif
    vec3 light = uAmbient;
    if (uKeyLight >= 0) {
        vec3 toLight = -uLightDirection[uKeyLight].xyz;
        // Relative to what the floor receives, so that the floor in the sun is where it was.
        float d = min(max(dot(n, toLight), 0.0) / max(toLight.y, 0.2), 1.5);
        // One filtered comparison: the four texels round the point, each compared and then weighted,
        // give an edge a texel soft. Four of them (three texels) cost a software renderer more than
        // they show.
        if (uShadowOn == 1 && d > 0.0) d *= texture(uShadowMap, vShadow);
        light = uAmbient * ((1.0 - uKeyShare) + uKeyShare * uKeyTint * d);
    }
    for (int i = 0; i < uLightCount; ++i)
        if (uLightIndex[i] != uKeyLight) light += Light(uLightIndex[i], n, vWorld);
    vec3 linear = albedo.rgb * albedo.rgb * light + vEmissive * vEmissive;
    fragColor = vec4(sqrt(linear), albedo.a);
}
)";

// The batched path's programs: every light is worked out at the corners of the triangles and blended
// across them, so that a pixel costs a texture fetch (none without a texture), one shadow comparison
// and a blend of two colours. A flat face under the key light comes out exactly as lit per pixel, and a
// figure a few dozen pixels tall shows no seam; a lamp's pool of light on a large face does not survive the
// blend, so large faces that a lamp reaches (a room's floor, a picture) are drawn with the per-pixel
// program instead.
inline constexpr const char* kCornerVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 iEmissive;
uniform mat4 uViewProjection;
uniform float uWorldUv; // as in the per-pixel program
uniform vec3 uAmbient;
uniform int uKeyLight;
uniform float uKeyShare;
uniform vec3 uKeyTint;
uniform int uShadowOn;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
out vec2 vUv;
out vec3 vShadow; // where the point lies in the shadow map, and its depth there
// The finished colour (gamma applied) in the key light's shadow and out of it; a pixel blends the two
// by its one shadow comparison and multiplies by its texel, so it takes no square or root of its own.
// Exact where the comparison is 0 or 1, as nearly every pixel's is; a texel soft edge comes out a
// shade darker than a root of the blended light would make it. An emissive surface's glow is scaled by
// its texture with the rest (only untextured ones glow).
out vec3 vLow;
out vec3 vHigh;
flat out float vAlpha;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(NormalMatrix(iModel) * aNormal);
    gl_Position = uViewProjection * world;
    vAlpha = iColor.a;
    if (uWorldUv > 0.0) {
        // By the face's main direction: a flat face's corners all choose the same one.
        vec3 a = abs(n);
        vUv = (a.y >= a.x && a.y >= a.z ? world.xz : a.x >= a.z ? world.zy : world.xy) / uWorldUv;
    } else {
        vUv = aUv;
    }
    vec3 lit = uAmbient;
    vec3 key = vec3(0.0);
    vShadow = vec3(0.5, 0.5, 0.0);
    if (uKeyLight >= 0) {
        vec3 toLight = -uLightDirection[uKeyLight].xyz;
        float d = min(max(dot(n, toLight), 0.0) / max(toLight.y, 0.2), 1.5);
        lit = uAmbient * (1.0 - uKeyShare);
        key = uAmbient * uKeyShare * uKeyTint * d;
        if (uShadowOn == 1) {
            float grazing = 1.0 - max(dot(n, toLight), 0.0);
            vec3 p = world.xyz + n * uShadowTexel * (1.0 + 2.0 * grazing);
            // The map's projection is orthographic: the position blends linearly across a triangle.
            // Beyond its far side nothing was drawn that could shade the point.
            vec3 c = (uShadowMatrix * vec4(p, 1.0)).xyz * 0.5 + 0.5;
            vShadow = vec3(c.xy, min(c.z, 1.0));
        }
    }
    for (int i = 0; i < uLightCount; ++i)
        if (uLightIndex[i] != uKeyLight) lit += Light(uLightIndex[i], n, world.xyz);
    vec3 albedo = iColor.rgb * iColor.rgb;
    vec3 glow = iEmissive * iEmissive;
    vLow = sqrt(albedo * lit + glow);
    vHigh = sqrt(albedo * (lit + key) + glow);
}
)";

// TEXTURED 0: a surface of one colour, no fetch at all. ALPHA_CUT as in the per-pixel program.
inline constexpr const char* kCornerFragment = R"(
in vec2 vUv;
in vec3 vShadow;
in vec3 vLow;
in vec3 vHigh;
flat in float vAlpha;
uniform sampler2D uTexture;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    vec4 texel = vec4(1.0);
#endif
    float alpha = vAlpha * texel.a;
#if ALPHA_CUT
    if (alpha < 0.01) discard;
#endif
    float lit = uShadowOn == 1 ? texture(uShadowMap, vShadow) : 1.0;
    fragColor = vec4(texel.rgb * mix(vLow, vHigh, lit), alpha);
}
)";

// What moves throws its shadow flat onto the floor in the camera's own picture, instead of into the
// shadow map: a map drawn in the frame it is read in makes llvmpipe finish drawing it before the
// camera's first draw, and costs a copy of the still casters' map besides. Each mesh is pressed onto
// the floor's plane along the key light, drawn over the floor in one multiplying shade; the stencil
// lets each pixel be darkened once however many parts overlap there. The shade takes the floor from
// lit to in shadow exactly, and where the still casters' map already shades the floor it adds
// nothing. Limits: such shadows fall on floors only, not on furniture, walls or other figures.
inline constexpr const char* kFlatShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
uniform vec3 uToLight; // towards the key light, its height kept above a slope's worth
uniform float uPlane;  // the floor's height, and a little
uniform mat4 uShadowMatrix;
uniform float uShadowBias; // how far the floor's own shadow lookup is pushed up, as the floor's is
out vec3 vShadow;
void main() {
    vec3 p = (iModel * vec4(aPosition, 1.0)).xyz;
    p -= uToLight * ((p.y - uPlane) / uToLight.y);
    gl_Position = uViewProjection * vec4(p, 1.0);
    vec3 c = (uShadowMatrix * vec4(p.x, uShadowBias, p.z, 1.0)).xyz * 0.5 + 0.5;
    vShadow = vec3(c.xy, min(c.z, 1.0));
}
)";

// The same shadow of a round part (a sphere, or a capsule along its own y) from its outline alone: a
// convex sphere or capsule seen along the light is a disc or two half discs joined, lying in the plane
// through its middle square to the light. Worked out in the part's own space, where it has radius 0.5
// and its ends' middles at y +-0.5; the model matrix carries the outline to the world with the
// part's scale, and the pressing onto the floor along the same light makes it the part's shadow.
// About a third of the triangles of the part's faceted shape, all of them kept, and rounder. The
// mesh's position holds a point of the unit circle (x, y) and the end it belongs to (z: +1 the top,
// -1 the bottom, 0 a sphere's); its triangles face both ways.
inline constexpr const char* kFlatOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform float uPlane;
uniform mat4 uShadowMatrix;
uniform float uShadowBias;
out vec3 vShadow;
void main() {
    mat3 m = mat3(iModel);
    // The light's direction in the part's own space: the inverse of m, up to its determinant (the
    // sign does not change the plane).
    vec3 l = normalize(transpose(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]))) * uToLight);
    vec3 axis = vec3(0.0, 1.0, 0.0) - l * l.y; // the part's axis as the light sees it
    float seen = length(axis);
    vec3 a = seen > 1e-4 ? axis / seen : normalize(cross(l, vec3(1.0, 0.0, 0.0)));
    vec3 u = cross(l, a);
    vec3 local = 0.5 * (aPosition.z * axis + aPosition.x * u + aPosition.y * a);
    vec3 p = (iModel * vec4(local, 1.0)).xyz;
    p -= uToLight * ((p.y - uPlane) / uToLight.y);
    gl_Position = uViewProjection * vec4(p, 1.0);
    vec3 c = (uShadowMatrix * vec4(p.x, uShadowBias, p.z, 1.0)).xyz * 0.5 + 0.5;
    vShadow = vec3(c.xy, min(c.z, 1.0));
}
)";

inline constexpr const char* kFlatShadowFragment = R"(#version 330 core
in vec3 vShadow;
uniform sampler2DShadow uShadowMap; // the still casters'
uniform vec3 uShade;                // the floor's light in shadow
uniform vec3 uKeyLit;               // what the key light adds to the floor where it reaches it
out vec4 fragColor;
void main() {
    float lit = texture(uShadowMap, vShadow);
    fragColor = vec4(sqrt(uShade / max(uShade + uKeyLit * lit, vec3(1e-4))), 1.0);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
#if INSTANCED
layout(location = 3) in mat4 iModel;
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProjection;
void main() {
#if INSTANCED
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
#else
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
#endif
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

} // namespace engine::render::shaders
