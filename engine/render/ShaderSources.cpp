/*
 * Holds the GLSL ES 3.00 text of the renderer's programs as string constants, with shared parts
 * joined in by literal concatenation. Mesh vertex stages rebuild the model matrix from
 * per-instance attributes and hand the instance vectors on to the fragment stage, while the
 * depth-only pair leaves nothing but depth. Lit, unlit and text fragments write two pictures, one
 * as lit and one as it looks in full shadow. The copy pair carries a cached picture and its depth
 * into a frame, and the shade fragment then moves pixels from the lit picture towards the shadowed
 * one where live casters block the light.
 */
#include "engine/render/ShaderSources.h"

// Attribute locations are fixed (see RenderSystem): 0 position, 1 normal, 2 uv, 3 colour,
// 4..6 rows of the model matrix, 7..9 per-instance vectors. One source serves instanced and
// single draws: a single draw sets the instance attributes as constants.
#define CONFETTO_VERTEX_COMMON                                                                           \
    "#version 300 es\n"                                                                                  \
    "precision highp float;\n"                                                                           \
    "layout(location = 0) in vec3 a_position;\n"                                                         \
    "layout(location = 1) in vec3 a_normal;\n"                                                           \
    "layout(location = 2) in vec2 a_uv;\n"                                                               \
    "layout(location = 3) in vec4 a_color;\n"                                                            \
    "layout(location = 4) in vec4 i_row0;\n"                                                             \
    "layout(location = 5) in vec4 i_row1;\n"                                                             \
    "layout(location = 6) in vec4 i_row2;\n"                                                             \
    "layout(location = 7) in vec4 i_prop0;\n"                                                            \
    "layout(location = 8) in vec4 i_prop1;\n"                                                            \
    "layout(location = 9) in vec4 i_prop2;\n"                                                            \
    "uniform mat4 u_viewProj;\n"                                                                         \
    "uniform vec3 u_cameraPos;\n"                                                                        \
    "mat4 instanceModel() {\n"                                                                           \
    "  return mat4(vec4(i_row0.x, i_row1.x, i_row2.x, 0.0), vec4(i_row0.y, i_row1.y, i_row2.y, 0.0),\n"  \
    "              vec4(i_row0.z, i_row1.z, i_row2.z, 0.0), vec4(i_row0.w, i_row1.w, i_row2.w, 1.0));\n" \
    "}\n"                                                                                                \
    "vec3 instanceNormal(mat4 m, vec3 n) {\n"                                                            \
    "  vec3 c0 = m[0].xyz; vec3 c1 = m[1].xyz; vec3 c2 = m[2].xyz;\n"                                    \
    "  float det = dot(c0, cross(c1, c2));\n"                                                            \
    "  vec3 r = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * n;\n"                                \
    "  return normalize(r) * (det < 0.0 ? -1.0 : 1.0);\n"                                                \
    "}\n"

// Has no version line, so it must follow a prologue that sets one and a default precision.
// shadowFactor averages four depth comparisons: with two taps lit and two blocked it returns 0.5.
// Points outside the map count as lit, and multiplying the two maps darkens a tap blocked in
// either. Strength only switches the test off here; callers apply it themselves. softClip leaves
// values up to 0.78 alone and bends higher ones towards 1, so 1.0 becomes about 0.92. unClip in
// kShadeFragment inverts this curve with the same 0.78, so the two must change together.
#define CONFETTO_FRAGMENT_LIGHT                                                                            \
    "uniform vec3 u_lightDir;\n"                                                                           \
    "uniform vec3 u_lightColor;\n"                                                                         \
    "uniform vec3 u_ambientSky;\n"                                                                         \
    "uniform vec3 u_ambientEquator;\n"                                                                     \
    "uniform vec3 u_ambientGround;\n"                                                                      \
    "uniform highp sampler2DShadow u_shadowMap;\n"                                                         \
    "uniform highp sampler2DShadow u_liveShadowMap;\n"                                                     \
    "uniform float u_liveShadows;\n"                                                                       \
    "uniform float u_shadowStrength;\n"                                                                    \
    "uniform vec2 u_shadowTexel;\n"                                                                        \
    "const vec2 kTaps[4] = vec2[4](vec2(-0.7, -0.3), vec2(0.3, -0.7), vec2(0.7, 0.3), vec2(-0.3, 0.7));\n" \
    "float shadowFactor(vec4 sp) {\n"                                                                      \
    "  if (u_shadowStrength <= 0.0) return 1.0;\n"                                                         \
    "  vec3 p = sp.xyz / sp.w * 0.5 + 0.5;\n"                                                              \
    "  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;\n"              \
    "  float s = 0.0;\n"                                                                                   \
    "  for (int i = 0; i < 4; ++i) {\n"                                                                    \
    "    vec3 t = vec3(p.xy + kTaps[i] * u_shadowTexel * 1.6, p.z);\n"                                     \
    "    float v = texture(u_shadowMap, t);\n"                                                             \
    "    if (u_liveShadows > 0.0) v *= texture(u_liveShadowMap, t);\n"                                     \
    "    s += v;\n"                                                                                        \
    "  }\n"                                                                                                \
    "  return s * 0.25;\n"                                                                                 \
    "}\n"                                                                                                  \
    "vec3 softClip(vec3 c) {\n"                                                                            \
    "  vec3 t = vec3(0.78);\n"                                                                             \
    "  return mix(c, t + (1.0 - t) * (1.0 - exp(-(c - t) / (1.0 - t))), step(t, c));\n"                    \
    "}\n"                                                                                                  \
    "vec3 ambientLight(vec3 n) {\n"                                                                        \
    "  float y = n.y;\n"                                                                                   \
    "  return y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, y) : mix(u_ambientEquator, u_ambientGround, " \
    "-y);\n"                                                                                               \
    "}\n"

namespace engine::shader_sources {

// instanceNormal multiplies by the cofactor matrix, which keeps normals perpendicular under uneven
// scale without an inverse: with x scaled by 2, normal (1,1,0) turns towards (1,2,0). Mirrored
// matrices have a negative determinant, hence its sign flip. v_normal must be set before
// v_shadowPos, which moves the lookup point along it; as the normal has unit length,
// u_shadowNormalBias is a distance in world units. The drawn position keeps the unmoved point. The
// fragment stage mixes the instance colours by vertex alpha: 1 gives v_base, 0 gives v_second, and
// 0.25 takes three quarters of v_second.
const char* const kLitVertex = CONFETTO_VERTEX_COMMON R"(
uniform mat4 u_lightViewProj;
uniform float u_shadowNormalBias;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
flat out vec4 v_base;
flat out vec4 v_second;
flat out vec4 v_specular;
void main() {
  mat4 m = instanceModel();
  vec4 wp = m * vec4(a_position, 1.0);
  v_worldPos = wp.xyz;
  v_normal = instanceNormal(m, a_normal);
  v_uv = a_uv;
  v_color = a_color;
  v_base = i_prop0;
  v_second = i_prop1;
  v_specular = i_prop2;
  v_shadowPos = u_lightViewProj * vec4(wp.xyz + v_normal * u_shadowNormalBias, 1.0);
  gl_Position = u_viewProj * wp;
}
)";

// Glossy plastic / sugar look: wrapped diffuse for soft terminators, a sharp highlight over a
// broad sheen, a studio reflection and a fresnel rim that keeps silhouettes readable.
const char* const kLitFragment = "#version 300 es\nprecision highp float;\n" CONFETTO_FRAGMENT_LIGHT R"(
uniform vec3 u_cameraPos;
uniform sampler2D _MainTex;
uniform float _Smoothness;
uniform float _Rim;
uniform float _Emission;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
flat in vec4 v_base;
flat in vec4 v_second;
flat in vec4 v_specular;
layout(location = 0) out vec4 o_color;
// The colour in the sun's full shadow: the still layer keeps it, so a moving caster's shadow can
// be laid on the cached picture without drawing again what it falls on.
layout(location = 1) out vec4 o_shade;
// The colour where the sun is `sh` visible (ambient light `ambientShade`); linear in `sh`, so a
// picture lit and one in full shadow give every shade between.
vec3 sunLit(vec3 unshaded, vec3 albedo, vec3 ambient, float facing, float shine, float sh, float ambientShade) {
  float diff = facing * sh;
  vec3 c = unshaded + albedo * (ambient * ambientShade + u_lightColor * diff);
  c += v_specular.rgb * u_lightColor * shine * (0.35 + 0.65 * sh);
  // A touch of translucency: shadowed sides keep some of their own colour.
  return c + albedo * albedo * (1.0 - diff) * 0.12;
}
void main() {
  vec3 N = normalize(v_normal);
  if (!gl_FrontFacing) N = -N;
  vec3 V = normalize(u_cameraPos - v_worldPos);
  vec3 L = u_lightDir;
  vec4 tex = texture(_MainTex, v_uv);
  vec3 albedo = tex.rgb * v_color.rgb * mix(v_second.rgb, v_base.rgb, v_color.a);
  float alpha = tex.a * mix(v_second.a, v_base.a, v_color.a);
  float vis = shadowFactor(v_shadowPos);
  float sh = mix(1.0, vis, u_shadowStrength);
  float ambientShade = mix(1.0, vis, u_shadowStrength * 0.35);
  float ndl = dot(N, L);
  float facing = clamp((ndl + 0.4) / 1.4, 0.0, 1.0);
  facing = facing * facing * (3.0 - 2.0 * facing);
  vec3 H = normalize(L + V);
  float ndh = max(dot(N, H), 0.0);
  float ndv = clamp(dot(N, V), 0.0, 1.0);
  float shininess = exp2(_Smoothness * 9.0 + 2.0);
  float shine = pow(ndh, shininess) * (0.6 + _Smoothness * 1.4) + pow(ndh, shininess * 0.12) * 0.12 * _Smoothness;
  shine *= step(0.0, ndl);
  vec3 R = reflect(-V, N);
  float softbox = smoothstep(0.55, 0.85, R.y) * smoothstep(-0.2, 0.6, R.z * -1.0 + 0.3) * _Smoothness;
  float fres = pow(1.0 - ndv, 3.0);
  vec3 ambient = ambientLight(N);
  vec3 unshaded = albedo * _Emission + v_specular.rgb * softbox * 0.18 + ambientLight(R) * fres * _Rim;
  vec3 color = sunLit(unshaded, albedo, ambient, facing, shine, sh, ambientShade);
  o_color = vec4(softClip(color) * alpha, alpha);
  vec3 shade = sunLit(unshaded, albedo, ambient, facing, shine, 1.0 - u_shadowStrength, 1.0 - u_shadowStrength * 0.35);
  o_shade = u_shadowStrength > 0.0 ? vec4(softClip(shade) * alpha, alpha) : o_color;
}
)";

// Passes the untransformed position along so that the guide lines stay fixed to the mesh however
// the instance is moved, turned or scaled. The fragment stage divides its y by _MeshHeight: y of
// 1.5 on a height of 3 gives 0.5, which meets a line whose position is 0.5. Heights therefore
// count from the object's y = 0, and the side tests use x and z around its y axis. Only the first
// instance vector is forwarded, as the glass colour. There is no shadow position, because the
// glass fragment uses the shared light code for ambient light and never calls shadowFactor.
const char* const kGlassVertex = CONFETTO_VERTEX_COMMON R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec3 v_objPos;
flat out vec4 v_base;
void main() {
  mat4 m = instanceModel();
  vec4 wp = m * vec4(a_position, 1.0);
  v_worldPos = wp.xyz;
  v_normal = instanceNormal(m, a_normal);
  v_objPos = a_position;
  v_base = i_prop0;
  gl_Position = u_viewProj * wp;
}
)";

// Clean glass: mostly clear, fresnel towards the rim, a sharp sun highlight, two soft vertical
// streaks from the studio lights, and up to five horizontal guide lines in object space
// (heights as fractions of _MeshHeight), shown on the side the limits select.
const char* const kGlassFragment = "#version 300 es\nprecision highp float;\n" CONFETTO_FRAGMENT_LIGHT R"(
uniform vec3 u_cameraPos;
uniform mat4 u_view;
uniform float _MeshHeight;
uniform float _MarkerHeight;
uniform float _HorizontalLimit;
uniform float _DepthLimit;
uniform float _InvertDepthLimit;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
uniform vec4 _Color4;
uniform vec4 _Color5;
uniform float _Position1;
uniform float _Position2;
uniform float _Position3;
uniform float _Position4;
uniform float _Position5;
uniform float _Highlight;
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_objPos;
flat in vec4 v_base;
out vec4 o_color;
float lineMask(float h, float pos, float halfWidth, float aa) {
  return 1.0 - smoothstep(halfWidth - aa, halfWidth + aa, abs(h - pos));
}
void main() {
  vec3 N = normalize(v_normal);
  if (!gl_FrontFacing) N = -N;
  vec3 V = normalize(u_cameraPos - v_worldPos);
  vec3 L = u_lightDir;
  float ndv = abs(dot(N, V));
  float fres = pow(1.0 - ndv, 2.5);
  vec3 R = reflect(-V, N);
  vec3 env = ambientLight(R) * 1.1;
  float alpha = clamp(v_base.a + fres * 0.6, 0.0, 1.0);
  vec3 color = mix(v_base.rgb, env, 0.35 + 0.5 * fres);
  vec3 H = normalize(L + V);
  float ndh = max(dot(N, H), 0.0);
  float gloss = pow(ndh, 220.0) * 2.2 + pow(ndh, 28.0) * 0.12;
  vec3 nv = mat3(u_view) * N;
  float streak = smoothstep(-0.62, -0.55, nv.x) * (1.0 - smoothstep(-0.47, -0.38, nv.x)) * 0.55
               + smoothstep(0.66, 0.7, nv.x) * (1.0 - smoothstep(0.74, 0.8, nv.x)) * 0.3;
  streak *= smoothstep(-0.2, 0.3, nv.y + 0.45);
  vec3 highlight = u_lightColor * gloss + vec3(streak) * _Highlight;
  vec4 outc = vec4(color * alpha + highlight, clamp(alpha + streak * _Highlight * 0.5 + gloss, 0.0, 1.0));

  // Guide lines.
  float r = max(length(v_objPos.xz), 1e-4);
  float side = v_objPos.z / r;
  if (_InvertDepthLimit > 0.5) side = -side;
  float allowed = step(_DepthLimit, side) * step(abs(v_objPos.x) / r, _HorizontalLimit);
  if (allowed > 0.0 && _MeshHeight > 0.0) {
    float h = v_objPos.y / _MeshHeight;
    float hw = _MarkerHeight * 0.5;
    float aa = fwidth(h) * 0.75;
    float edge = smoothstep(_HorizontalLimit, _HorizontalLimit * 0.85, abs(v_objPos.x) / r);
    vec4 lines[5] = vec4[5](_Color1, _Color2, _Color3, _Color4, _Color5);
    float pos[5] = float[5](_Position1, _Position2, _Position3, _Position4, _Position5);
    for (int i = 0; i < 5; ++i) {
      float a = lineMask(h, pos[i], hw, aa) * lines[i].a * edge;
      outc = outc * (1.0 - a) + vec4(lines[i].rgb * a, a);
    }
  }
  o_color = outc;
}
)";

// The brackets apply the model matrix to the position first, so each vertex costs two
// matrix-by-vector products instead of a full matrix product. Normals are not read, so lighting
// has no effect on what this stage hands over. Both kUnlitFragment and kTextFragment declare
// exactly these three inputs, so a change to a name, type or flat qualifier here has to be
// repeated in any fragment source linked with it, or the program fails to link. v_base is flat
// because it is the same at all three corners of a triangle and needs no interpolation.
const char* const kUnlitVertex = CONFETTO_VERTEX_COMMON R"(
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_base;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_base = i_prop0;
  gl_Position = u_viewProj * (instanceModel() * vec4(a_position, 1.0));
}
)";

// The version directive has to open the string, which is why it sits directly after the raw
// string's bracket and not on the next line. Alpha is multiplied out in full before the colour is
// scaled by it: a white texel of alpha 0.5 under a base of (1, 0.5, 0, 0.5) gives alpha 0.25 and
// stores (0.25, 0.125, 0, 0.25). Blending must therefore take the source colour at full weight, or
// alpha would count twice. Both outputs are written because an attached target left unwritten gets
// undefined values; being equal, they leave the shade fragment nothing to darken.
const char* const kUnlitFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_base;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_shade;  // unshaded: as lit
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color * v_base;
  o_color = vec4(c.rgb * c.a, c.a);
  o_shade = o_color;
}
)";

// Signed-distance glyphs: 0.5 is the outline of the glyph in the atlas.
const char* const kTextFragment = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_base;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_shade;  // unshaded: as lit
void main() {
  float d = texture(_MainTex, v_uv).r;
  float w = max(fwidth(d) * 0.7, 1e-3);
  float a = smoothstep(0.5 - w, 0.5 + w, d) * v_color.a * v_base.a;
  o_color = vec4(v_color.rgb * v_base.rgb * a, a);
  o_shade = o_color;
}
)";

// Projects with u_viewProj like the visible shaders, so the caller chooses the viewpoint by what
// it puts there. For the resulting depth to serve shadowFactor, that matrix must be the one the
// lit shaders receive as u_lightViewProj; otherwise points would be compared with depths from
// another projection. No normal offset is applied here, since the lit vertex and shade fragment
// stages shift the receiving point instead, and doing it on both sides would change the gap
// between caster and shadow. The rows of the model matrix are still needed, while the three
// per-instance vectors are not read.
const char* const kDepthVertex = CONFETTO_VERTEX_COMMON R"(
void main() {
  gl_Position = u_viewProj * (instanceModel() * vec4(a_position, 1.0));
}
)";

// The empty body is enough because the rasteriser supplies the depth, but the stage itself must
// exist: an OpenGL ES program does not link without a fragment shader. With no texture read and no
// discard, a triangle fills its whole area, so transparent texels leave no holes in the depth.
// Leaving gl_FragDepth alone also lets the GPU test depth before shading. The medium precision
// does not coarsen the result, as positions are computed in the vertex stage at high precision.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A picture and its depth copied over the whole viewport (the still layer into a
// multisampled frame, which blitting cannot write into).
const char* const kCopyVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Runs on the single triangle from kCopyVertex, whose vertex ids 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3), covering the viewport without a vertex buffer or a diagonal seam.
// gl_FragCoord counts from the corner of the target, not of the viewport, so pixel (10, 5) reads
// texel (10, 5) and the source must share the target's pixel layout. Writing the depth lets
// renderers drawn afterwards be hidden by the copied picture. That needs the depth test enabled
// with depth writes on, since OpenGL stores no depth otherwise, and u_depth must have its
// comparison mode off to be read as plain values.
const char* const kCopyFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_color;
uniform highp sampler2D u_depth;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = texelFetch(u_color, p, 0);
  gl_FragDepth = texelFetch(u_depth, p, 0).r;
}
)";

// Moving casters' shadows laid on the still layer: where a pixel of the layer (found by its
// depth) stands in their shadow map, its colour goes towards the colour it has in full shadow.
// Its normal, for the lit shaders' offset into the map, comes from the slope of its depth.
const char* const kShadeFragment = "#version 300 es\nprecision highp float;\n" CONFETTO_FRAGMENT_LIGHT R"(
uniform highp sampler2D u_color;
uniform highp sampler2D u_shade;
uniform highp sampler2D u_depth;
uniform mat4 u_clipToWorld;
uniform mat4 u_lightViewProj;
uniform vec4 u_viewport;
uniform vec3 u_cameraPos;
uniform float u_shadowNormalBias;
out vec4 fragColor;
// softClip undone, so that the shades mix as the lit shaders mix them.
vec3 unClip(vec3 c) {
  vec3 t = vec3(0.78);
  return mix(c, t - (1.0 - t) * log(max(1.0 - (c - t) / (1.0 - t), 1e-3)), step(t, c));
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  float depth = texelFetch(u_depth, p, 0).r;
  vec4 clip = vec4((gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  vec4 w = u_clipToWorld * clip;
  vec3 wp = w.xyz / w.w;
  vec3 n = cross(dFdx(wp), dFdy(wp));
  n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0);
  if (dot(n, u_cameraPos - wp) < 0.0) n = -n;
  if (depth >= 1.0) discard;
  float vis = shadowFactor(u_lightViewProj * vec4(wp + n * u_shadowNormalBias, 1.0));
  if (vis >= 0.999) discard;
  vec4 lit = texelFetch(u_color, p, 0), shade = texelFetch(u_shade, p, 0);
  fragColor = vec4(softClip(mix(unClip(shade.rgb), unClip(lit.rgb), vis)), mix(shade.a, lit.a, vis));
}
)";

}  // namespace engine::shader_sources
