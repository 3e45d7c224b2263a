#include "content/Scenes.h"

#include "content/DataTables.h"
#include "content/SoundBanks.h"
#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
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

// The HUD canvas: money, consumable counts, pop-up lines, the shop's close button and the delivery button.
GameObject* build_hud(Player_Stats* stats) {
    GameObject* hud = make_canvas("HUD", 10);
    stats->main_UI = hud->GetComponent<Canvas>();
    stats->moneyText = make_text("MoneyText", hud->transform(), "0", 40, Color::rgba8(120, 255, 120));
    static const char* misc_names[] = {"MedKitCount", "StaminaCount", "RepairCount"};
    for (const char* n : misc_names) stats->MISC_Text.emplace_back(make_text(n, hud->transform(), "0", 28));

    auto* popup = GameObject::Create("PopUp_Text", hud->transform())->AddComponent<PopUp_Text>();
    Text* warning = make_text("Warning", popup->transform(), "", 36);
    Text* reward = make_text("Reward", popup->transform(), "", 36);
    warning->gameObject()->SetActive(false);
    reward->gameObject()->SetActive(false);
    popup->warningText = warning;
    popup->rewardText = reward;

    Ref<Player_Stats> ref(stats);
    Button* close = make_button("Close_Shop", hud->transform(), "Close Shop");
    close->onClick.add(stats, [ref] { ref->CloseShop(); });
    close->gameObject()->SetActive(false);
    stats->close_Shop = close->gameObject();

    Button* deliver = make_button("Deliver_Here", hud->transform(), "Deliver Here");
    deliver->onClick.add(stats, [ref] { ref->DeliverVehicle_Here(); });
    deliver->gameObject()->SetActive(false);
    stats->Deliver_Here_Button = deliver->gameObject();

    // The weapon wheel: one segment per weapon id; guns unlock as they are owned.
    GameObject* wheel_obj = GameObject::Create("Weapon_Wheel", hud->transform());
    auto* wheel = wheel_obj->AddComponent<Weapon_Wheel>();
    for (int id = 0; id <= 12; ++id) {
        Button* seg = make_button("Segment_" + std::to_string(id), wheel_obj->transform(), "");
        seg->interactable = id >= 11;   // fists and the melee slot are always there
        auto* img = seg->GetComponent<Image>();
        img->color = wheel->UnselectedColor;
        GameObject::Create("Icon", seg->transform());
        GameObject::Create("Unlocked", seg->transform())->SetActive(id >= 11);
        Ref<Weapon_Wheel> w(wheel);
        seg->onClick.add(wheel, [w, id] { w->Set_Equip(id); });
        wheel->Weapon.emplace_back(img);
    }
    stats->weapon_Wheel = wheel;
    return hud;
}

} // namespace

void build_game_scene() {
    build_sound_hub();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->set_position({0, 3, -6});

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    GameObject::Create("PlayerModel", player->transform());
    auto* stats = player->AddComponent<Player_Stats>();
    player->AddComponent<ThirdPersonController>();
    player->AddComponent<Shooter_Controller_3rd_Person>();
    stats->Weapons = weapon_table();
    stats->MISC = consumable_table();

    // The delivery marker sits in front of the player on a pivot that turns with the player's model.
    GameObject* pivot = GameObject::Create("DeliveryPivot", player->transform());
    GameObject* marker = GameObject::Create("inst_Pos", pivot->transform());
    marker->transform()->set_localPosition({0, 0, 6});
    stats->inst_Pos = marker->transform();

    stats->rewardCollected = GameObject::Create("RewardCollected", player->transform())->AddComponent<ParticleSystem>();
    stats->usedMisc = GameObject::Create("UsedMisc", player->transform())->AddComponent<ParticleSystem>();

    build_hud(stats);
}

} // namespace content
