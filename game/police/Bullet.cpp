#include "game/police/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "game/player/Player_Health.h"
#include "game/police/HostileSteps.h"
#include "game/population/AIManager.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

void Bullet::Start() {
    invoke("Destroy", kLifeTime, [this] { Destroy(gameObject()); });
}

// Faster than a body is wide in one frame: the step is swept, and the first collider along it is the contact.
void Bullet::Update() {
    if (!once) return;
    Transform* t = transform();
    float step = speed * Time::deltaTime;
    RaycastHit hit;
    if (step > 0 && Physics::Raycast(t->position(), t->forward(), hit, step, hitLayers, QueryTriggerInteraction::Ignore)) {
        t->set_position(hit.point);
        Hit(*hit.collider);
        return;
    }
    t->set_position(t->position() + t->forward() * step);
}

// Trigger volumes (zones, pickups, stop lines) are not things a bullet meets.
void Bullet::OnTriggerEnter(Collider& other) {
    if (!other.isTrigger) Hit(other);
}

void Bullet::Hit(Collider& other) {
    if (!once) return;
    once = false;
    AIManager* ai = AIManager::Instance.get();
    Player_Health* health = nullptr;
    if (GameObject* p = hostile::tagged(other.gameObject(), "Player")) health = p->GetComponentInParent<Player_Health>();
    GameObject* car = health ? nullptr : hostile::tagged(other.gameObject(), "Vehicle");
    // A car tagged "Player" while driven has no health of its own: it is judged as a vehicle.
    if (!health && !car) car = hostile::tagged(other.gameObject(), "Player");
    if (health) {
        if (ai) ai->Play_ai_BloodEffect(transform());
        health->Take_BulletDamage(float(damage), transform()->forward() * kPush);
    } else if (AIVehicle* vehicle = car ? car->GetComponentInParent<AIVehicle>() : nullptr) {
        if (ai) ai->Play_ai_HitEffect(transform());
        if (vehicle->vehicleStatus == VehicleStatus::Player)
            vehicle->ReduceVehicle_Health(float(damage / 2), false, true);
    }
    Destroy(gameObject());
}
