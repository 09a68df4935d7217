#pragma once

#include <memory>

#include "engine/math/color.h"

namespace engine {
class Object;
}

namespace Halvenir::Effects::Internal {

/// Whatever gives an object its colour, behind one face.
class RenderInfo {
public:
    /// For the object's canvas group, else its graphic, else its renderer; null when it has none of them.
    static std::unique_ptr<RenderInfo> Find(const engine::Object& object);

    virtual ~RenderInfo() = default;

    virtual engine::Color Color() const = 0;
    virtual void SetColor(const engine::Color& color) = 0;
    virtual float Alpha() const { return Color().a; }
    virtual void SetAlpha(float alpha) { SetColor(Color().WithAlpha(alpha)); }
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

}  // namespace Halvenir::Effects::Internal
