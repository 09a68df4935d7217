/*
 * Ties a graphic to its object's rectangle on attaching, so that each resize reaches `OnResized`,
 * and describes its colour and pointer settings.
 */
#include "engine/canvas/graphic.h"

namespace engine {

void Graphic::Describe(Type<Graphic>& type) {
    type.Field("color", &Graphic::color);
    type.Field("catchesPointer", &Graphic::catchesPointer);
    type.Method("SetColor", &Graphic::SetColor);
    type.Method("SetAlpha", &Graphic::SetAlpha);
}

void Graphic::OnAttach() {
    rectangle = Rectangle::Of(Owner());
    rectangle->Resized.Add(this, &Graphic::OnResized);
}

}  // namespace engine
