/*
 * Runs a thrown explosive from launch to blast. Start sets the fuse, except on a remote bomb,
 * which waits for Explode_Invoke; the first collision makes a grenade keep falling, a rocket
 * explode and a remote bomb stick. All ways of going off meet in Explode, which `exploded_` limits
 * to a single run and which ends by destroying the object.
 */
#include "game/combat/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/combat/CombatTargets.h"
#include "game/frame/SoundManager.h"
#include "game/player/Player_Health.h"
#include "game/player/VircamShake.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

void Projectile::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
}

void Projectile::Start() {
    if (!isRemoteBomb) invoke("Explode", destroyTime, [this] { Explode(); });
}

void Projectile::Throw(Vector3 direction) {
    // The upward part follows the projectile's own up axis, so the rotation given at launch shapes
    // the arc.
    if (rb) rb->AddForce(direction * throwForce + transform()->up() * UpwardForce, ForceMode::Impulse);
}

void Projectile::OnCollisionEnter(const Collision& c) {
    // Only the first contact counts; later bounces neither play the sound again nor stick.
    if (!once || exploded_) return;
    once = false;
    SoundManager* sound = SoundManager::Instance.get();
    // A grenade just lands: its fuse, already running since Start, sets it off.
    if (isGrenade && !isRemoteBomb) {
        if (rb) rb->useGravity = true;
        if (sound) sound->PlaySFX_player(sound->grenadeHitGround, 1);
        return;
    }
    // Physics is stopped before parenting, so the body moves with what it hit instead of being
    // simulated apart from it.
    if (rb) rb->isKinematic = true;
    if (Transform* other = c.transform()) transform()->SetParent(other, true);
    if (!isRemoteBomb) {
        Explode();
        return;
    }
    // A stuck bomb no longer collides; it sits at the contact point, facing out along the surface
    // normal.
    if (auto* own = GetComponent<Collider>()) own->enabled = false;
    if (!c.contacts.empty()) {
        transform()->set_position(c.contacts[0].point);
        // A near-zero normal gives no direction to look along, so the rotation is kept.
        if (c.contacts[0].normal.magnitude() > 1e-5f) transform()->set_rotation(Quaternion::LookRotation(c.contacts[0].normal));
    }
    if (transform()->childCount() > 0) transform()->GetChild(0)->set_localRotation(Quaternion::identity());
    if (sound) sound->PlaySFX_player(sound->remoteBombHitGround, 1);
}

// With jumpForce (3, 8, 3), x and z fall between -3 and 3 and y between -8 and -7, since the draws
// are negated.
Vector3 Projectile::BlastVector() const {
    const float a = Random::Range(-jumpForce.x, jumpForce.x);
    const float b = Random::Range(jumpForce.y - 1, jumpForce.y);
    const float c = Random::Range(-jumpForce.z, jumpForce.z);
    return {-a, -b, -c};
}

void Projectile::Explode_Invoke(float time) {
    invoke("Explode", time, [this] { Explode(); });
}

void Projectile::Explode() {
    // A bomb set off twice in one frame, or a fuse and a contact together, explode once.
    if (exploded_) return;
    exploded_ = true;
    // Drops a fuse or delayed call still pending.
    cancel_invoke();
    const Vector3 at = transform()->position();
    if (Explosion) Instantiate(Explosion, at, Quaternion::identity());
    if (VircamShake::Instance) VircamShake::Instance->ShakeCamera(kShakeIntensity, kShakeTime, kShakeFadeIn, kShakeFadeOut);
    SoundManager* sound = SoundManager::Instance.get();
    // Remote bombs stay silent here because ExplodeRemoteBomb plays one sound for the whole set.
    if (sound && !isRemoteBomb) sound->PlaySFX_player(isGrenade ? sound->Explosion_Grenade : sound->Explosion_RPG, 1);
    // Trigger colliders are included, so a target whose tagged collider is a trigger is hit too.
    for (Collider* c : Physics::OverlapSphere(at, explosionRadius, Physics::AllLayers, QueryTriggerInteraction::Collide)) {
        GameObject* o = c->gameObject();
        if (o->tag == "Enemy") {
            combat::DamageNpc(o, kBlastDamage, BlastVector());
        } else if (o->tag == "Vehicle") {
            if (auto* v = o->GetComponent<AIVehicle>()) v->VehicleBlast(false, true);
        } else if (o->tag == "Player") {
            if (auto* h = o->GetComponent<Player_Health>()) h->BlastDie();
        }
    }
    Destroy(gameObject());
}
