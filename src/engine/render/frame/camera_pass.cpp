/*
 * Draws the picture of one camera in a fixed order: shadow map, opaque things, sky, blended
 * things. Before that it collects what the renderers submit, merges loose meshes into one stream
 * and sorts the blended items into steps. Blended meshes go into the same stream as opaque ones,
 * so both must be appended before the single upload. The queue, the stream ranges and the sun's
 * view are members that the later stages read, so `Draw` must fill them first.
 */
#include "engine/render/frame/camera_pass.h"

#include <GLES3/gl3.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/render/environment.h"
#include "engine/render/frame/enabled.h"
#include "engine/render/renderer.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

constexpr int ShadowMapSide = 2048;
constexpr RasterState Opaque{.testsDepth = true, .writesDepth = true, .skipsBackFaces = true};

/// The sun looks at the ground ahead of the camera. Its view moves in whole texels, or shadows would shimmer.
Mat4 SunViewProjection(const Object& eye, const Weather& weather) {
    // A shadow distance of 80 gives a square 96 across, centred 28 ahead of the eye, so it reaches
    // from 20 behind to 76 ahead along the view.
    const float radius = weather.shadowDistance * 0.6f;
    const float texel = 2 * radius / ShadowMapSide;
    const Quat rotation = LookRotation(-weather.ToSun());
    const Vec3 focus = eye.Position() + eye.Forward() * (weather.shadowDistance * 0.35f);
    // The focus is turned into the sun's own axes, rounded to whole texels there, and turned back.
    const Vec3 centre = rotation * (glm::round(Inverse(rotation) * focus / texel) * texel);
    return glm::orthoLH_NO(-radius, radius, -radius, radius, -3 * radius, 3 * radius) *
           glm::inverse(Compose(centre, rotation, Vec3(1)));
}

/// Grows a mesh around the eye until it nearly touches the far plane.
Mat4 BackdropPlacement(const Mesh& backdrop, const Camera& camera) {
    // The largest extent on each axis bounds the distance of every corner. Extents of 3, 4 and 0
    // give a length of 5, so a far plane of 1000 scales the mesh by 200.
    const Vec3 reach = glm::max(glm::abs(backdrop.LocalBounds().min), glm::abs(backdrop.LocalBounds().max));
    return Compose(camera.Owner().Position(), Quat(), Vec3(camera.farPlane / Length(reach)));
}

void SetSky(const GpuProgram& program, const Weather& weather) {
    program.Set("zenithColor", weather.zenithColor);
    program.Set("horizonColor", weather.horizonColor);
}

}  // namespace

void CameraPass::Draw(const Camera& camera, const GpuTexture& target) {
    const Weather& weather = camera.environment ? *camera.environment : Environment::Current();
    const bool hasShadows = Graphics::QualityLevel() == Quality::High && Graphics::HasShadows() &&
                            weather.shadowDistance > 0 && camera.clear != CameraClear::Depth;
    // Later stages also take its presence as the sign that shadows are on.
    sunViewProjection = hasShadows ? std::optional(SunViewProjection(camera.Owner(), weather)) : std::nullopt;

    Collect(camera, weather);
    StreamOpaqueMeshes();
    ScheduleBlended();
    if (stream.IndexCount() > 0) stream.UploadTo(gpuStream);
    if (hasShadows) DrawShadowMap();

    // The shadow map begins a picture of its own, so the target's must begin after it. Without a
    // colour the earlier cameras' picture is kept.
    target.BeginPicture(camera.clear == CameraClear::Depth ? std::nullopt : std::optional(camera.background));
    const GpuProgram& lit = PrepareLighting(camera, weather);
    DrawOpaque();
    if (camera.clear == CameraClear::Sky) DrawSky(camera, weather);
    DrawBlended(lit, camera.ViewProjection());
}

void CameraPass::Collect(const Camera& camera, const Weather& weather) {
    queue.Begin(camera, weather, sunViewProjection);
    for (Renderer* renderer : Enabled<Renderer>) {
        if (!camera.layers.Contains(renderer->Owner().Layer())) continue;
        Contain(renderer->Name(), [&] { renderer->Submit(queue); });
    }
    for (PaintSource* source : Enabled<PaintSource>) {
        Contain("painting the world", [&] { source->PaintWorld(camera, queue.Paint()); });
    }
    if (weather.backdrop && camera.clear == CameraClear::Sky) {
        // Seen by the camera alone, so the hills cast no shadows.
        queue.Add(*weather.backdrop, BackdropPlacement(*weather.backdrop, camera), {.takesFog = false},
                  {SeenBy::Camera});
    }
}

void CameraPass::StreamOpaqueMeshes() {
    stream.Clear();
    // Putting the shared meshes in the middle gives camera and sun one unbroken range each. With
    // 300, 500 and 100 indices the ends are 300, 800 and 900: the camera draws the first 800, the
    // sun the last 600. `DrawOpaque` and `DrawShadowMap` rely on this order and on the values of
    // `SeenBy` matching it.
    for (const SeenBy party : {SeenBy::Camera, SeenBy::Both, SeenBy::Sun}) {
        for (const DrawQueue::MeshItem& item : queue.opaqueMeshes) {
            if (item.sight.seenBy == party) stream.Append(*item.mesh, item.placement, item.look);
        }
        streamEnds[static_cast<std::size_t>(party)] = stream.IndexCount();
    }
}

void CameraPass::ScheduleBlended() {
    blendedItems.clear();
    const auto addItem = [&](int itemQueue, const Vec3& position) {
        const float distance = Dot(position - queue.eye, queue.forward);
        // A distance that is not a number would break the ordering that the sort needs. The index
        // counts meshes first and paint runs after them: with 5 meshes, index 7 is run 2.
        blendedItems.push_back({itemQueue, std::isfinite(distance) ? distance : 0, blendedItems.size()});
    };
    for (const DrawQueue::MeshItem& item : queue.blendedMeshes) addItem(item.look.BlendedQueue(), item.placement[3]);
    for (const PaintList::Run& run : queue.paint.Runs()) addItem(run.queue, run.position);
    // Lower queues go first, and within a queue the farthest, so that nearer things blend over
    // them. The index settles ties in order of submission, since this sort is not stable.
    std::ranges::sort(blendedItems, {},
                      [](const BlendedItem& item) { return std::tuple(item.queue, -item.distance, item.index); });

    blendedSteps.clear();
    for (const BlendedItem& item : blendedItems) {
        if (item.index < queue.blendedMeshes.size()) {
            ScheduleMesh(queue.blendedMeshes[item.index]);
            continue;
        }
        PaintList::Run run = queue.paint.Runs()[item.index - queue.blendedMeshes.size()];
        // Only a paint step directly before may be offered for joining; past a mesh step, the
        // drawing order would change.
        const bool followsPaint = !blendedSteps.empty() && blendedSteps.back().isPaint;
        if (!queue.paint.Schedule(run, followsPaint ? &blendedSteps.back().run : nullptr)) {
            blendedSteps.push_back({run, true, false});
        }
    }
    queue.paint.Upload();
}

void CameraPass::ScheduleMesh(const DrawQueue::MeshItem& item) {
    // A solid mesh that only wants a later queue must still hide its own far parts.
    const bool writesDepth = item.look.Alpha() >= 1;
    // Neighbouring meshes share a step, and so one draw call, until paint comes between or depth
    // writing changes.
    if (blendedSteps.empty() || blendedSteps.back().isPaint || blendedSteps.back().writesDepth != writesDepth) {
        blendedSteps.push_back({{}, false, writesDepth});
        blendedSteps.back().run.firstIndex = stream.IndexCount();
    }
    stream.Append(*item.mesh, item.placement, item.look);
    PaintList::Run& range = blendedSteps.back().run;
    // The range stays unbroken because nothing else is appended to the stream while a step is
    // open.
    range.indexCount = stream.IndexCount() - range.firstIndex;
}

void CameraPass::DrawShadowMap() {
    // Pushing the casters back by their slope keeps a face from shadowing itself.
    constexpr float SlopeBias = 2.5f;
    constexpr float ConstantBias = 4;

    // Made when first needed, then kept for later pictures.
    if (!shadowMap) shadowMap.emplace(GpuTexture::Kind::ShadowMap, ShadowMapSide, ShadowMapSide);
    shadowMap->BeginPicture();
    RasterState{.testsDepth = true, .writesDepth = true}.Apply();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(SlopeBias, ConstantBias);
    shaders.depth->Use();
    shaders.depth->Set("viewProjection", *sunViewProjection);

    gpuStream.Draw(streamEnds[0], streamEnds[2] - streamEnds[0]);
    for (const DrawQueue::BatchItem& item : queue.batches) {
        if (item.sight.CastsShadow()) item.batch->OnGpu(item.look, scratch).DrawAll();
    }
    // OpenGL keeps this setting, so without the reset the visible surfaces would be shifted as
    // well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

const GpuProgram& CameraPass::PrepareLighting(const Camera& camera, const Weather& weather) const {
    constexpr float ShortestFog = 0.01f;
    const GpuProgram& program = sunViewProjection ? *shaders.litWithShadows : *shaders.lit;
    program.Use();
    program.Set("viewProjection", camera.ViewProjection());
    program.Set("eye", queue.eye);
    program.Set("forward", queue.forward);
    program.Set("toSun", weather.ToSun());
    program.Set("sunColor", weather.sunColor);
    program.Set("skyLight", weather.skyLight);
    program.Set("groundLight", weather.groundLight);
    // A start of 50 and an end of 150 give a rate of 0.01 per metre. The minimum avoids a division
    // by zero when both are equal, and a rate of 0 turns fog off.
    const float fogRate = weather.fogEnd > 0 ? 1 / std::max(weather.fogEnd - weather.fogStart, ShortestFog) : 0;
    program.Set("fogStartAndRate", Vec2(weather.fogStart, fogRate));
    SetSky(program, weather);
    if (sunViewProjection) {
        // Halving and adding a half takes clip coordinates from -1..1 to the 0..1 of texture
        // coordinates and depth.
        program.Set("worldToShadowMap", Compose(Vec3(0.5f), Quat(), Vec3(0.5f)) * *sunViewProjection);
        program.Set("shadowTexel", 1.0f / ShadowMapSide);
        shadowMap->BindForReading();
    }
    return program;
}

void CameraPass::DrawOpaque() {
    Opaque.Apply();
    gpuStream.Draw(0, streamEnds[1]);
    // Near things go first, so that what they hide is never shaded.
    std::ranges::sort(queue.batches, {}, &DrawQueue::BatchItem::distance);
    for (const DrawQueue::BatchItem& item : queue.batches) {
        if (item.sight.IsInView()) item.batch->OnGpu(item.look, scratch).DrawAll();
    }
}

void CameraPass::DrawSky(const Camera& camera, const Weather& weather) const {
    const Mat4 projection = camera.Projection();
    // The sky comes after the opaque things and tests depth, so it is not shaded where they cover
    // it.
    RasterState{.testsDepth = true}.Apply();
    shaders.sky->Use();
    shaders.sky->Set("forward", queue.forward);
    // Dividing by the diagonal gives half the view's width and height at distance 1. At 60 degrees
    // `projection[1][1]` is about 1.73, so `up` gets a length of 0.58.
    shaders.sky->Set("right", camera.Owner().Right() / projection[0][0]);
    shaders.sky->Set("up", camera.Owner().Up() / projection[1][1]);
    SetSky(*shaders.sky, weather);
    GpuTriangles::DrawFullScreen();
}

void CameraPass::DrawBlended(const GpuProgram& lit, const Mat4& viewProjection) {
    for (const auto& [run, isPaint, writesDepth] : blendedSteps) {
        RasterState{!run.brush.isOnTop, writesDepth, !isPaint, true}.Apply();
        if (isPaint) {
            queue.paint.Draw(run, shaders, viewProjection);
            continue;
        }
        // A paint step in between uses other shaders, so the program and the shadow map are bound
        // again for each mesh step.
        lit.Use();
        if (sunViewProjection) shadowMap->BindForReading();
        gpuStream.Draw(run.firstIndex, run.indexCount);
    }
}

}  // namespace engine
