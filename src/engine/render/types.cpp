/*
 * Registers the engine's render types and the `CameraClear` values under text names, through one
 * `TypeModule` that lives for the length of the call.
 */
#include "engine/render/types.h"

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_pass.h"
#include "engine/render/shapes/recipe.h"
#include "engine/render/shapes/scatter.h"
#include "engine/render/texture.h"

namespace engine {

void RegisterRenderTypes() {
    TypeModule types("Engine");
    // The texts are paired with the values by hand, so a value added to `CameraClear` has no name
    // here until it gets its own pair.
    types.AddEnum<CameraClear>(
        "Engine.CameraClear",
        {{"Sky", CameraClear::Sky}, {"Color", CameraClear::Color}, {"Depth", CameraClear::Depth}});
    // Each name is a plain string that does not follow the class name: renaming a class in C++
    // leaves its registered name as it was, and changing the string changes what the type is
    // registered as.
    types.Add<Texture>("Engine.Texture");
    types.Add<Material>("Engine.Material");
    types.Add<Mesh>("Engine.Mesh");
    types.Add<Shape>("Engine.Shape");
    types.Add<Coat>("Engine.Coat");
    types.Add<Zone>("Engine.Zone");
    types.Add<LoftSection>("Engine.LoftSection");
    types.Add<Repetition>("Engine.Repetition");
    types.Add<ShapeRecipe>("Engine.ShapeRecipe");
    types.Add<SweepStrip>("Engine.SweepStrip");
    types.Add<ScatterRule>("Engine.ScatterRule");
    types.Add<Environment>("Engine.Environment");
    types.Add<Camera>("Engine.Camera");
    types.Add<ScreenPass>("Engine.ScreenPass");
    types.Add<PostProcessVolume>("Engine.PostProcessVolume");
    types.Add<Renderer>("Engine.Renderer");
    types.Add<MeshRenderer>("Engine.MeshRenderer");
    types.Add<BlobShadow>("Engine.BlobShadow");
    types.Add<ParticleSystem>("Engine.ParticleSystem");
    types.Add<RouteRenderer>("Engine.RouteRenderer");
    types.Add<Sweep>("Engine.Sweep");
    types.Add<Scatter>("Engine.Scatter");
    types.Add<Clearing>("Engine.Clearing");
}

}  // namespace engine
