/*
 * Enters screen passes in the list of enabled ones and takes them out again through the component
 * hooks, and describes the grading fields of the post-process volume.
 */
#include "engine/render/screen_pass.h"

#include "engine/render/frame/enabled.h"

namespace engine {

void ScreenPass::OnEnable() {
    Enabled<ScreenPass>.push_back(this);
}

void ScreenPass::OnDisable() {
    std::erase(Enabled<ScreenPass>, this);
}

void PostProcessVolume::Describe(Type<PostProcessVolume>& type) {
    type.Base<ScreenPass>();
    type.Field("saturation", &PostProcessVolume::saturation);
    type.Field("contrast", &PostProcessVolume::contrast);
    type.Field("vignette", &PostProcessVolume::vignette);
}

}  // namespace engine
