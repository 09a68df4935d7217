#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/render/gl/gl_objects.h"

namespace engine {

/// The most textures that one call of painting samples.
constexpr int MostTextures = 4;

/// A program that is compiled when it is first used: each one that a frame never needs would keep a megabyte or more
/// of the driver's memory.
class LazyProgram {
public:
    LazyProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string defines = "",
                std::function<void(const GpuProgram&)> prepare = {});

    const GpuProgram& operator*() const;
    const GpuProgram* operator->() const { return &**this; }

private:
    std::string_view vertexSource;
    std::string_view fragmentSource;
    std::string defines;
    std::function<void(const GpuProgram&)> prepare;
    mutable std::optional<GpuProgram> program;
};

/// All programs that a frame is drawn with.
struct Shaders {
    Shaders();

    /// Meshes under the sun and the sky, in fog.
    LazyProgram lit;
    LazyProgram litWithShadows;
    /// Meshes as the sun sees them.
    LazyProgram depth;
    LazyProgram sky;
    /// Unlit triangles that sample this many textures: each vertex names its own, or none.
    const GpuProgram& Paint(int textureCount) const { return *paint[static_cast<std::size_t>(textureCount)]; }
    LazyProgram blur;
    LazyProgram grade;

private:
    std::vector<LazyProgram> paint;
};

}  // namespace engine
