/*
 * Makes the armed figures, police and others, together with their bullet and the wanted display on
 * the HUD. An armed figure starts as an ordinary NPC template; building it then finds the bones by
 * name, hangs clothing, weapons and hit boxes on them, and adds either the shooting or the melee
 * fighter, linked both ways with the figure's AI_Health. Weapons and hit boxes start switched off
 * and are handed to the fighter through lists. build_police runs once at setup to store the
 * templates, masks and HUD objects in the AIManager; the figures themselves are built later, when
 * a template is used.
 */
#include "content/PoliceUnits.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/NpcAnimator.h"
#include "content/NpcTemplate.h"
#include "content/PlayerBuild.h"
#include "content/PlayerRagdoll.h"
#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/police/AI_Mele.h"
#include "game/police/AI_Police.h"
#include "game/police/AI_Shooter.h"
#include "game/police/Bullet.h"
#include "game/police/E_HitBox.h"
#include "game/police/NPC_HitBoxes.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"

using namespace engine;

namespace content {

namespace {

using B = HumanBodyBones;

const Color kUniform = Color::rgba8(50, 75, 150);
const Color kTrousers = Color::rgba8(22, 28, 55);
const Color kCapColor = Color::rgba8(20, 26, 52);
// Beyond the spawner's 200, so an officer placed anywhere near the player comes for him.
constexpr float kPoliceAggro = 250;
constexpr float kGunRange = 20;
constexpr float kFistDamage = 5, kClubDamage = 10;
constexpr int kBulletDamage = 8;
constexpr float kBulletSpeed = 80;

GameObject* child(const std::string& name, Transform* parent, Vector3 at = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    return o;
}

// Wraps the mesh in a new shared pointer on each call, so each figure gets its own copy; the cap,
// belt and badge avoid that with static meshes.
void shape(GameObject* o, MeshData mesh, Color color) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<const MeshData>(std::move(mesh));
    r->color = color;
}

// A strike's collider, off until a blow switches it on.
GameObject* hitbox(const std::string& name, Transform* parent, Vector3 at, Vector3 size, float damage) {
    GameObject* o = child(name, parent, at);
    o->tag = "hitbox_E";
    o->layer = kPoliceLayer;
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    o->AddComponent<E_HitBox>()->damage = damage;
    // Switched off last, once the box and damage are set, so it is complete whenever a blow turns
    // it on.
    o->SetActive(false);
    return o;
}

// A peaked cap, one shared mesh for every officer.
void add_cap(Transform* head) {
    // Built on the first call and shared from then on; the mesh is const, so a change of colour
    // for one officer belongs on his renderer. The band's radius is 0.003 larger than the cap's,
    // or it would be hidden inside, and the peak runs from z 0.095 to 0.185, starting inside the
    // cap so that the two join.
    static const auto cap = [] {
        MeshData m;
        m.append(MeshData::cylinder(0.125f, 0.07f, 16));
        MeshData band = MeshData::cylinder(0.128f, 0.025f, 16);
        band.setColor({0.05f, 0.05f, 0.05f, 1});
        m.append(band, glm::translate(glm::mat4(1.0f), {0, -0.03f, 0}));
        MeshData peak = MeshData::box({0.2f, 0.015f, 0.09f});
        peak.setColor({0.1f, 0.1f, 0.1f, 1});
        m.append(peak, glm::translate(glm::mat4(1.0f), {0, -0.035f, 0.14f}));
        return std::make_shared<const MeshData>(std::move(m));
    }();
    GameObject* o = child("Cap", head, {0, 0.2f, 0.0f});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = cap;
    r->color = kCapColor;
}

// A black belt round the hips and a badge on the chest.
void add_belt_and_badge(Transform* hips, Transform* chest) {
    static const auto belt = std::make_shared<const MeshData>(MeshData::cylinder(0.19f, 0.05f, 14));
    static const auto badge = std::make_shared<const MeshData>(MeshData::box({0.05f, 0.06f, 0.02f}));
    GameObject* b = child("Belt", hips, {0, 0.1f, 0});
    // Flattens the round belt to the shape of the hips: half-width stays 0.19, half-depth becomes
    // about 0.13.
    b->transform()->set_localScale({1.0f, 1.0f, 0.68f});
    auto* br = b->AddComponent<MeshRenderer>();
    br->mesh = belt;
    br->color = Color::rgba8(15, 15, 15);
    GameObject* s = child("Badge", chest, {-0.09f, 0.12f, 0.135f});
    auto* sr = s->AddComponent<MeshRenderer>();
    sr->mesh = badge;
    sr->color = Color::rgba8(230, 190, 60);
}

// Things held in the right hand point along the hand's length, which is down its -y at rest.
const Quaternion kAlongHand = Quaternion::Euler(90, 0, 0);

// The list order is fixed by this function: right fist 0, left fist 1, then baton 2, bat 3 and
// pipe 4. Code that picks a hit box by index depends on it, so new entries belong at the end.
void add_melee(GameObject& root, Transform* rightHand, Transform* leftHand, AI_Mele* mele, NPC_HitBoxes* boxes) {
    boxes->hitBoxes.emplace_back(hitbox("Fist_R", rightHand, {0, -0.08f, 0}, {0.14f, 0.16f, 0.14f}, kFistDamage));
    boxes->hitBoxes.emplace_back(hitbox("Fist_L", leftHand, {0, -0.08f, 0}, {0.14f, 0.16f, 0.14f}, kFistDamage));
    GameObject* parent = child("MeleWeapons", rightHand, {0, -0.06f, 0});
    // From here the holder's +z runs down the hand, which is why the weapons below are laid out
    // along z.
    parent->transform()->set_localRotation(kAlongHand);
    struct Look {
        const char* name;
        float length, thickness;
        Color color;
    };
    const Look looks[] = {{"Baton", 0.55f, 0.04f, Color::rgba8(25, 25, 25)},
                          {"Bat", 0.8f, 0.06f, Color::rgba8(150, 110, 60)},
                          {"Pipe", 0.7f, 0.035f, Color::rgba8(140, 140, 150)}};
    for (const Look& l : looks) {
        GameObject* w = child(l.name, parent->transform());
        GameObject* m = child("Model", w->transform(), {0, 0, l.length * 0.4f});
        shape(m, MeshData::box({l.thickness, l.thickness, l.length}), l.color);
        // Covers the striking end and not the grip. The model spans -0.1 to 0.9 of the length and
        // the hit box 0.3 to 0.9: for the baton, -0.055 to 0.495 and 0.165 to 0.495.
        boxes->hitBoxes.emplace_back(hitbox("HitBox", w->transform(), {0, 0, l.length * 0.6f},
                                            {0.12f, 0.12f, l.length * 0.6f}, kClubDamage));
        w->SetActive(false);
    }
    // The holder, each weapon and each hit box are switched off separately, so drawing a weapon
    // does not by itself arm its hit box.
    parent->SetActive(false);
    mele->meleWeapon_Parent = parent;
    // Must equal the number of entries in `looks`.
    mele->No_Of_Weapons = 3;
    // From the body's axis at chest height: an officer pressed against the player would otherwise start the ray
    // inside the player's capsule, which it then does not see.
    GameObject* ray = child("RayCastPos", root.transform(), {0, 1.2f, 0});
    mele->RayCastPos = ray->transform();
}

void add_guns(GameObject& root, Transform* rightHand, const std::array<Transform*, kHumanBoneCount>& bone,
              AI_Shooter* shooter) {
    GameObject* holder = child("Guns", rightHand, {0, -0.07f, 0.02f});
    holder->transform()->set_localRotation(kAlongHand);
    struct Look {
        const char* name;
        float length;
        Vector3 grip;   // where the left hand holds it, along the gun
        Color color;
    };
    const Look looks[] = {{"Pistol", 0.22f, {0, -0.05f, 0.02f}, Color::rgba8(30, 30, 32)},
                          {"Rifle", 0.75f, {0, -0.03f, 0.32f}, Color::rgba8(45, 50, 40)}};
    // The left hand's one target, shared by both guns. It and the per-gun grip poses are children
    // of the holder, not of the guns, so their local positions can be compared or copied directly
    // and they stay active while a gun is hidden.
    GameObject* grip = child("L_Hand_Grip", holder->transform());
    for (const Look& l : looks) {
        GameObject* gun = child(l.name, holder->transform());
        // At the barrel's end: the model spans -0.15 to 0.85 of the length, so the rifle's muzzle
        // is at about 0.64. No field keeps it; it has to be reached through the gun.
        GameObject* muzzle = child("Muzzle", gun->transform(), {0, 0.03f, l.length * 0.85f});
        (void)muzzle;
        GameObject* body = child("Model", gun->transform(), {0, 0.03f, l.length * 0.35f});
        shape(body, MeshData::box({0.045f, 0.08f, l.length}), l.color);
        GameObject* handle = child("Grip", gun->transform(), {0, -0.03f, 0});
        shape(handle, MeshData::box({0.04f, 0.1f, 0.05f}), l.color);
        GameObject* pose = child(std::string(l.name) + "_Grip", holder->transform(), l.grip);
        // Both lists grow in the same pass, so one index means the same gun in each: 0 the pistol,
        // 1 the rifle.
        shooter->Weapons_Array.emplace_back(gun);
        shooter->Weapon_L_Grip.emplace_back(pose->transform());
        gun->SetActive(false);
    }
    shooter->L_Hand_Grip = grip->transform();
    // Hung on the figure and not on a gun, so one flash serves both and hiding a gun leaves it
    // alone.
    auto* flash = child("MuzzleFlash", root.transform())->AddComponent<ParticleSystem>();
    flash->startColor = Color::rgba8(255, 220, 120);
    flash->duration = 0.1f;
    shooter->muzzleFlash = flash;

    // The aim rig: the chest leans a little toward the target and the gun points at it.
    GameObject* aimRig = child("Aim_Rig", root.transform());
    auto* aim = aimRig->AddComponent<Rig>();
    // Both rigs start without effect, and the shooter is given them so it can raise their weights;
    // until then the animation alone poses the figure.
    aim->weight = 0;
    auto* chest = child("Chest_Aim", aimRig->transform())->AddComponent<AimConstraint>();
    chest->constrainedObject = bone[size_t(B::Chest)];
    chest->weight = 0.3f;
    // The guns' holder in the hand turns last, so the barrel points at the target whatever the arm's pose.
    auto* arm = child("Gun_Aim", aimRig->transform())->AddComponent<AimConstraint>();
    arm->constrainedObject = holder->transform();
    // The barrels lie along the holder's +z, so that is the axis to turn toward the target.
    arm->aimAxis = {0, 0, 1};
    GameObject* fixRig = child("Hand_Fix_Rig", root.transform());
    auto* fix = fixRig->AddComponent<Rig>();
    fix->weight = 0;
    // Bends the left arm so the hand reaches the grip. The grip rides on the holder that Gun_Aim
    // turns, so this has to be solved after the aim rig or the hand would trail behind the gun.
    auto* hand = child("L_Hand_IK", fixRig->transform())->AddComponent<TwoBoneConstraint>();
    hand->root = bone[size_t(B::LeftUpperArm)];
    hand->mid = bone[size_t(B::LeftLowerArm)];
    hand->tip = bone[size_t(B::LeftHand)];
    hand->target = grip->transform();
    // The hand is moved to the grip but keeps the rotation its animation gives it.
    hand->matchTargetRotation = false;
    shooter->Aim_Rig = aim;
    shooter->Hand_Fix_Rig = fix;
}

std::array<Transform*, kHumanBoneCount> bones_of(GameObject& root) {
    std::array<Transform*, kHumanBoneCount> out{};
    // Inactive objects are searched too. The first transform with a bone's name wins and later
    // ones of that name are ignored; a bone that is not found stays null. The figure has to have
    // hands, and hips and chest as well if it is police.
    for (Transform* t : root.GetComponentsInChildren<Transform>(true))
        for (int b = 0; b < kHumanBoneCount; ++b)
            if (t->gameObject()->name == kHumanBoneNames[size_t(b)] && !out[size_t(b)]) out[size_t(b)] = t;
    return out;
}

} // namespace

Template police_template(bool gunman) {
    return armed_npc_template(gunman ? "Police_Shooter" : "Police_Mele", kUniform, gunman, true);
}

Template armed_npc_template(const char* name, Color shirt, bool gunman, bool police) {
    // Officers wear the uniform head to foot; anyone else is dressed as the crowd, in that shirt.
    auto uniform = [shirt](int n) {
        // The crowd look supplies everything that varies with `n`; the shirt and trousers are then
        // overwritten, so officers differ from one another but not in uniform.
        FigureLook look = crowd_look(shirt, n);
        look.shirt = shirt;
        look.trousers = kTrousers;
        return look;
    };
    Template base = police ? npc_template(name, uniform, 0) : npc_template(name, shirt, 0);
    // Captures the base template by value, so this template stands on its own once returned.
    return Template{name, [base, gunman, police](GameObject& root) {
        LayerMask::SetLayerName(kPoliceLayer, "Police");
        // Limbs of a fallen body do not push police figures or cars about. This is repeated on
        // each build with the same values, so it changes nothing after the first.
        Physics::IgnoreLayerCollision(kRagdollLayer, kPoliceLayer);
        base.build(root);
        const int ownLayer = police ? kPoliceLayer : kNPCLayer;
        // Set after the base build, so it replaces whatever layer that gave the root.
        root.layer = ownLayer;
        auto bone = bones_of(root);
        Transform* rightHand = bone[size_t(B::RightHand)];
        Transform* leftHand = bone[size_t(B::LeftHand)];
        Transform* head = bone[size_t(B::Head)];
        if (head && police) add_cap(head);
        if (police) add_belt_and_badge(bone[size_t(B::Hips)], bone[size_t(B::Chest)]);

        // Used without a check: the base NPC template has to supply AI_Health.
        auto* health = root.GetComponent<AI_Health>();
        health->isPolice = police;
        health->aI_State = gunman ? AI_Health::AI_State::Shooter : AI_Health::AI_State::Mele;
        GameObject* icon = child("EnemyIcon", root.transform(), {0, 2.3f, 0});
        shape(icon, MeshData::sphere(0.12f, 10, 8), Color::rgba8(230, 30, 30));
        icon->SetActive(false);
        // Leaves out ragdoll limbs, which include bone colliders on the figure itself, and the
        // figure's own layer. Police therefore see past fellow officers and police cars, and an
        // armed civilian sees past other NPCs but not past police.
        const int sight = Physics::DefaultRaycastLayers & ~(1 << kRagdollLayer) & ~(1 << ownLayer);
        auto* boxes = root.AddComponent<NPC_HitBoxes>();
        if (gunman) {
            auto* s = root.AddComponent<AI_Shooter>();
            s->aggroRange = kPoliceAggro;
            s->shootRange = kGunRange;
            s->attackRange = 1.5f;
            s->Target_Layer = sight;
            s->aim_inaccuracy = {2, 2, 0};
            s->enemyIcon = icon;
            s->aI_Health = health;
            add_guns(root, rightHand, bone, s);
            health->shooter = s;
            // A gunman still has one fist for targets too close to shoot; his attackRange is 1.5
            // against a shootRange of 20.
            boxes->hitBoxes.emplace_back(hitbox("Fist_R", rightHand, {0, -0.08f, 0}, {0.14f, 0.16f, 0.14f}, kFistDamage));
        } else {
            auto* m = root.AddComponent<AI_Mele>();
            m->aggroRange = kPoliceAggro;
            // The strike ray reaches the player's capsule from where the agent stops.
            m->attackRange = 1.8f;
            // Must stay below attackRange. The agent halts at 1.2, which leaves 0.6 of reach in
            // hand if the target steps back.
            m->stopping_Distance = 1.2f;
            m->shootRange = 6;
            m->Target_Layer = sight;
            m->enemyIcon = icon;
            m->aI_Health = health;
            add_melee(root, rightHand, leftHand, m, boxes);
            health->mele = m;
        }
        if (police) {
            // Police keep their fighter enabled, hence the return before the lines that switch it
            // off. An officer seated in a car is switched off by the car's builder instead.
            root.AddComponent<AI_Police>();
            return;
        }
        // Not police: quiet until Trigger_NPC turns the fighter on.
        if (health->shooter) health->shooter->enabled = false;
        // One of the two pointers was set above according to `gunman`, so the pair of tests
        // switches off whichever fighter was added.
        if (health->mele) health->mele->enabled = false;
    }};
}

Template bullet_template() {
    return Template{"Bullet", [](GameObject& root) {
        // Keeps bullets out of the way of ordinary rays, so one in flight does not block a line of
        // sight.
        root.layer = Physics::kIgnoreRaycastLayer;
        auto* trigger = root.AddComponent<SphereCollider>();
        trigger->radius = 0.05f;
        trigger->isTrigger = true;
        auto* b = root.AddComponent<Bullet>();
        b->speed = kBulletSpeed;
        b->damage = kBulletDamage;
        // Bodies, cars and walls, not limbs of the ragdolls nor trigger volumes.
        b->hitLayers = Physics::DefaultRaycastLayers & ~(1 << kRagdollLayer);
        // The tracer is 0.6 long and centred 0.3 back, so its front end is at the bullet's
        // position and the rest trails behind.
        GameObject* tracer = child("Tracer", root.transform(), {0, 0, -0.3f});
        shape(tracer, MeshData::box({0.03f, 0.03f, 0.6f}), Color::rgba8(255, 230, 140));
    }};
}

namespace {

// A six-pointed star: two equilateral triangles, each three quarters of its height, one pointing up from the
// top and one pointing down from the bottom.
Image* star(const std::string& name, Transform* parent, Vector2 at, float size, Color color) {
    // An equilateral triangle is 0.866 of its side in height, hence the width. For size 34 the
    // height is 25.5 and the width about 29.4; the upright triangle's centre is raised by 4.25, so
    // its tip is at 17, half the size.
    const float h = size * 0.75f, w = h / 0.866f;
    Image* up = make_image(name, parent, color);
    up->shape = ImageShape::Triangle;
    up->raycastTarget = false;
    place(up->gameObject(), {0.5f, 0.5f}, {at.x, at.y + size / 8}, {w, h});
    Image* down = make_image("Down", up->transform(), color);
    down->shape = ImageShape::Triangle;
    down->rotation = 180;
    down->raycastTarget = false;
    // Placed relative to the upright triangle: 4.25 - 8.5 = -4.25 from the star's centre, so its
    // tip is at -17. As a child it is shown and hidden with the upright one, so callers need to
    // switch just the image returned.
    place(down->gameObject(), {0.5f, 0.5f}, {0, -size / 4}, {w, h});
    return up;
}

} // namespace

void build_police(GameObject* player, GameObject* hud) {
    GameObject* manager = GameObject::Find("AIManager");
    AIManager* ai = manager ? manager->GetComponent<AIManager>() : nullptr;
    // Without the registry nothing is made, the HUD parts included, as they would have no owner to
    // switch them on.
    if (!ai) return;
    LayerMask::SetLayerName(kPoliceLayer, "Police");
    ai->melePolice = police_template(false);
    ai->shooterPolice = police_template(true);
    ai->bullet = bullet_template();
    ai->policeLayer = 1 << kPoliceLayer;
    // Units are not placed on top of one another either.
    ai->Check_ResSpawn_Layer |= 1 << kPoliceLayer;
    // Aims at the camera root with full weight, which is higher than the player's origin at the
    // feet. If the player has no such child, the aim sources are left as they were.
    if (Transform* root = player->transform()->Find("PlayerCameraRoot")) ai->aimSources = {{root, 1}};

    constexpr float kStar = 34, kGap = 40;
    Image* panel = make_image("WantedStars", hud->transform(), Color{0, 0, 0, 0.35f});
    panel->raycastTarget = false;
    // Below the weapon's name and ammunition along the top edge.
    place(panel->gameObject(), {0.5f, 1}, {0, -130}, {5 * kGap + 16, kStar + 12});
    for (int i = 0; i < 5; ++i) {
        Vector2 at{(float(i) - 2) * kGap, 0};
        star("Slot" + std::to_string(i), panel->transform(), at, kStar, Color{0.3f, 0.3f, 0.3f, 0.8f});
        // Made after the grey slot at the same place, so it draws over it. The slots stay on and
        // show how many stars are still to come, while entry i of starImage lights star i + 1,
        // counted from the left.
        Image* lit = star("Star" + std::to_string(i), panel->transform(), at, kStar, Color::rgba8(255, 200, 40));
        lit->gameObject()->SetActive(false);
        ai->starImage.emplace_back(lit->gameObject());
    }
    // The whole panel starts hidden, so a star shows only when both it and the panel are switched
    // on.
    panel->gameObject()->SetActive(false);
    ai->wantedStars = panel->gameObject();

    Text* banner = make_text("MostWanted", hud->transform(), "MOST WANTED", 40, Color::rgba8(255, 60, 40));
    place(banner->gameObject(), {0.5f, 1}, {0, -180}, {400, 50});
    banner->gameObject()->SetActive(false);
    ai->MostWanted = banner->gameObject();
}

} // namespace content
