/*
 * Builds the on-foot touch controls and hands them to the player's ThirdPersonController.
 * build_player_controls adds the touch pad, stick and stamina gauge, then puts the movement
 * buttons in one panel that the controller can hide as a whole. It also sets up camera shake,
 * which build_player_combat later looks for on the same camera, so this build must come first.
 */
#include "content/PlayerControls.h"

#include "content/HudControls.h"
#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputButton.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FixedJoystick.h"
#include "game/player/ThirdPersonController.h"
#include "game/player/VircamShake.h"

using namespace engine;

namespace content {

namespace {

const Color kStickBack{0.1f, 0.12f, 0.16f, 0.45f};
const Color kStickKnob{0.85f, 0.88f, 0.95f, 0.8f};
const Color kGaugeBack{0.08f, 0.09f, 0.12f, 0.85f};
const Color kStamina = Color::rgba8(255, 200, 60);

// Bottom left, where the left thumb rests.
constexpr HudSpot kStick{{0, 0}, {290, 290}, 340};
// Less than half the stick's diameter of 340, which leaves the knob room to travel inside its
// base.
constexpr float kKnobDiameter = 150;
// Bottom right, under the right thumb: jump the largest, sprint beside it, crouch above.
constexpr HudSpot kJump{{1, 0}, {-200, 210}, 210};
// Offsets count from the bottom right corner, so negative x goes left. Sprint's centre is about
// 247 from Jump's while their radii add up to 180, leaving a gap of some 67; keep such gaps when
// resizing, or touches will overlap.
constexpr HudSpot kSprint{{1, 0}, {-440, 150}, 150};
constexpr HudSpot kCrouch{{1, 0}, {-200, 450}, 140};
// Above the stick, so both thumbs can fire while aiming.
constexpr HudSpot kShoot2{{0, 0}, {290, 620}, 150};

FixedJoystick* build_stick(Transform* panel) {
    Image* back = make_image("FixedJoystick", panel, kStickBack);
    back->shape = ImageShape::Circle;
    RectTransform* base = place(back->gameObject(), kStick.anchor, kStick.position, {kStick.diameter, kStick.diameter});
    Image* knob = make_image("Handle", back->transform(), kStickKnob);
    knob->shape = ImageShape::Circle;
    // The knob lets touches through to the base below it, which carries the FixedJoystick;
    // otherwise a thumb landing on the knob would miss the stick.
    knob->raycastTarget = false;
    RectTransform* handle = place(knob->gameObject(), {0.5f, 0.5f}, {}, {kKnobDiameter, kKnobDiameter});
    auto* stick = back->gameObject()->AddComponent<FixedJoystick>();
    stick->background = base;
    stick->handle = handle;
    return stick;
}

// The gauge under the health bar, with the stamina drink beside it.
void build_stamina(Transform* panel, ThirdPersonController* tpc) {
    Image* back = make_image("staminaBar", panel, kGaugeBack);
    back->raycastTarget = false;
    place(back->gameObject(), {0, 1}, {270, -250}, {360, 22});
    Image* fill = make_image("Fill", back->transform(), kStamina);
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    // The margin of 3 leaves the dark backing visible as a frame. The controller gets the fill,
    // not the backing, since the fill is the part that shrinks.
    stretch(fill->gameObject(), 3);
    tpc->staminaBar = fill;
    Ref<ThirdPersonController> t = tpc;
    Button* drink = menu_button("Stamina_Button", panel, "Drink", {0, 1}, {520, -290}, {120, 60});
    on_click(drink, tpc, [t] { t->RefillStamina(); });
}

void build_camera_shake(GameObject* camera) {
    auto* shake = camera->AddComponent<VircamShake>();
    // The follow camera is found by its name in the scene, so it must already exist under exactly
    // this name. If it doesn't, the lookup is skipped and noiseTarget just copies whatever
    // playerVirtualCamera holds.
    if (GameObject* follow = GameObject::Find("PlayerFollowCamera"))
        shake->playerVirtualCamera = follow->GetComponent<VirtualCamera>();
    shake->noiseTarget = shake->playerVirtualCamera;
}

} // namespace

// Without the controller or the Player_UI panel nothing is built, not even the camera shake.
void build_player_controls(GameObject* hud, GameObject* player, GameObject* camera) {
    auto* tpc = player->GetComponent<ThirdPersonController>();
    Transform* onFoot = hud->transform()->Find("Player_UI");
    if (!tpc || !onFoot) return;
    make_touch_pad(hud);
    tpc->joyStick = build_stick(onFoot);
    build_stamina(onFoot, tpc);

    // What swimming hides: one panel, so later controls that must go with them simply sit in it.
    GameObject* swimHidden = GameObject::Create("Swim_UI", onFoot);
    stretch(swimHidden);
    // Swim_UI is a list with this single panel in it, so a button placed elsewhere would stay on
    // screen when the panel is hidden.
    tpc->Swim_UI = {swimHidden};
    make_hold_button("Jump", swimHidden->transform(), "Jump", "Jump", kJump);
    tpc->sprintButon = make_hold_button("Sprint", swimHidden->transform(), "Sprint", "Sprint", kSprint)->gameObject();
    make_hold_button("Crouch", swimHidden->transform(), "Crouch", "Crouch", kCrouch);
    GameObject* shoot2 = make_hold_button("shoot_2", swimHidden->transform(), "Shoot", "Shoot", kShoot2)->gameObject();
    // The panel and this button are switched separately: showing the panel again after a swim
    // doesn't reveal the button unless it is active itself.
    shoot2->SetActive(false);   // shown while aiming
    tpc->shoot_2 = shoot2;

    build_camera_shake(camera);
}

} // namespace content
