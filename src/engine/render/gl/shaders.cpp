/*
 * Pairs GLSL sources into the programs that draw meshes, shadow depth, sky, painted triangles,
 * blur and grading. The Shaders constructor only records which texts and defines belong together;
 * compiling waits until a LazyProgram is first dereferenced, which needs a graphics context.
 * Defines go in front of both stages, so SHADOWS adds the same variables to the vertex outputs and
 * the fragment inputs. Sky, blur and grade share a vertex shader without inputs, which derives its
 * three corners from the vertex number.
 */
#include "engine/render/gl/shaders.h"

#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

/// Fog takes the colour of the sky behind it, so that far things fade out instead of ending in a silhouette.
const std::string SkyColor = R"(
uniform vec3 zenithColor, horizonColor;
vec3 SkyColor(vec3 ray) {
    float lowness = 1.0 - clamp(ray.y * inversesqrt(dot(ray, ray)), 0.0, 1.0);
    lowness *= lowness;
    return mix(zenithColor, horizonColor, lowness * lowness);
}
)";

/// A face is lit once, at its last vertex, which leaves little to do for each pixel.
const std::string LitVertex = SkyColor + R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 faceNormal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 emission;
layout(location = 4) in vec4 surface;
uniform mat4 viewProjection, worldToShadowMap;
uniform vec3 eye, forward, toSun, sunColor, skyLight, groundLight;
uniform vec2 fogStartAndRate;
flat out vec4 sunlit;
out vec4 fog;
#ifdef SHADOWS
flat out vec3 shaded;
out vec3 shadowPoint;
#endif

void main() {
    float glow = surface.x, gloss = surface.y, fogginess = surface.z;
    vec3 normal = normalize(faceNormal);
    vec3 mirrored = reflect(forward, normal);
    float sunAngle = max(dot(normal, toSun), 0.0);
    float glint = pow(max(dot(mirrored, toSun), 0.0), 6.0) * min(sunAngle * 4.0, 1.0);
    float sheen = mix(0.4, 0.1, abs(dot(forward, normal))) * smoothstep(-0.4, 0.3, mirrored.y);

    vec3 ambient = color.rgb * mix(groundLight, skyLight, normal.y * 0.5 + 0.5);
    ambient = mix(ambient, SkyColor(mirrored), gloss * gloss * sheen);
    ambient = mix(ambient, color.rgb, glow) + emission.rgb;
    vec3 direct = (color.rgb * sunAngle + glint * gloss * 0.6) * sunColor * (1.0 - glow);
    sunlit = vec4(ambient + direct, color.a);

    vec3 ray = position - eye;
    float thickness = (dot(ray, forward) - fogStartAndRate.x) * fogStartAndRate.y;
    fog = vec4(SkyColor(ray + forward * 0.001), thickness * fogginess);
#ifdef SHADOWS
    shaded = ambient;
    shadowPoint = (worldToShadowMap * vec4(position, 1.0)).xyz;
#endif
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Shadow removes only direct light: shaded still holds the ambient light, glow and emission.
// Sunlight() averages four comparisons, then fades to full light towards the border of the map,
// beyond which nothing is known. At x = 0.95, with y and z at 0.5, edge is 0.9, so about 65% of
// the result is full light whatever the map says. Fog is clamped for each pixel, since clamping at
// the vertices would change the ramp between them. Colour leaves multiplied by alpha.
constexpr std::string_view LitFragment = R"(
flat in vec4 sunlit;
in vec4 fog;
out vec4 pixel;
#ifdef SHADOWS
flat in vec3 shaded;
in vec3 shadowPoint;
uniform highp sampler2DShadow shadowMap;
uniform float shadowTexel;

float Sunlight() {
    vec3 a = vec3(0.7, 0.3, 0.0) * shadowTexel, b = vec3(-0.3, 0.7, 0.0) * shadowTexel;
    float light = texture(shadowMap, shadowPoint + a) + texture(shadowMap, shadowPoint - a) +
                  texture(shadowMap, shadowPoint + b) + texture(shadowMap, shadowPoint - b);
    vec3 edge = abs(shadowPoint * 2.0 - 1.0);
    return mix(light * 0.25, 1.0, smoothstep(0.75, 1.0, max(length(edge.xy), edge.z)));
}
#endif

void main() {
#ifdef SHADOWS
    vec3 color = mix(shaded, sunlit.rgb, Sunlight());
#else
    vec3 color = sunlit.rgb;
#endif
    pixel = vec4(mix(color, fog.rgb, clamp(fog.a, 0.0, 1.0)) * sunlit.a, sunlit.a);
}
)";

// Position has location 0 here as in the lit vertex shader, so one vertex layout can serve both
// passes.
constexpr std::string_view DepthVertex = R"(
layout(location = 0) in vec3 position;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * vec4(position, 1.0); }
)";

constexpr std::string_view DepthFragment = "void main() {}";

// The texture number arrives as a float and must reach the fragment shader flat, since
// interpolating between 0 and 2 would pick texture 1 midway. A number without a texture, such as
// -1, paints the vertex colour alone.
constexpr std::string_view PaintVertexSource = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
layout(location = 3) in float vertexTexture;
uniform mat4 viewProjection;
out vec2 uv;
out vec4 color;
flat out int picture;
void main() {
    uv = vertexUv;
    color = vertexColor;
    picture = int(vertexTexture);
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

/// A texture is chosen by a branch that a whole triangle takes alike, and sampled a little sharper than its size.
constexpr std::string_view PaintFragment = R"(
in vec2 uv;
in vec4 color;
flat in int picture;
out vec4 pixel;
#if TEXTURES > 0
uniform sampler2D pictures[TEXTURES];
#endif

vec4 Sample() {
#if TEXTURES == 1
    vec4 sampled = texture(pictures[0], uv, -0.3);
    return picture == 0 ? sampled : vec4(1.0);
#else
#if TEXTURES > 1
    if (picture == 0) return texture(pictures[0], uv, -0.3);
    if (picture == 1) return texture(pictures[1], uv, -0.3);
#endif
#if TEXTURES > 2
    if (picture == 2) return texture(pictures[2], uv, -0.3);
#endif
#if TEXTURES > 3
    if (picture == 3) return texture(pictures[3], uv, -0.3);
#endif
    return vec4(1.0);
#endif
}

void main() { pixel = color * Sample(); }
)";

/// One triangle that covers the screen, at the far plane.
constexpr std::string_view FullScreenVertex = R"(
uniform vec3 forward, right, up;
out vec2 uv;
out vec3 ray;
void main() {
    uv = vec2(gl_VertexID >> 1, gl_VertexID & 1) * 2.0;
    vec2 corner = uv * 2.0 - 1.0;
    ray = forward + right * corner.x + up * corner.y;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ray needs no normalizing, as SkyColor divides by its length. A level ray gives the horizon
// colour and one straight up the zenith colour; at 30 degrees up, lowness is 0.5 and only 1/16 of
// the horizon colour is left.
const std::string SkyFragment = SkyColor + R"(
in vec3 ray;
out vec4 pixel;
void main() { pixel = vec4(SkyColor(ray), 1.0); }
)";

// The four samples lie on the diagonals and weigh 0.25 each, so an even area keeps its brightness.
constexpr std::string_view BlurFragment = R"(
uniform sampler2D image;
uniform vec2 reach;
in vec2 uv;
out vec4 pixel;
void main() {
    vec2 across = vec2(reach.x, -reach.y);
    pixel = 0.25 * (texture(image, uv + reach) + texture(image, uv - reach) +
                    texture(image, uv + across) + texture(image, uv - across));
}
)";

// Saturation 1, contrast 1 and vignette 0 leave the picture unchanged. Saturation 0 gives grey,
// and contrast 0 gives middle grey everywhere. The corners are about 0.71 from the centre, so they
// lose about 91% of the vignette amount.
constexpr std::string_view GradeFragment = R"(
uniform sampler2D image;
uniform float saturation, contrast, vignette;
in vec2 uv;
out vec4 pixel;
void main() {
    vec4 source = texture(image, uv);
    vec3 color = mix(vec3(dot(source.rgb, vec3(0.299, 0.587, 0.114))), source.rgb, saturation);
    color = mix(vec3(0.5), color, contrast);
    pixel = vec4(color * (1.0 - vignette * smoothstep(0.3, 0.8, distance(uv, vec2(0.5)))), source.a);
}
)";

}  // namespace

// The sources are kept as views, so their text must outlive this object; the constants above do.
// The defines are owned, because callers may pass a temporary string.
LazyProgram::LazyProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string defines,
                         std::function<void(const GpuProgram&)> prepare)
    : vertexSource(vertexSource),
      fragmentSource(fragmentSource),
      defines(std::move(defines)),
      prepare(std::move(prepare)) {}

const GpuProgram& LazyProgram::operator*() const {
    // If compiling throws, the program stays empty and the next use tries again. The preparation
    // runs once, and it may change which program is in use, so dereference a program before
    // relying on another one being current.
    if (!program) {
        program.emplace(vertexSource, fragmentSource, defines);
        if (prepare) prepare(*program);
    }
    return *program;
}

Shaders::Shaders()
    : lit(LitVertex, LitFragment),
      litWithShadows(LitVertex, LitFragment, "#define SHADOWS"),
      depth(DepthVertex, DepthFragment),
      sky(FullScreenVertex, SkyFragment),
      blur(FullScreenVertex, BlurFragment),
      grade(FullScreenVertex, GradeFragment) {
    static_assert(MostTextures <= 4, "The paint shader chooses among at most four textures");
    // The loop includes both ends, so that the program for n textures sits at index n, where Paint
    // looks for it. Zero needs its own program because GLSL has no empty arrays.
    for (int count = 0; count <= MostTextures; ++count) {
        // Captures the count by value, as it runs long after the loop has ended. With two textures
        // it sets pictures[0] to unit 0 and pictures[1] to unit 1; the program remembers this, so
        // once is enough.
        const auto nameUnits = [count](const GpuProgram& program) {
            program.Use();
            for (int unit = 0; unit < count; ++unit) program.Set(fmt::format("pictures[{}]", unit).c_str(), unit);
        };
        paint.emplace_back(PaintVertexSource, PaintFragment, "#define TEXTURES " + std::to_string(count), nameUnits);
    }
}

}  // namespace engine
