#pragma once

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

/// Sun, sky and fog.
struct Weather {
    Vec3 ToSun() const;

    /// Degrees above the horizon, and degrees to the right of the z axis.
    float sunHeight = 50;
    float sunHeading = -130;
    Color sunColor{0.56f, 0.5f, 0.38f};
    /// The light that reaches faces from above and from below, also in shadow.
    Color skyLight{0.6f, 0.65f, 0.76f};
    Color groundLight{0.48f, 0.45f, 0.44f};
    /// How far ahead of the camera the sun casts shadows.
    float shadowDistance = 80;

    Color zenithColor{0.2f, 0.52f, 0.95f};
    Color horizonColor{0.78f, 0.91f, 1};
    /// Things fade into the sky between these distances, and are not drawn beyond. An end of 0 means no fog.
    float fogStart = 0;
    float fogEnd = 0;
    /// Far hills and clouds around the origin, at any scale. They move with the camera and stay behind all else.
    std::shared_ptr<Mesh> backdrop;
};

/// Gives the scenes their weather. Of several, the one enabled last counts.
class Environment : public Component, public Weather {
public:
    static void Describe(Type<Environment>& type);

    /// A clear day when no environment is enabled.
    static const Weather& Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
