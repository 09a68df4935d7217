#pragma once

#include "engine/render/gl/gl_objects.h"

namespace engine {

/// All programs that a frame is drawn with.
struct Shaders {
    Shaders();

    /// Meshes under the sun and the sky, in fog.
    GpuProgram lit;
    GpuProgram litWithShadows;
    /// Meshes as the sun sees them.
    GpuProgram depth;
    GpuProgram sky;
    /// Unlit triangles, with and without a texture.
    GpuProgram textured;
    GpuProgram plain;
    GpuProgram blur;
    GpuProgram grade;
};

}  // namespace engine
