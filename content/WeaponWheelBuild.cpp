#include "content/WeaponWheelBuild.h"

#include <string>

#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Gun.h"
#include "game/combat/Set_BombTimer.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/combat/Wheel_ButtonFix_Collisin_Area.h"
#include "game/frame/Player_Stats.h"

using namespace engine;

namespace content {

namespace {

constexpr int kSegments = Weapon_Wheel::kLastWeaponId + 1;
constexpr float kRingRadius = 430;      // reference units; the ring fits the 1080-high screen with a margin
constexpr float kRingHole = 0.42f;      // of the outer radius; the pickers sit in the hole
constexpr float kSegmentGap = 1.5f;     // degrees left between neighbours
constexpr float kIconRadius = 0.72f;    // of the outer radius
constexpr float kMarkerRadius = 0.9f;
constexpr float kBombStep = 1;          // seconds per press of the bomb timer's buttons
const Color kRingShade{0, 0, 0, 0.35f};
const Color kOwnedMarker = Color::rgba8(120, 255, 120);

std::string weapon_name(const Player_Stats& stats, int id) {
    const auto& w = stats.Weapons;
    if (size_t(id) < w.size() && w[size_t(id)] && !w[size_t(id)]->weapon_name.empty()) return w[size_t(id)]->weapon_name;
    return id == Shooter_Controller_3rd_Person::kFists ? "Fists" : "Weapon " + std::to_string(id);
}

// Where on the ring the middle of segment `id` lies, at `radius` reference units from the centre.
Vector2 on_ring(int id, float radius) {
    const float a = Mathf::Deg2Rad * 360.f * float(id) / float(kSegments);
    return {radius * Mathf::Sin(a), radius * Mathf::Cos(a)};
}

Text* label(const std::string& name, Transform* parent, const std::string& text, int px, Vector2 at, Vector2 size) {
    Text* t = make_text(name, parent, text, px);
    place(t->gameObject(), {0.5f, 0.5f}, at, size);
    return t;
}

// A picker: one round choice per kind in a row, the first taken; the wheel retints them.
GameObject* picker(const char* name, Transform* parent, Weapon_Wheel* wheel, const std::vector<const char*>& kinds,
                   void (Weapon_Wheel::*set)(int)) {
    GameObject* p = GameObject::Create(name, parent);
    place(p, {0.5f, 0.5f}, {0, -40}, {330, 110});
    const float step = 110;
    Ref<Weapon_Wheel> w(wheel);
    for (size_t i = 0; i < kinds.size(); ++i) {
        Button* b = make_button(kinds[i], p->transform(), "");
        place(b->gameObject(), {0.5f, 0.5f}, {step * (float(i) - float(kinds.size() - 1) / 2), 0}, {100, 100});
        auto* img = b->GetComponent<Image>();
        img->shape = ImageShape::Circle;
        img->color = i == 0 ? wheel->selectedColor : Weapon_Wheel::kPickerIdle;
        label("Label", b->transform(), kinds[i], 20, {}, {100, 40});
        const int value = int(i);
        on_click(b, wheel, [w, set, value] { if (w) ((*w).*set)(value); });
    }
    p->SetActive(false);
    return p;
}

} // namespace

void show_weapon_wheel(Weapon_Wheel* wheel, bool open) {
    if (!wheel) return;
    wheel->gameObject()->SetActive(open);
    wheel->Set_TimeScale(open ? kWheelOpenTimeScale : 1.0f);
}

Weapon_Wheel* build_weapon_wheel(GameObject* hud, Player_Stats* stats) {
    GameObject* wheel_obj = GameObject::Create("Weapon_Wheel", hud->transform());
    stretch(wheel_obj);
    auto* wheel = wheel_obj->AddComponent<Weapon_Wheel>();
    Ref<Weapon_Wheel> w(wheel);

    // A tap anywhere off the ring closes it; the shade lets the slowed city show through.
    Button* outside = make_button("Outside", wheel_obj->transform(), "");
    stretch(outside->gameObject());
    outside->GetComponent<Image>()->color = kRingShade;
    on_click(outside, wheel, [w] { show_weapon_wheel(w.get(), false); });

    const float span = 360.f / float(kSegments);
    for (int id = 0; id < kSegments; ++id) {
        Button* seg = make_button("Segment_" + std::to_string(id), wheel_obj->transform(), "");
        place(seg->gameObject(), {0.5f, 0.5f}, {}, {2 * kRingRadius, 2 * kRingRadius});
        auto* img = seg->GetComponent<Image>();
        img->shape = ImageShape::Wedge;
        img->innerRadius = kRingHole;
        img->startAngle = span * float(id) - span / 2 + kSegmentGap / 2;
        img->span = span - kSegmentGap;
        img->color = id == wheel->Weapon_ID_Temp ? wheel->selectedColor : wheel->UnselectedColor;
        seg->gameObject()->AddComponent<Wheel_ButtonFix_Collisin_Area>();
        // Fists and the melee weapon's slot are always there; guns open as they are owned.
        seg->interactable = id >= Shooter_Controller_3rd_Person::kFists;

        GameObject* icon = GameObject::Create("Icon", seg->transform());
        place(icon, {0.5f, 0.5f}, on_ring(id, kIconRadius * kRingRadius), {150, 60});
        label("Name", icon->transform(), weapon_name(*stats, id), 22, {}, {150, 60});
        GameObject* owned = GameObject::Create("Unlocked", seg->transform());
        place(owned, {0.5f, 0.5f}, on_ring(id, kMarkerRadius * kRingRadius), {120, 36});
        Image* dot = make_image("Dot", owned->transform(), kOwnedMarker);
        dot->shape = ImageShape::Circle;
        dot->raycastTarget = false;
        place(dot->gameObject(), {0.5f, 0.5f}, {0, 16}, {12, 12});
        owned->SetActive(id >= Shooter_Controller_3rd_Person::kFists);

        const int chosen = id;
        on_click(seg, wheel, [w, chosen] {
            if (!w) return;
            w->Set_Equip(chosen);
            show_weapon_wheel(w.get(), false);
        });
        wheel->Weapon.emplace_back(img);
    }
    wheel_obj->SetActive(false);
    stats->weapon_Wheel = wheel;
    return wheel;
}

void build_weapon_wheel_controls(GameObject* hud, GameObject* player) {
    auto* stats = player->GetComponent<Player_Stats>();
    auto* tps = player->GetComponent<Shooter_Controller_3rd_Person>();
    Weapon_Wheel* wheel = stats ? stats->weapon_Wheel.get() : nullptr;
    if (!wheel || !tps) return;
    Transform* ring = wheel->transform();
    // Over every other HUD control (the look pad, the joystick), which would otherwise take the ring's taps.
    ring->SetAsLastSibling();
    wheel->selectGrenadeType = picker("selectGrenadeType", ring, wheel, {"Grenade", "Bomb"}, &Weapon_Wheel::Set_GrenadeType);
    wheel->selectMeleWeapon_Type =
        picker("selectMeleWeapon_Type", ring, wheel, {"Bat", "Knife", "Pipe"}, &Weapon_Wheel::Set_MeleWeaponType);

    // The gun's wheel ammunition label rides on its owned marker, so a locked wedge shows none.
    for (int id = 0; id <= 10; ++id)
        if (Gun* g = tps->GunAt(id); g && g->ammoText && size_t(id) < wheel->Weapon.size()) {
            Transform* seg = wheel->Weapon[size_t(id)]->transform();
            if (seg->childCount() < 2) continue;
            Transform* owned = seg->GetChild(1);
            g->ammoText->transform()->SetParent(owned, false);
            place(g->ammoText->gameObject(), {0.5f, 0.5f}, {0, -8}, {140, 32});
        }

    // Beside the open-wheel button: buy ammunition for the equipped gun, or a gun while in hand combat.
    Transform* onFoot = hud->transform()->Find("Player_UI");
    Transform* root = onFoot ? onFoot : hud->transform();
    Ref<Player_Stats> s(stats);
    Button* ammo = menu_button("buyAmmo", root, "Buy Ammo", {1, 1}, {-520, -150}, {220, 70});
    on_click(ammo, stats, [s] { if (s) s->Buy_Ammo(); });
    ammo->gameObject()->SetActive(false);
    wheel->buyAmmo = ammo->gameObject();
    Button* gun = menu_button("buyGun", root, "Buy Gun", {1, 1}, {-520, -150}, {220, 70});
    on_click(gun, stats, [s] { if (s) s->Open_ShopSpecificItem(0, 0); });
    wheel->buyGun = gun->gameObject();

    // The bomb timer sits with the detonator: minus, the time, plus.
    if (GameObject* detonate = tps->bombRemote_Button.get()) {
        GameObject* panel = GameObject::Create("BombTimer", detonate->transform());
        place(panel, {0.5f, 0.5f}, {0, -90}, {240, 70});
        auto* timer = panel->AddComponent<Set_BombTimer>();
        timer->TPS = tps;
        timer->timerText = label("timerText", panel->transform(), Set_BombTimer::Format(timer->timer), 28, {}, {100, 60});
        Ref<Set_BombTimer> t(timer);
        Button* less = menu_button("Less", panel->transform(), "-", {0.5f, 0.5f}, {-90, 0}, {60, 60});
        on_click(less, timer, [t] { if (t) t->SetTimer(-kBombStep); });
        Button* more = menu_button("More", panel->transform(), "+", {0.5f, 0.5f}, {90, 0}, {60, 60});
        on_click(more, timer, [t] { if (t) t->SetTimer(kBombStep); });
    }
}

} // namespace content
