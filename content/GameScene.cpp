/*
 * Assembles the playable scene in one call: camera, player, HUD, city, then every gameplay system
 * that runs in it. The player, its Player_Stats and the camera are made first because the later
 * builders receive them as arguments, and the HUD comes next since many of those builders take it
 * too. Player_Stats links the two halves: build_game_scene fills its weapon and consumable tables,
 * and build_hud reads the counts from there and stores its texts, buttons and canvas back into it.
 * Parts that appear on demand, such as pop-up lines, the delivery button and the shop's close
 * button, are created here hidden and kept by pointer.
 */
#include "content/Scenes.h"

#include "content/BikeBuild.h"
#include "content/CarBuild.h"
#include "content/CarFittings.h"
#include "content/Contracts.h"
#include "content/DataTables.h"
#include "content/HudBuild.h"
#include "content/TaxiJob.h"
#include "content/GarbageJob.h"
#include "content/DeliveryJobs.h"
#include "content/MenuLayout.h"
#include "content/PlayerBuild.h"
#include "content/PlayerCombat.h"
#include "content/PlayerControls.h"
#include "content/PoliceCars.h"
#include "content/PoliceHelicopter.h"
#include "content/PoliceUnits.h"
#include "content/Population.h"
#include "content/SoundBanks.h"
#include "content/Traffic.h"
#include "content/UiBuild.h"
#include "content/WeaponWheelBuild.h"
#include "content/world/WorldScenes.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/player/ThirdPersonController.h"

using namespace engine;

namespace content {

namespace {

// The HUD canvas: money, consumable counts, pop-up lines and the delivery button. The shop's close button sits on
// a canvas of its own, since the HUD canvas is off while the shop is open.
GameObject* build_hud(Player_Stats* stats) {
    GameObject* hud = make_canvas("HUD", 10);
    stats->main_UI = hud->GetComponent<Canvas>();
    Text* money = make_text("MoneyText", hud->transform(), "0", 44, Color::rgba8(120, 255, 120));
    money->alignment = TextAnchor::MiddleRight;
    place(money->gameObject(), {1, 1}, {-200, -60}, {340, 80});
    stats->moneyText = money;
    static const char* misc_names[] = {"MedKitCount", "StaminaCount", "RepairCount"};
    static const char* misc_labels[] = {"Med kits", "Stamina drinks", "Repair kits"};
    // One row per consumable, 44 apart downwards from the top left corner: y is -50, -94 and -138
    // for i = 0, 1 and 2. Label and count share the row's y, so a change to the spacing has to go
    // into both.
    for (int i = 0; i < 3; ++i) {
        Text* label = make_text(std::string(misc_names[i]) + "Label", hud->transform(), misc_labels[i], 26);
        label->alignment = TextAnchor::MiddleLeft;
        place(label->gameObject(), {0, 1}, {150, -50.f - 44 * i}, {240, 40});
        // The table may hold fewer than three entries; a row without one shows 0 instead of
        // reading past the end.
        int held = size_t(i) < stats->MISC.size() ? stats->MISC[size_t(i)].itemCount : 0;
        Text* count = make_text(misc_names[i], hud->transform(), std::to_string(held), 28);
        count->alignment = TextAnchor::MiddleLeft;
        place(count->gameObject(), {0, 1}, {300, -50.f - 44 * i}, {80, 40});
        // Appended in loop order, so text i shows the count of MISC[i]. Reordering the name arrays
        // without the consumable table would put counts beside the wrong labels.
        stats->MISC_Text.emplace_back(count);
    }

    GameObject* popup_obj = GameObject::Create("PopUp_Text", hud->transform());
    stretch(popup_obj);
    auto* popup = popup_obj->AddComponent<PopUp_Text>();
    Text* warning = make_text("Warning", popup->transform(), "", 40);
    place(warning->gameObject(), {0.5f, 0.62f}, {0, 0}, {1400, 80});
    Text* reward = make_text("Reward", popup->transform(), "", 40);
    place(reward->gameObject(), {0.5f, 0.72f}, {0, 0}, {1400, 80});
    // The two lines are hidden, not the PopUp_Text object above them, which stays active and can
    // switch them on.
    warning->gameObject()->SetActive(false);
    reward->gameObject()->SetActive(false);
    popup->warningText = warning;
    popup->rewardText = reward;

    // Both button handlers below capture this Ref by value; stats itself is passed to add as the
    // listener's owner.
    Ref<Player_Stats> ref(stats);
    Button* deliver = make_button("Deliver_Here", hud->transform(), "Deliver Here");
    place(deliver->gameObject(), {0.5f, 0}, {0, 140}, {360, 100});
    deliver->onClick.add(stats, [ref] { ref->DeliverVehicle_Here(); });
    deliver->gameObject()->SetActive(false);
    stats->Deliver_Here_Button = deliver->gameObject();

    GameObject* shop_controls = make_canvas("ShopControls", 20);
    Button* close = make_button("Close_Shop", shop_controls->transform(), "Close Shop");
    place(close->gameObject(), {0, 1}, {170, -70}, {300, 100});
    close->onClick.add(stats, [ref] { ref->CloseShop(); });
    // Hides the button and leaves its canvas on, so activating the object kept in close_Shop is
    // enough to show it.
    close->gameObject()->SetActive(false);
    stats->close_Shop = close->gameObject();

    build_weapon_wheel(hud, stats);
    return hud;
}

} // namespace

void build_game_scene() {
    build_sound_hub();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<Camera>();
    cam->farClipPlane = 1500;
    // A provisional place: the pose is set again below, once the player's spawn is known.
    camera->transform()->set_position({0, 3, -6});

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    world::Pose spawn = world::player_spawn();
    player->transform()->SetPositionAndRotation(spawn.position, spawn.rotation);
    // The offset is turned with the spawn, so the camera starts behind the player whichever way
    // the player faces. With no turn it sits 3 up and 6 back along z; with a spawn turned 90
    // degrees about y the same offset becomes (-6, 3, 0). The 12 degree pitch is applied in the
    // turned frame.
    camera->transform()->SetPositionAndRotation(spawn.position + spawn.rotation * Vector3{0, 3, -6},
                                                spawn.rotation * Quaternion::Euler(12, 0, 0));
    // Empty for now, but the name matters: build_player_health finds this child as "PlayerModel"
    // and takes it as the bone root.
    GameObject::Create("PlayerModel", player->transform());
    auto* stats = player->AddComponent<Player_Stats>();
    player->AddComponent<ThirdPersonController>();
    player->AddComponent<Shooter_Controller_3rd_Person>();
    // Both tables must be in place before build_hud runs, because it prints the consumable counts
    // as it creates their texts.
    stats->Weapons = weapon_table();
    stats->MISC = consumable_table();

    // The delivery marker sits in front of the player on a pivot that turns with the player's model.
    GameObject* pivot = GameObject::Create("DeliveryPivot", player->transform());
    GameObject* marker = GameObject::Create("inst_Pos", pivot->transform());
    // The distance is in the pivot's space, so turning the pivot swings the disc around the player
    // and keeps it 6 away.
    marker->transform()->set_localPosition({0, 0, 6});
    auto* marker_renderer = marker->AddComponent<MeshRenderer>();
    marker_renderer->mesh = std::make_shared<const MeshData>(MeshData::cylinder(1.5f, 0.05f, 24));
    marker_renderer->color = Color{0.2f, 0.9f, 0.3f, 0.6f};
    marker_renderer->enabled = false;   // shown while a bought vehicle waits for delivery
    stats->inst_Pos = marker->transform();

    // Both effects are children of the player, so they play wherever the player has moved to.
    stats->rewardCollected = GameObject::Create("RewardCollected", player->transform())->AddComponent<ParticleSystem>();
    stats->usedMisc = GameObject::Create("UsedMisc", player->transform())->AddComponent<ParticleSystem>();

    GameObject* hud = build_hud(stats);
    world::build_game_world_base();
    build_player_on_foot(player);
    build_population(player);
    build_police(player, hud);
    build_helicopter();
    build_police_cars();
    build_traffic();
    build_game_hud(hud, player, camera);
    build_cars(player, hud);
    build_car_entry(player, hud);
    build_bikes(player);
    build_intro(hud, player);
    build_player_controls(hud, player, camera);
    build_player_combat(hud, player, camera);
    build_taxi_job(hud);
    build_weapon_wheel_controls(hud, player);
    // Looks up an AIManager once while it runs and skips that wiring when there is none, so it has
    // to stay after the step that creates the manager.
    build_garbage_job(hud);
    build_delivery_jobs(hud);
    build_contract_board(hud);
}

} // namespace content
