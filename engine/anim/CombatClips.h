#pragma once
// Procedural clips of the shared humanoid skeleton for fighting: a three-punch combo, a slap, two swings of a
// held weapon, gun holds, shot loops, a reload and a throw. The attack clips raise "PlaySwing_SFX", "HitBox_On"
// and "HitBox_Off"; the shot, throw and reload clips raise the operations they are named after. Built once.
#include "engine/anim/AnimationClip.h"

namespace engine {

struct CombatClips {
    static AnimationClipPtr Punch(int step);      // 1 right jab, 2 left hook, 3 right uppercut
    static AnimationClipPtr Slap();
    static AnimationClipPtr MeleSwing(int step);  // 1 forehand, 2 overhead
    static AnimationClipPtr PistolHold();         // loops: the right arm forward, elbow soft
    static AnimationClipPtr RifleHold();          // loops: both arms on a long gun
    static AnimationClipPtr Fire();               // loops: one recoil and "Shoot" per cycle
    static AnimationClipPtr FireLauncher();       // once: "Shoot_Projectile", then "Reload_RPG"
    static AnimationClipPtr Throw();              // once: "Shoot_Projectile", then "Reload_Projectile"
    static AnimationClipPtr Reload();             // once: "Unload_Magazine", then "Load_Magazine"
};

} // namespace engine
