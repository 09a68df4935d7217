#pragma once

#include "engine/render/gl/gl_objects.h"

namespace engine {

/// The most textures that one call of painting samples.
constexpr int MostTextures = 4;

/// All programs that a frame is drawn with.
struct Shaders {
    Shaders();

    /// Meshes under the sun and the sky, in fog.
    GpuProgram lit;
    GpuProgram litWithShadows;
    /// Meshes as the sun sees them.
    GpuProgram depth;
    GpuProgram sky;
    /// Unlit triangles that sample this many textures: each vertex names its own, or none.
    const GpuProgram& Paint(int textureCount) const { return paint[static_cast<std::size_t>(textureCount)]; }
    GpuProgram blur;
    GpuProgram grade;

private:
    std::vector<GpuProgram> paint;
};

}  // namespace engine
