#pragma once
// Procedural clips of the shared humanoid skeleton for a character on foot: standing, walking to sprinting,
// jumping and falling, crouching, wading and swimming, and getting up off the ground. Built once and shared.
#include "engine/anim/AnimationClip.h"

namespace engine {

struct HumanoidClips {
    // A swimmer's feet rest on a floor 1.75 m under the surface; the swimming clips lift the hips this far above
    // their standing height, so the head and shoulders ride above the water and the rest stays in it.
    static constexpr float kSwimHipsLift = 0.65f;
    static constexpr float kTreadHipsLift = 0.45f;
    // Degrees the body leans forward: lying along the surface while stroking, nearly upright while treading.
    static constexpr float kSwimTilt = 60;
    static constexpr float kTreadTilt = 15;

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
    // Once each: from lying on the back (head toward -z, so the figure stands up facing its feet) or on the
    // front (head toward +z) to standing at rest. Their first frames are the poses a ragdoll is blended into.
    static AnimationClipPtr StandUpFaceUp();
    static AnimationClipPtr StandUpFaceDown();

    // Pedestrians, moved by their root motion alone (forward speeds in the names' comments).
    static AnimationClipPtr NpcWalk(bool female);   // 1.5 m/s
    static AnimationClipPtr NpcRun();               // 5 m/s
    static AnimationClipPtr NpcInjuredWalk();       // 1 m/s, limping and holding the side
    // Once each: the reaction to a melee hit, 0 to 4 (1 from behind, 2 from the left, 3 from the right or front,
    // 4 a knock-down); any other id gives 0.
    static AnimationClipPtr NpcHurt(int id);
    // In place: 0 waiting at a kerb, 1 to 3 idle actions (phone, looking round, stretching), 6 seated; any
    // other id gives 0.
    static AnimationClipPtr NpcAction(int id);
    // Once each, stepping in a little: fist strikes 0 to 2 (a straight right, a left hook, an uppercut) and
    // strikes with a club or bat held in the right hand (overhead, sideways, a backhand); any other id gives 0.
    // The blow lands between kNpcStrikeFrom and kNpcStrikeTo of the clip.
    static AnimationClipPtr NpcFistStrike(int id);
    static AnimationClipPtr NpcWeaponStrike(int id);
    static constexpr int kNpcStrikeCount = 3;
    static constexpr float kNpcStrikeFrom = 0.3f, kNpcStrikeTo = 0.6f;
    // A gun in the right hand: held low at the side, raised to the eye with the left hand under it, and one shot's
    // recoil from the aim (the shot leaves at kNpcShotAt).
    static AnimationClipPtr NpcGunHold();
    static AnimationClipPtr NpcGunAim();
    static AnimationClipPtr NpcGunShot();
    static constexpr float kNpcShotAt = 0.1f;
    // Getting into a car from its right side, sitting at the wheel (looping) and getting out; in place.
    static AnimationClipPtr CarOpenDoor();
    static AnimationClipPtr CarGetIn();
    static AnimationClipPtr CarCloseDoor();
    static AnimationClipPtr CarSit();
    static AnimationClipPtr CarGetOut();
    // Riding a motorbike, in place: getting on from its left (the right leg swung over the seat), sitting at
    // a stop with the left foot down, riding with both feet up, leaning into a curve, standing on the rests in
    // the air, and getting off to the left. Seated, the hips sit this far below their standing height.
    static constexpr float kBikeHipsDrop = 0.02f;
    static AnimationClipPtr BikeGetOn();
    static AnimationClipPtr BikeStop();
    static AnimationClipPtr BikeRide();
    static AnimationClipPtr BikeLean(bool right);
    static AnimationClipPtr BikeAir();
    static AnimationClipPtr BikeGetOff();
    // An officer leaving the back of a police car from the seated pose: 0 climbs down, 1 hops down.
    static AnimationClipPtr NpcGetOut(int type);
    static constexpr float kNpcGetOutLength = 2;
    static constexpr int kNpcHurtCount = 5;
    static constexpr int kNpcSeatedAction = 6;
};

} // namespace engine
