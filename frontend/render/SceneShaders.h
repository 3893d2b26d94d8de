#pragma once

namespace frontend::shaders {

// Lit meshes: per-vertex position, normal and colour; per-instance world matrix and colour. One
// directional light whose shadow map (uShadowMap, drawn from the light by kDepth*) darkens what lies
// behind a caster, a sky/ground ambient, a soft rim and distance fog towards the theme's fog colour.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vLight;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vLight = uLightMatrix * world;
  vNormal = mat3(model) * aNormal;
  vColor = aColor * aTint;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vLight;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // 0: no shadow map this frame
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientTop;
uniform vec3 uAmbientBottom;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = normalize(-uLightDirection);
  vec3 v = normalize(uCamera - vWorld);
  float diffuse = max(dot(n, l), 0.0);
  // In the light's shadow where the map holds something nearer the light (two filtered taps).
  float lit = 1.0;
  vec3 s = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (uShadowTexel > 0.0 && diffuse > 0.0 && all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0)))) {
    float bias = 0.0008 + 0.002 * (1.0 - diffuse);
    vec2 o = vec2(uShadowTexel * 0.75, -uShadowTexel * 0.35);
    lit = 0.5 * (texture(uShadowMap, vec3(s.xy + o, s.z - bias)) + texture(uShadowMap, vec3(s.xy - o, s.z - bias)));
  }
  vec3 ambient = mix(uAmbientBottom, uAmbientTop, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.25;
  float shine = pow(max(dot(reflect(-l, n), v), 0.0), 24.0) * 0.18 * lit;
  vec3 color = vColor.rgb * (ambient + uLightColor * diffuse * lit) + vec3(rim + shine);
  float fog = clamp((length(uCamera - vWorld) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// The shadow map: the depth of what casts a shadow, seen from the light.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightMatrix;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightMatrix * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Round soft shadows: the ground square of each instance, darkest at its centre.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vLocal = aPosition.xz * 2.0;
  vColor = aTint;
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  float a = (1.0 - smoothstep(0.35, 1.0, d)) * vColor.a;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Particles and ribbons: world-space vertices with their colour; particles are soft round dots.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour is not multiplied by the alpha, so the soft edge needs blending by source alpha.
inline constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  // Particles are round (their corners have uv at distance 1); ribbons have uv 0 all along.
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, length(vUv)));
  fragColor = vec4(vColor.rgb, a);
}
)";

// The sky: a gradient from the horizon colour up, behind everything.
inline constexpr const char* kSkyVertex = R"(
out vec2 vScreen;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vScreen = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// vScreen.y runs from 0 at the bottom to 1 at the top. Squaring t stretches the horizon colour
// upwards: at mid-screen t is 0.5, which gives a quarter of uTop.
inline constexpr const char* kSkyFragment = R"(
in vec2 vScreen;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float t = clamp(vScreen.y * 0.9 + 0.05, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uTop, t * t), 1.0);
}
)";

}  // namespace frontend::shaders
