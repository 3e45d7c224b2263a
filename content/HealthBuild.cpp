/*
 * Gives the player its health and builds what shows or restores it: a gauge, a medical kit button,
 * a revive offer and a death screen. build_player_health links Player_Health to the animator,
 * component hub, ragdoll and blocker body already on the player, then hands it the UI parts, whose
 * buttons call back into it or into Revive. Links whose object is not found are skipped without an
 * error, so running this before the player is built on foot yields a player with some of them
 * missing.
 */
#include "content/HealthBuild.h"

#include <string>

#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/CharacterComponents.h"
#include "game/player/Player_ContactRelay.h"
#include "game/player/Player_Health.h"
#include "game/player/RagDoll.h"
#include "game/player/Revive.h"

using namespace engine;

namespace content {

namespace {

const Color kGaugeBack{0.08f, 0.09f, 0.12f, 0.85f};

// Hands back the fill, since healthBar has to be the image whose fill amount follows the health;
// the backing stays at full width.
Image* build_gauge(Transform* panel) {
    Image* back = make_image("HealthBar", panel, kGaugeBack);
    back->raycastTarget = false;
    place(back->gameObject(), {0, 1}, {270, -200}, {360, 30});
    Image* fill = make_image("Fill", back->transform(), Color::green());
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    stretch(fill->gameObject(), 3);
    return fill;
}

// The revive offer: the countdown ring and number, the paid revive and the advertised one.
GameObject* build_revive_screen(Transform* canvas, Player_Health* health) {
    GameObject* screen = make_panel("ReviveScreen", canvas, Color{0, 0, 0, 0.6f});
    // Sits on the screen itself, so showing the screen also brings the component to life, and
    // hiding it stops both.
    auto* revive = screen->AddComponent<Revive>();
    revive->player_Health = health;
    Text* title = make_text("Title", screen->transform(), "Revive?", 64, Color::rgba8(255, 200, 60));
    place(title->gameObject(), {0.5f, 0.5f}, {0, 330}, {800, 100});
    Image* ring = make_image("TimerRing", screen->transform(), Color::rgba8(255, 200, 60));
    ring->shape = ImageShape::Circle;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->raycastTarget = false;
    place(ring->gameObject(), {0.5f, 0.5f}, {0, 110}, {240, 240});
    // A child of the ring and stretched over it, so the number stays centred if the ring is moved
    // or resized.
    Text* number = make_text("TimerText", ring->transform(), "4", 96);
    stretch(number->gameObject());
    revive->timerIMG = ring;
    revive->timerText = number;

    Ref<Revive> r = revive;
    Button* pay = menu_button("Pay_To_Revive", screen->transform(), "Revive $" + std::to_string(kRevivePrice),
                              {0.5f, 0.5f}, {-230, -140}, {400, 110});
    // The label above and this charge both read kRevivePrice, so the price shown is the price
    // asked: "Revive $500" and 500.
    on_click(pay, revive, [r] { r->Pay_To_Revive(kRevivePrice); });
    Button* ad = menu_button("Watch_Ad_To_Revive", screen->transform(), "Watch Ad", {0.5f, 0.5f}, {230, -140},
                             {400, 110});
    on_click(ad, revive, [r] { r->Watch_Ad_To_Revive(); });
    screen->SetActive(false);
    return screen;
}

// Display only: it has no button, so whatever shows it must also move the game on.
GameObject* build_dead_screen(Transform* canvas) {
    GameObject* screen = make_panel("DeadScreen", canvas, Color{0.3f, 0, 0, 0.35f});
    Text* line = make_text("Title", screen->transform(), "Wasted", 96, Color::rgba8(220, 40, 40));
    place(line->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 140});
    screen->SetActive(false);
    return screen;
}

} // namespace

void build_player_health(GameObject* hud, GameObject* player) {
    auto* health = player->GetComponent<Player_Health>();
    // A component already on the player is reused and set up again rather than doubled.
    if (!health) health = player->AddComponent<Player_Health>();
    health->maxHealth = 100;
    health->Anim = player->GetComponent<Animator>();
    auto* hub = player->GetComponent<CharacterComponents>();
    health->CC = hub;
    if (hub) {
        hub->player_Health = health;
        // Copies the hub's pointer as it stands now, so the hub must already have its ragdoll; one
        // assigned later would not reach the health.
        health->ragDoll = hub->ragDoll;
    }
    if (Transform* model = player->transform()->Find("PlayerModel")) health->boneRoot = model;
    health->Main_Canvas = hud;
    // Cars meet the blocker body, not the player's root.
    if (Transform* blocker = player->transform()->Find("CollisionBlocker")) {
        auto* relay = blocker->gameObject()->GetComponent<Player_ContactRelay>();
        // An existing relay is kept, so one hit on the blocker is not passed on twice.
        if (!relay) relay = blocker->gameObject()->AddComponent<Player_ContactRelay>();
        relay->health = health;
    }
    ClipLibrary& lib = Audio::clips();
    health->die = lib.get("death_male");
    health->hurtSFX = lib.bank("hurt_male");

    Transform* onFoot = hud->transform()->Find("Player_UI");
    // Falls back to the HUD's root when there is no on-foot panel, so the gauge and the kit button
    // still have a parent.
    Transform* panel = onFoot ? onFoot : hud->transform();
    health->healthBar = build_gauge(panel);
    Ref<Player_Health> h = health;
    Button* kit = menu_button("MedKit_Button", panel, "+", {0, 1}, {500, -200}, {80, 80});
    on_click(kit, health, [h] { h->RefillHealth(); });

    // Their own canvas: the HUD canvas is hidden at death.
    GameObject* canvas = make_canvas("Health_Screens", 15);
    // Built after the health component because the Revive on it needs that pointer. Both screens
    // come back hidden and are kept on the health, which can then show them.
    health->ReviveScreen = build_revive_screen(canvas->transform(), health);
    health->DeadScreen = build_dead_screen(canvas->transform());
}

} // namespace content
