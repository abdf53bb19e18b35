/*
 * Holds the GLSL text for four programs: lit meshes, shadow depth, sky and overlay. Each vertex
 * shader pairs with the fragment shader of the same name through matching in and out variables.
 * The C++ passes find uniforms by their names in this text and feed attributes by location number,
 * so renaming or renumbering one here needs the same change there. The lit and sky shaders decode
 * colours with a 2.2 power, compute in linear space and encode once at the end.
 */
#include "platform/render/Shaders.h"

namespace kestrova {

// The text starts right after the opening bracket because #version must come before anything else
// in a GLSL ES 3.00 source. A matrix attribute takes one location per column: the mat4 at 3 fills
// 3 to 6, the mat3 at 7 fills 7 to 9, and the scale follows at 10. The normal has its own matrix
// because uneven scaling would tilt normals sent through the model matrix.
const char* const Shaders::kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: placement, normal matrix and scale of one object.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec3 aObjectScale;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vPatternPosition;
out vec3 vPatternNormal;
out vec4 vShadowPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    // The pattern follows the object but keeps its size when the object is scaled.
    vPatternPosition = aPosition * aObjectScale;
    vPatternNormal = aNormal;
    vShadowPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Patterns are projected along three axes and weighted by the normal: one halfway between x and y
// gets weights 0.5, 0.5, 0. The shadow depth bias grows from 1.5 texels facing the sun to 4.5 at
// grazing angles, so surfaces do not shadow themselves. Points outside the map count as lit, and
// shadows reach full strength 1/12 of the map in from its edge; at 0.05 they have 0.6. Face
// normals come from screen derivatives and are turned towards the camera. Fog is mixed in last,
// while still linear, and covers unlit surfaces too.
const char* const Shaders::kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vPatternPosition;
in vec3 vPatternNormal;
in vec4 vShadowPosition;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform int uSurface;        // 0 plain colour, 1 texture by uv, 2 pattern in object space
uniform sampler2D uTexture;
uniform float uPatternScale;
uniform bool uUnlit;
uniform bool uFaceNormals;
uniform bool uReceiveShadows;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end; end <= start means no fog
uniform int uShadowTaps;     // 0 no shadows, 1 one filtered tap, 5 a soft cross of taps
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }

vec4 Albedo(vec3 n) {
    if (uSurface == 1) {
        vec4 t = texture(uTexture, vUv);
        return vec4(ToLinear(t.rgb), t.a);
    }
    if (uSurface == 2) {
        vec3 w = pow(abs(normalize(vPatternNormal)), vec3(4.0));
        w /= (w.x + w.y + w.z);
        vec3 p = vPatternPosition / uPatternScale;
        vec3 c = texture(uTexture, p.zy).rgb * w.x + texture(uTexture, p.xz).rgb * w.y +
                 texture(uTexture, p.xy).rgb * w.z;
        return vec4(ToLinear(c), 1.0);
    }
    return vec4(1.0);
}

float Shadow(vec3 n) {
    if (uShadowTaps == 0 || !uReceiveShadows) {
        return 1.0;
    }
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    float slope = 1.0 - clamp(dot(n, uSunDirection), 0.0, 1.0);
    p.z -= uShadowTexel * (1.5 + 3.0 * slope);
    float lit = texture(uShadowMap, p);
    if (uShadowTaps > 1) {
        float d = uShadowTexel * 1.5;
        lit += texture(uShadowMap, p + vec3(d, 0.0, 0.0));
        lit += texture(uShadowMap, p + vec3(-d, 0.0, 0.0));
        lit += texture(uShadowMap, p + vec3(0.0, d, 0.0));
        lit += texture(uShadowMap, p + vec3(0.0, -d, 0.0));
        lit /= 5.0;
    }
    // Fade out towards the edge of the shadowed area instead of ending in a hard line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main() {
    vec3 toCamera = uCameraPosition - vWorldPosition;
    vec3 n;
    if (uFaceNormals) {
        n = normalize(cross(dFdx(vWorldPosition), dFdy(vWorldPosition)));
        if (dot(n, toCamera) < 0.0) n = -n;
    } else {
        n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
    }
    vec4 albedo = Albedo(n) * vec4(ToLinear(uColor.rgb), uColor.a);
    vec3 colour;
    if (uUnlit) {
        colour = albedo.rgb + ToLinear(uEmission);
    } else {
        vec3 v = normalize(toCamera);
        float ndl = max(dot(n, uSunDirection), 0.0);
        float shadow = Shadow(n);
        vec3 ambient = mix(ToLinear(uAmbientGround), ToLinear(uAmbientSky), n.y * 0.5 + 0.5);
        vec3 sun = ToLinear(uSunColor) * ndl * shadow;
        vec3 h = normalize(uSunDirection + v);
        float highlight = pow(max(dot(n, h), 0.0), 40.0) * uSpecular * shadow * step(0.0, ndl);
        // A faint rim keeps silhouettes readable against the fog.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.08;
        colour = albedo.rgb * (ambient + sun) + ToLinear(uSunColor) * highlight + ambient * rim +
                 ToLinear(uEmission);
    }
    if (uFogRange.y > uFogRange.x) {
        float f = smoothstep(uFogRange.x, uFogRange.y, length(toCamera));
        colour = mix(colour, ToLinear(uFogColor), f);
    }
    fragColor = vec4(pow(colour, vec3(1.0 / 2.2)), albedo.a);
}
)";

// Uses the same locations for position and model matrix as the lit shader, so a mesh's vertex
// array and the instance records serve both passes. Normals and uvs are not needed for depth.
const char* const Shaders::kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;  // per instance
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// Empty because the depth value is written without the shader's help, and the shadow framebuffer
// has no colour attachment to write to.
const char* const Shaders::kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3). The square from -1 to 1 lies inside
// that triangle, so one triangle fills the view with no diagonal seam and no vertex buffer.
const char* const Shaders::kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel is taken back to world space on the near and far planes, and the line between the two
// points is its view direction. Above the horizon the colour runs to the top colour straight up;
// below it the ground colour is reached early, once d.y is -0.25. The sun is a tight disc plus two
// wider glows, made from powers of the cosine to the sun, and uSunVisible at 0 removes all three.
const char* const Shaders::kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunVisible;
out vec4 fragColor;
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 colour;
    if (d.y >= 0.0) {
        colour = mix(ToLinear(uSkyHorizon), ToLinear(uSkyTop), pow(d.y, 0.55));
    } else {
        colour = mix(ToLinear(uSkyHorizon), ToLinear(uGround), pow(min(-d.y * 4.0, 1.0), 0.6));
    }
    float s = max(dot(d, uSunDirection), 0.0);
    vec3 sun = ToLinear(uSunColor);
    colour += sun * (pow(s, 900.0) * 4.0 + pow(s, 24.0) * 0.18 + pow(s, 4.0) * 0.05) * uSunVisible;
    fragColor = vec4(pow(colour, vec3(1.0 / 2.2)), 1.0);
}
)";

// Positions are in the units of uScreenSize with the origin at the bottom left: on an 800 x 600
// screen, (0, 0) maps to (-1, -1) and (400, 300) to the centre.
const char* const Shaders::kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture and vertex colour are multiplied as stored, with no linear step, and alpha is multiplied
// along with them. Blending is left to the state set by the caller.
const char* const Shaders::kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace kestrova
