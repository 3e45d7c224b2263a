#pragma once
// The player's on-foot build: capsule, humanoid figure and animator, the on-foot controller and its orbit camera.
#include <array>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

constexpr int kPlayerLayer = 12;
// An invisible floor under the ocean's surface that only the player meets: what keeps a swimmer afloat.
constexpr int kSwimSurfaceLayer = 13;
// Where the swimmer floats: just below the height at which swimming starts.
constexpr float kSwimSurfaceTop = -6.75f;

// The player's animator controller: locomotion, crouch, jump and fall, swimming.
engine::AnimatorControllerPtr player_animator_controller();

// A limb drawn on each bone of a figure (skin, `shirt`, trousers and shoes), so the figure shows every pose.
void draw_figure(const std::array<engine::Transform*, engine::kHumanBoneCount>& bones, engine::Color shirt);

// The fighting states and parameters, added to the player's controller after its locomotion.
void add_combat_states(engine::AnimatorController& c);

// The states of getting into and out of a car, named this followed by the step number.
constexpr std::string_view kCarStatePrefix = "Car_";
void add_car_states(engine::AnimatorController& c);

// The states of getting on, riding and getting off a motorbike (after the car states, whose parameters they
// share); the jump-off and swim-out play the last.
constexpr const char* kBikeGetOnState = "Bike_GetOn";
constexpr const char* kBikeRideState = "Bike_Ride";
constexpr const char* kBikeGetOffState = "Bike_GetOff";
constexpr const char* kBikeNullState = "Bike_Null";
void add_bike_states(engine::AnimatorController& c);

// Gives the player object (named "Player", under a scene with "Main Camera") everything it needs on foot.
void build_player_on_foot(engine::GameObject* player);

} // namespace content
