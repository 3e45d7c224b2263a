#pragma once
// Procedural clips of the shared humanoid skeleton for a character on foot: standing, walking to sprinting,
// jumping and falling, crouching, wading and swimming. Built once and shared.
#include "engine/anim/AnimationClip.h"

namespace engine {

struct HumanoidClips {
    static AnimationClipPtr Idle();
    static AnimationClipPtr Walk();
    static AnimationClipPtr Run();
    static AnimationClipPtr Sprint();
    static AnimationClipPtr Jump();        // once: the take-off
    static AnimationClipPtr Fall();        // loops while airborne
    static AnimationClipPtr Land();        // once
    static AnimationClipPtr Crouch();      // crouched, still
    static AnimationClipPtr CrouchWalk();
    static AnimationClipPtr Wade();        // walking in water to the waist
    static AnimationClipPtr SwimIdle();    // treading water; raises "Play_SwimSFX" twice a cycle
    static AnimationClipPtr Swim();        // strokes; raises "Play_SwimSFX" twice a cycle
};

} // namespace engine
