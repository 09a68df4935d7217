/*
 * Turns the shared animator words into integer hashes at compile time, so no text is hashed while
 * the game runs. Only the quoted text sets a value, so a change there must match the animators'
 * content.
 */
#pragma once

#include "engine/animation/animator.h"

/// The tags and triggers that the animators of the screens share.
namespace AnimatorTagHash {

inline constexpr int Enable = engine::Animator::Hash("Enable");
inline constexpr int Enabling = engine::Animator::Hash("Enabling");
inline constexpr int Disable = engine::Animator::Hash("Disable");
inline constexpr int Disabling = engine::Animator::Hash("Disabling");
inline constexpr int RightToCenter = engine::Animator::Hash("RightToCenter");
inline constexpr int LeftToCenter = engine::Animator::Hash("LeftToCenter");
inline constexpr int CenterToRight = engine::Animator::Hash("CenterToRight");
inline constexpr int CenterToLeft = engine::Animator::Hash("CenterToLeft");

}  // namespace AnimatorTagHash
