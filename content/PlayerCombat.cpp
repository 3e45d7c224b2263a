/*
 * Builds the player's combat scene in code and wires it into the Shooter_Controller_3rd_Person
 * already on the player. build_player_combat is the way in: it sets the collision layers, binds
 * the skeleton, hangs guns and melee weapons from one holder in the right hand, then adds rigs,
 * effects, the aim camera, sounds and the HUD. The helpers hand their results over through the
 * controller's fields, so order counts: the hit point and the left-hand grip must exist before the
 * rigs, and the guns before the HUD that gives them their ammunition texts. Owned weapons are
 * unlocked and filled last.
 */
#include "content/PlayerCombat.h"

#include "content/WeaponWheelBuild.h"

#include <memory>
#include <string>

#include "content/DataTables.h"
#include "content/HudControls.h"
#include "content/MenuLayout.h"
#include "content/NpcTemplate.h"
#include "content/PlayerBuild.h"
#include "content/PlayerRagdoll.h"
#include "content/UiBuild.h"
#include "content/world/WorldLayers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidBinding.h"
#include "engine/anim/Rig.h"
#include "engine/audio/Audio.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputButton.h"
#include "engine/ui/Text.h"
#include "game/combat/Gun.h"
#include "game/combat/Magazine.h"
#include "game/combat/P_HitBox.h"
#include "game/combat/Projectile.h"
#include "game/combat/Shooter_Controller_3rd_Person.h"
#include "game/combat/Weapon_Wheel.h"
#include "game/frame/CoolDown.h"
#include "game/frame/Player_Stats.h"
#include "game/player/VircamShake.h"

using namespace engine;

namespace content {

namespace {

using B = HumanBodyBones;

constexpr float kFistDamage = 20;
constexpr float kSlapDamage = 51;      // the NPC's hit handling knows this value by its own sound
// Shared by the fist, slap and melee hit colliders, so changing it alters the reach of all three.
constexpr float kHitboxRadius = 0.14f;
constexpr float kTrailTime = 0.2f;     // also sets the flight: half of it at the default progress end
constexpr float kGrenadeFuse = 2.5f;
const Vector3 kBlastJump{350, -500, 350};   // the blast negates it: NPCs are thrown up and to the sides

std::shared_ptr<const MeshData> box_mesh(Vector3 size) {
    return std::make_shared<const MeshData>(MeshData::box({size.x, size.y, size.z}));
}

MeshRenderer* draw_box(GameObject* o, Vector3 size, Color c) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = box_mesh(size);
    r->color = c;
    return r;
}

GameObject* child(const char* name, Transform* parent, Vector3 local = {}) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(local);
    return o;
}

// Holds a weapon in the right hand with its barrel along the arm: at rest the arm hangs, so the barrel points
// down with its top toward the player's front.
Transform* weapon_holder(const char* name, Transform* hand, Transform* player) {
    // Position and rotation are set in world space while the arm hangs in its build pose; from
    // then on the holder keeps that offset from the hand. Its local Z runs along the barrel and
    // its local Y toward the weapon's top, and the offsets in build_gun and build_melee rely on
    // those axes.
    GameObject* o = GameObject::Create(name, hand);
    o->transform()->set_position(hand->position());
    o->transform()->set_rotation(Quaternion::LookRotation(Vector3::down(), player->forward()));
    return o->transform();
}

// A burst effect: `size` metres a particle, thrown at `speed` and gone after `life` seconds.
ParticleSystem* effect(const char* name, Transform* parent, Color c, float life, float size, float speed) {
    GameObject* o = GameObject::Create(name, parent);
    auto* p = o->AddComponent<ParticleSystem>();
    p->startColor = c;
    p->duration = life;
    p->startLifetime = life;
    p->startSize = size;
    p->startSpeed = speed;
    return p;
}

// The 40 particles are emitted while the object is being built, so nothing else has to start the
// effect. They live 1 second, inside the 1.2 second duration, and the stop action then destroys
// the object so that blasts don't pile up in the scene.
Template explosion_template() {
    return Template{"Explosion", [](GameObject& root) {
                        auto* p = root.AddComponent<ParticleSystem>();
                        p->startColor = Color::rgba8(255, 150, 40);
                        p->duration = 1.2f;
                        p->startLifetime = 1.0f;
                        p->startSize = 0.7f;
                        p->startSpeed = 7;
                        p->gravityModifier = 0.3f;
                        p->stopAction = ParticleSystem::StopAction::Destroy;
                        p->Emit(40);
                    }};
}

// With autodestruct the trail object goes away by itself once the trail has faded, so whoever
// fires the shot needn't keep track of it.
Template trail_template() {
    return Template{"Bullet_Trail", [](GameObject& root) {
                        auto* t = root.AddComponent<TrailRenderer>();
                        t->time = kTrailTime;
                        t->startWidth = 0.05f;
                        t->endWidth = 0.01f;
                        t->autodestruct = true;
                    }};
}

// The collider repeats the drawn box's size; change both together or the magazine will seem to
// float or sink where it lands.
Template magazine_template() {
    return Template{"Magazine", [](GameObject& root) {
                        draw_box(&root, {0.03f, 0.1f, 0.05f}, Color::rgba8(30, 30, 30));
                        root.AddComponent<BoxCollider>()->size = {0.03f, 0.1f, 0.05f};
                        root.AddComponent<Rigidbody>()->mass = 0.2f;
                    }};
}

// The order must match the names array in projectile_template, which is indexed by the enum's
// value.
enum class Kind { Rocket, Grenade, RemoteBomb };

Template projectile_template(Kind kind) {
    static const char* names[] = {"Rocket", "Grenade", "RemoteBomb"};
    // The kind is captured by value because the lambda can run long after this function has
    // returned.
    return Template{names[int(kind)], [kind](GameObject& root) {
                        root.layer = kProjectileLayer;
                        auto* body = root.AddComponent<Rigidbody>();
                        body->mass = 1;
                        body->useGravity = kind != Kind::Rocket;   // throwables fly an arc, rockets straight
                        auto* p = root.AddComponent<Projectile>();
                        p->rb = body;
                        // A remote bomb carries both flags, a grenade only the first and a rocket
                        // neither, so code that tells the two throwables apart has to look at
                        // isRemoteBomb.
                        p->isGrenade = kind != Kind::Rocket;
                        p->isRemoteBomb = kind == Kind::RemoteBomb;
                        p->destroyTime = kGrenadeFuse;
                        p->jumpForce = kBlastJump;
                        p->Explosion = explosion_template();
                        if (kind == Kind::Rocket) {
                            // The rocket alone overrides the throw forces; grenade and bomb keep
                            // the values Projectile starts with. Zero upward force together with
                            // gravity switched off keeps the rocket on its line.
                            p->throwForce = 40;
                            p->UpwardForce = 0;
                            root.AddComponent<CapsuleCollider>()->radius = 0.06f;
                            draw_box(child("Body", root.transform()), {0.1f, 0.1f, 0.5f}, Color::rgba8(90, 100, 80));
                        } else {
                            root.AddComponent<SphereCollider>()->radius = 0.08f;
                            GameObject* model = child("Model", root.transform());
                            auto* r = model->AddComponent<MeshRenderer>();
                            r->mesh = std::make_shared<const MeshData>(MeshData::sphere(0.08f, 10, 6));
                            r->color = kind == Kind::Grenade ? Color::rgba8(60, 80, 50) : Color::rgba8(160, 40, 40);
                        }
                    }};
}

// A hit collider of the player's: a trigger on a kinematic body that meets only NPCs, off until a strike.
P_HitBox* hitbox(const char* name, Transform* parent, float damage, Vector3 local = {}) {
    GameObject* o = child(name, parent, local);
    o->tag = "hitbox_P";
    o->layer = kPlayerHitboxLayer;
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = kHitboxRadius;
    s->isTrigger = true;
    // A kinematic body lets the trigger ride along with the hand or weapon without being pushed by
    // forces. The object is switched off after its parts are attached, and must stay off between
    // blows or merely walking into an NPC could count as a hit.
    o->AddComponent<Rigidbody>()->isKinematic = true;
    auto* h = o->AddComponent<P_HitBox>();
    h->damage = damage;
    o->SetActive(false);
    return h;
}

// These settings belong to the physics world, not to one object, so they hold for every collider
// on the layers. Projectiles skip the player and ragdoll layers so that a shot starting at the
// hand isn't stopped by the body that fires it.
void layers() {
    LayerMask::SetLayerName(kProjectileLayer, "Projectile");
    LayerMask::SetLayerName(kPlayerHitboxLayer, "PlayerHitbox");
    Physics::IgnoreLayerCollision(kProjectileLayer, kPlayerLayer);
    Physics::IgnoreLayerCollision(kProjectileLayer, kRagdollLayer);
    Physics::IgnoreLayerCollision(kProjectileLayer, kSwimSurfaceLayer);
    // Throws in quick succession would stick bombs to bombs.
    Physics::IgnoreLayerCollision(kProjectileLayer, kProjectileLayer);
    // The last argument says whether to ignore the pair: it is true for 31 of the 32 layers, the
    // hitbox layer itself included, and false for the NPC layer, which keeps that one contact on.
    for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kPlayerHitboxLayer, l, l != kNPCLayer);
}

// A mask has one bit per layer: the plain 1 is layer 0 and each shift adds another. NPCs are left
// out here and added by the caller.
int world_mask() {
    return 1 | (1 << world::kGroundLayer) | (1 << world::kBuildingLayer) | (1 << world::kRoadLayer) |
           (1 << world::kSideWalkLayer);
}

// One gun of the table, hidden in the hand until equipped.
Gun* build_gun(const GunData& row, const Weapon_Info* record, Transform* holder) {
    GameObject* o = GameObject::Create(row.model, holder);
    Transform* t = o->transform();
    const Vector3 size{row.size[0], row.size[1], row.size[2]};
    const Color color = Color::rgba8(row.color[0], row.color[1], row.color[2]);
    auto* g = o->AddComponent<Gun>();
    // Without a stats record the gun keeps the damage and clip size that Gun starts with; the rest
    // comes from the table row either way.
    if (record) {
        g->damage = record->damage;
        g->max_ClipSize = record->clip;
    }
    g->vehicleDamage = row.vehicleDamage;
    g->bulletForce = row.bulletForce;
    g->intensity = row.intensity;
    g->volume = row.volume;
    g->isProjectile = row.isProjectile;
    if (!row.shots.empty()) g->gunShot = Audio::clips().bank(row.shots);
    // Caps the row's count at the number of clips loaded: a row asking for 3 with 2 clips gets 2,
    // and one without sounds gets 0, so an index below length stays inside gunShot. The bank must
    // be assigned first.
    g->length = std::min(row.length, int(g->gunShot.size()));
    if (size.z > 0) {
        // The body reaches forward of the grip; the stock rests back along a long gun.
        GameObject* body = child("Body", t, {0, size.y * 0.3f, size.z * 0.35f});
        // A row with zero length draws no body, yet the muzzle, grip and magazine points below are
        // still made, so they exist for each gun.
        draw_box(body, size, color);
    }
    // The body is centred at 0.35 of its length, so its front end lies at 0.35 + 0.5 = 0.85 of it.
    // The extra 0.02 puts the muzzle just clear of the mesh: a gun 1.0 long has its muzzle at
    // 0.87.
    g->trail_Origin = child("Muzzle", t, {0, size.y * 0.4f, size.z * 0.85f + 0.02f})->transform();
    // Guns longer than 0.35 are held 55% of the way along, so one of 0.8 is gripped at 0.44.
    // Shorter ones get a grip right beside the firing hand.
    g->Weapon_L_Grip = child("L_Grip", t, {-0.02f, 0, size.z > 0.35f ? size.z * 0.55f : 0.02f})->transform();
    g->magazine_Pos = child("MagazinePos", t, {0, -0.08f, size.z * 0.2f})->transform();
    // Weapons that fire projectiles, and the launcher whatever its row says, get no magazine
    // template.
    if (!row.isProjectile && row.id != Shooter_Controller_3rd_Person::kLauncher) g->magazine = magazine_template();
    if (row.id == Shooter_Controller_3rd_Person::kLauncher) {
        g->projectile = projectile_template(Kind::Rocket);
        // The visible rocket is a separate object from the one that flies, so it can be hidden and
        // shown without touching the projectile template.
        GameObject* rocket = child("Missile", t, {0, size.y * 0.4f, size.z * 0.9f});
        draw_box(rocket, {0.1f, 0.1f, 0.3f}, Color::rgba8(90, 100, 80));
        g->missile = rocket;
    }
    if (row.id == Shooter_Controller_3rd_Person::kThrowables) {
        g->projectile = projectile_template(Kind::Grenade);
        g->projectile2 = projectile_template(Kind::RemoteBomb);
        GameObject* missile = child("Missile", t, {0, 0, 0.05f});
        // The order matters: child 0 is the grenade and child 1 the remote bomb, in step with
        // projectile and projectile2. The colours repeat those in projectile_template so that the
        // held model looks like the thrown one.
        for (Color c : {Color::rgba8(60, 80, 50), Color::rgba8(160, 40, 40)}) {
            GameObject* m = child("Model", missile->transform());
            auto* r = m->AddComponent<MeshRenderer>();
            r->mesh = std::make_shared<const MeshData>(MeshData::sphere(0.07f, 10, 6));
            r->color = c;
        }
        // Both models sit in the same place, so just one may be active at a time; the grenade is
        // shown first.
        missile->transform()->GetChild(1)->gameObject()->SetActive(false);
        g->missile = missile;
    }
    o->SetActive(false);
    return g;
}

// The upper-body aim rig (chest, head, then the right arm aiming the gun) and the left hand's grip rig.
void build_rigs(Shooter_Controller_3rd_Person* tps, GameObject* player, const HumanoidBinding& bones, Transform* hand) {
    // Reads tps->hitPoint and tps->L_Hand_Grip by value, so both have to be set before this runs;
    // assigning them later would leave the constraints with the old pointers.
    auto bone = [&bones](B b) { return bones.bone(b); };
    GameObject* aimRig = child("Aim_Rig", player->transform());
    auto* aim = aimRig->AddComponent<Rig>();
    // At weight 0 the rig leaves the animated pose alone until its weight is raised; the hand rig
    // below starts the same way.
    aim->weight = 0;
    const std::pair<const char*, B> aims[] = {{"Chest_Aim", B::Chest}, {"Head_Aim", B::Head}, {"Gun_Aim", B::RightUpperArm}};
    for (auto [name, b] : aims) {
        auto* c = child(name, aimRig->transform())->AddComponent<AimConstraint>();
        Transform* t = bone(b);
        c->constrainedObject = t;
        c->sourceObjects = {{tps->hitPoint, 1}};
        // Turning the world-space direction from shoulder to hand by the inverse of the bone's
        // rotation gives the arm's own axis in bone space. It is measured from the build pose, so
        // no particular bone orientation is assumed for the model.
        if (b == B::RightUpperArm && t) {
            // The upper arm points the hand, and the gun along it, at the aimed point.
            c->aimAxis = (Quaternion::Inverse(t->rotation()) * (hand->position() - t->position())).normalized();
        } else {
            // Chest and head turn only part of the way toward the target, 0.3 and 0.6, so the
            // torso leans into the aim while the arm does the exact pointing.
            c->weight = b == B::Chest ? 0.3f : 0.6f;
        }
    }
    GameObject* fixRig = child("Hand_Fix_Rig", player->transform());
    auto* fix = fixRig->AddComponent<Rig>();
    fix->weight = 0;
    auto* arm = child("L_Hand_IK", fixRig->transform())->AddComponent<TwoBoneConstraint>();
    arm->root = bone(B::LeftUpperArm);
    arm->mid = bone(B::LeftLowerArm);
    arm->tip = bone(B::LeftHand);
    arm->target = tps->L_Hand_Grip;
    // The left hand is brought to the grip's position but keeps its animated rotation.
    arm->matchTargetRotation = false;
    tps->Aim_Rig = aim;
    tps->Hand_Fix_Rig = fix;
}

// The three melee models share one parent, one damage value and one hit collider, so swapping
// models changes nothing but the look.
void build_melee(Shooter_Controller_3rd_Person* tps, const Player_Stats& stats, Transform* holder) {
    GameObject* mele = GameObject::Create("MeleWeapon", holder);
    // The sizes and colours are matched by index with the names chosen in the loop; a new weapon
    // needs an entry in each and a higher loop bound.
    const Vector3 sizes[] = {{0.05f, 0.05f, 0.8f}, {0.02f, 0.03f, 0.3f}, {0.04f, 0.04f, 0.9f}};   // bat, knife, pipe
    const Color colors[] = {Color::rgba8(150, 110, 60), Color::rgba8(190, 190, 200), Color::rgba8(110, 110, 115)};
    for (int i = 0; i < 3; ++i) {
        // Centring at 0.45 of the length leaves a short butt behind the hand: the bat, 0.8 long,
        // runs from -0.04 to 0.76.
        GameObject* m = child(i == 0 ? "Bat" : i == 1 ? "Knife" : "Pipe", mele->transform(), {0, 0, sizes[i].z * 0.45f});
        draw_box(m, sizes[i], colors[i]);
        m->SetActive(i == 0);
    }
    const size_t id = Shooter_Controller_3rd_Person::kMelee;
    // Falls back to 25 when the stats list is too short or holds no record for the melee slot.
    const float meleDamage = id < stats.Weapons.size() && stats.Weapons[id] ? stats.Weapons[id]->damage : 25.f;
    // Centred 0.6 along the weapon with a radius of 0.14, the collider covers 0.46 to 0.74, near
    // the far end of the bat. As a child of the weapon it can't touch anything while the weapon is
    // hidden.
    tps->meleHitBox = hitbox("Mele_HitBox", mele->transform(), meleDamage, {0, 0, 0.6f});
    mele->SetActive(false);
    tps->meleWeapon = mele;
}

Text* hud_text(const char* name, Transform* parent, const char* text, Vector2 anchor, Vector2 at, Vector2 size, int px) {
    Text* t = make_text(name, parent, text, px);
    place(t->gameObject(), anchor, at, size);
    return t;
}

// Needs the guns to be in place already, because the last loop hands each one its texts. If the
// HUD has no Player_UI panel, everything goes straight under the HUD's root.
void build_hud(Shooter_Controller_3rd_Person* tps, const Player_Stats& stats, Weapon_Wheel* wheel, GameObject* hud) {
    Transform* onFoot = hud->transform()->Find("Player_UI");
    Transform* root = onFoot ? onFoot : hud->transform();
    // The click handlers hold this reference and test it before use, so a press after the
    // controller is gone does nothing.
    Ref<Shooter_Controller_3rd_Person> self(tps);

    // The crosshair and the assisted-aim marker at the screen's centre.
    GameObject* aimPanel = GameObject::Create("Aim_UI", root);
    stretch(aimPanel);
    Image* cross = make_image("CrossHair", aimPanel->transform(), Color::white());
    cross->shape = ImageShape::Circle;
    cross->raycastTarget = false;
    place(cross->gameObject(), {0.5f, 0.5f}, {}, {18, 18});
    cross->gameObject()->SetActive(false);
    tps->crossHair = cross->gameObject();
    tps->crossHair_img = cross;
    Image* marker = make_image("debugAim", aimPanel->transform(), Color{1, 0.2f, 0.2f, 0.9f});
    marker->shape = ImageShape::Circle;
    marker->raycastTarget = false;
    place(marker->gameObject(), {0.5f, 0.5f}, {}, {30, 30});
    marker->gameObject()->SetActive(false);
    tps->debugAim = marker;
    Image* scope = make_image("ScopeView", aimPanel->transform(), Color{0, 0, 0, 0.55f});
    scope->raycastTarget = false;
    stretch(scope->gameObject());
    Image* lens = make_image("Lens", scope->transform(), Color{0.6f, 0.8f, 0.6f, 0.12f});
    lens->shape = ImageShape::Circle;
    lens->raycastTarget = false;
    place(lens->gameObject(), {0.5f, 0.5f}, {}, {760, 760});
    scope->gameObject()->SetActive(false);
    tps->ScopeView = scope->gameObject();

    // Hand combat: attack and slap; the slap locks for its cool-down.
    GameObject* mele = GameObject::Create("meleUI", root);
    stretch(mele);
    // Attack and Slap sit on the same spots as Shoot and Aim in the gun panel, so meleUI and
    // shooterUI must not be visible together. The build leaves the melee panel on and the gun
    // panel off.
    make_hold_button("Attack", mele->transform(), "Punch", "Attack", {{1, 0}, {-440, 380}, 170});
    Button* slap = menu_button("Slap", mele->transform(), "Slap", {1, 0}, {-640, 250}, {140, 140});
    on_click(slap, tps, [self] { if (self) self->Slap(); });
    Image* cool = make_image("CoolDown", slap->transform(), Color{0, 0, 0, 0.5f});
    // The overlay covers the whole button, so it must let touches through or Slap could not be
    // pressed. A fill of 0 means no cool-down is showing.
    cool->raycastTarget = false;
    stretch(cool->gameObject());
    cool->fillMethod = Image::FillMethod::Vertical;
    cool->fillAmount = 0;
    auto* cd = slap->gameObject()->AddComponent<CoolDown>();
    cd->coolImage = cool;
    tps->slapCoolDown = cd;
    tps->meleUI = mele;

    // Gun mode: aim, fire, reload and the remote-bomb detonator.
    GameObject* shooter = GameObject::Create("shooterUI", root);
    stretch(shooter);
    make_hold_button("Aim", shooter->transform(), "Aim", "Aim", {{1, 0}, {-640, 250}, 140});
    make_hold_button("Shoot", shooter->transform(), "Fire", "Shoot", {{1, 0}, {-440, 380}, 170});
    make_hold_button("Reload", shooter->transform(), "Reload", "Reload", {{1, 0}, {-660, 450}, 110});
    Button* detonate = menu_button("Detonate", shooter->transform(), "Detonate", {1, 0}, {-860, 300}, {180, 90});
    on_click(detonate, tps, [self] { if (self) self->ExplodeRemoteBomb(); });
    detonate->gameObject()->SetActive(false);
    tps->bombRemote_Button = detonate->gameObject();
    shooter->SetActive(false);
    tps->shooterUI = shooter;

    // The wheel's ring opens from a button of its own; a reload locks it.
    Button* open = menu_button("OpenWheel", root, "Weapons", {1, 1}, {-520, -60}, {220, 80});
    Ref<Weapon_Wheel> w(wheel);
    // The same button opens and closes the ring: it asks for the opposite of the wheel's present
    // active state.
    on_click(open, tps, [w] { if (w) show_weapon_wheel(w.get(), !w->gameObject()->activeSelf()); });
    tps->openWheel = open;

    // The chosen weapon's name and ammunition at the top right.
    Text* ammo = hud_text("copyAmmo_Text", root, "", {1, 1}, {-760, -60}, {240, 60}, 36);
    ammo->gameObject()->SetActive(false);
    wheel->copyAmmo_Text = ammo->gameObject();
    // One label per weapon id, appended in order, so that Weapon_Copy[id] belongs to that id. An
    // id without a record still gets an empty label; skipping it would shift the ones after it.
    for (int id = 0; id <= Weapon_Wheel::kLastWeaponId; ++id) {
        const auto& weapons = stats.Weapons;
        const std::string label = size_t(id) < weapons.size() && weapons[size_t(id)] ? weapons[size_t(id)]->weapon_name : "";
        Text* copy = hud_text(("Weapon_Copy_" + std::to_string(id)).c_str(), root, label.c_str(), {1, 1}, {-1000, -60},
                              {260, 60}, 32);
        // All labels occupy the same place, so just the fists' label starts visible.
        copy->gameObject()->SetActive(id == Shooter_Controller_3rd_Person::kFists);
        wheel->Weapon_Copy.emplace_back(copy->gameObject());
    }
    // The ammunition text at the top right is one object shared by all guns, while each gun also
    // gets its own text in its wheel segment if that segment exists. Ids without a gun are passed
    // over.
    for (int id = 0; id <= 10; ++id)
        if (Gun* g = tps->GunAt(id)) {
            g->ammoText_copy = ammo;
            if (size_t(id) < wheel->Weapon.size() && wheel->Weapon[size_t(id)])
                g->ammoText = hud_text("AmmoText", wheel->Weapon[size_t(id)]->transform(), "", {0.5f, 0}, {0, 20},
                                       {140, 36}, 24);
        }
}

} // namespace

// Does nothing if the player lacks the controller, the animator, or stats with a weapon wheel.
// Without a right-hand bone it stops after the collision layers are set, before any object is
// made.
void build_player_combat(GameObject* hud, GameObject* player, GameObject* camera) {
    auto* tps = player->GetComponent<Shooter_Controller_3rd_Person>();
    auto* anim = player->GetComponent<Animator>();
    auto* stats = player->GetComponent<Player_Stats>();
    Weapon_Wheel* wheel = stats ? stats->weapon_Wheel.get() : nullptr;
    if (!tps || !anim || !wheel) return;
    layers();
    Transform* pt = player->transform();
    // The animator finds its bones when it wakes; the build needs them before.
    HumanoidBinding bones;
    bones.Bind(*pt);
    Transform* hand = bones.bone(B::RightHand);
    if (!hand) return;
    tps->Anim = anim;
    tps->weapon_Wheel = wheel;
    // Controller and wheel point at each other, so both links have to be renewed if either is
    // replaced.
    wheel->TPS = tps;

    // Has no parent, so it can be put anywhere in the world without following player or camera;
    // the aim constraints turn toward it.
    tps->hitPoint = GameObject::Create("hitPoint")->transform();
    // Stays 500 units straight ahead of the camera, however the camera turns.
    tps->missAim = child("missAim", camera->transform(), {0, 0, 500})->transform();
    tps->aimColliderLayerMask = world_mask() | (1 << kNPCLayer);
    tps->aimAssistLayerMask = world_mask() | (1 << kNPCLayer);
    tps->enemyLayer = 1 << kNPCLayer;

    Transform* holder = weapon_holder("WeaponHolder", hand, pt);
    const std::vector<GunData> rows = gun_table();
    for (const GunData& row : rows) {
        if (row.id < 0 || row.id > 10) continue;
        // Grows the list to fit, so table rows may come in any order: if the first row has id 7,
        // the list becomes 8 long with slots 0 to 6 empty until their own rows arrive. Code
        // reading Guns has to allow for empty slots.
        if (tps->Guns.size() <= size_t(row.id)) tps->Guns.resize(size_t(row.id) + 1);
        // The stats list may be shorter than the gun table; the range check turns that into a null
        // record, which build_gun accepts.
        const Weapon_Info* record =
            size_t(row.id) < stats->Weapons.size() ? stats->Weapons[size_t(row.id)].get() : nullptr;
        tps->Guns[size_t(row.id)] = build_gun(row, record, holder);
    }
    tps->L_Hand_Grip = child("L_Hand_Grip", holder)->transform();
    build_melee(tps, *stats, holder);
    // Fist and slap share the hand but not the collider, so each blow carries its own damage, 20
    // against 51.
    tps->fistHitBox = hitbox("Fist_HitBox", hand, kFistDamage);
    tps->slapHitBox = hitbox("Slap_HitBox", hand, kSlapDamage);
    build_rigs(tps, player, bones, hand);

    tps->muzzleFlash = effect("MuzzleFlash", holder, Color::rgba8(255, 220, 120), 0.06f, 0.25f, 0.5f);
    // The muzzle flash rides on the weapon holder, but the impact effects have no parent, so they
    // can stay at the point of impact while the player moves on.
    tps->hitEffect = effect("HitEffect", nullptr, Color::rgba8(200, 190, 170), 0.35f, 0.12f, 1.5f);
    tps->bloodEffect = effect("BloodEffect", nullptr, Color::rgba8(190, 20, 20), 0.45f, 0.15f, 1.5f);
    tps->vehicleHitEffect = effect("VehicleHitEffect", nullptr, Color::rgba8(255, 200, 80), 0.3f, 0.2f, 3);
    tps->trail_Prefab = trail_template();
    GameObject* marker = GameObject::Create("debugAimAssist");
    auto* mr = marker->AddComponent<MeshRenderer>();
    mr->mesh = std::make_shared<const MeshData>(MeshData::sphere(0.08f, 8, 6));
    mr->color = Color{1, 0.2f, 0.2f, 0.8f};
    marker->SetActive(false);
    tps->debugAimAssist = marker;

    // The aim camera: closer over the right shoulder, live only while aiming.
    GameObject* aimCam = GameObject::Create("PlayerAimCamera");
    auto* vcam = aimCam->AddComponent<VirtualCamera>();
    vcam->priority = 20;
    vcam->follow = pt->Find("PlayerCameraRoot");
    vcam->cameraDistance = 1.8f;
    vcam->shoulderOffset = {0.7f, 0.15f, 0};
    // The zoom is copied once here, so a later change of gunZoom doesn't reach the camera by
    // itself.
    vcam->fieldOfView = tps->gunZoom;
    aimCam->SetActive(false);
    tps->aimVirtualCamera = vcam;
    // The shake component is put on the camera by build_player_controls, so that has to run
    // earlier; without it the aim camera is simply not linked.
    if (auto* shake = camera->GetComponent<VircamShake>()) shake->aimVirtualCamera = vcam;

    ClipLibrary& lib = Audio::clips();
    tps->swing = lib.get("melee_swing");
    tps->UnloadMagazine = lib.get("magazine_unload");
    tps->loadMagazine = lib.get("magazine_load");
    tps->loadProjectile = lib.get("projectile_load");
    tps->emptyGun = lib.get("gun_empty");
    tps->zoom = lib.get("gun_zoom");

    build_hud(tps, *stats, wheel, hud);

    // With nothing saved the table holds: owned weapons are unlocked with their listed ammunition, loaded as a
    // fresh clip first.
    for (size_t id = 0; id < stats->Weapons.size(); ++id) {
        const auto& w = stats->Weapons[id];
        // Weapons that aren't owned keep their locked wheel segment and get no ammunition.
        if (!w || !w->purchased) continue;
        if (size_t(id) < wheel->Weapon.size() && wheel->Weapon[id]) {
            if (auto* b = wheel->Weapon[id]->GetComponent<Button>()) b->interactable = true;
            Transform* seg = wheel->Weapon[id]->transform();
            if (seg->childCount() > 1) seg->GetChild(1)->gameObject()->SetActive(true);
        }
        // Runs after build_gun has set the clip size and build_hud the ammunition texts. Owned
        // weapons without a gun, such as fists, are skipped by the null test.
        if (Gun* g = tps->GunAt(int(id))) g->FillAmmo(w->ammo);
    }
}

} // namespace content
