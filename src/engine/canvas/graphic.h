#pragma once

#include "engine/canvas/rectangle.h"
#include "engine/math/color.h"

namespace engine {

class QuadPainter;

/// Something that shows on a canvas. It gives its object a rectangle if there is none.
class Graphic : public Component {
public:
    static void Describe(Type<Graphic>& type);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    /// Whether a press on its rectangle stops here, however transparent it is.
    bool CatchesPointer() const { return catchesPointer; }
    void SetCatchesPointer(bool value) { catchesPointer = value; }

    Ref<Rectangle> GetRectangle() const { return rectangle; }
    Rect Area() const { return rectangle ? rectangle->Area() : Rect(); }

    /// Paints it in its object's space.
    virtual void Paint(QuadPainter& painter) const = 0;

protected:
    void OnAttach() override;
    virtual void OnResized() {}

private:
    Color color;
    bool catchesPointer = true;
    Ref<Rectangle> rectangle;
};

}  // namespace engine
