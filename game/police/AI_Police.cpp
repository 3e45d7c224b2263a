/*
 * Keeps an officer counted in the manager's maxNPC while it exists and moves it out of a car
 * during the get-out animation. A seated officer goes through Sit_Inside_Car, StartGettingOut and
 * TriggerPolice in that order; the last hands it to the agent and AI_Shooter. The counted_ flag
 * pairs the increment in Awake with a single decrement, whichever way the officer goes.
 */
#include "game/police/AI_Police.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/police/AI_Shooter.h"
#include "game/population/AIManager.h"
#include "game/population/AI_Health.h"

using namespace engine;

void AI_Police::Awake() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai) return;
    player = ai->player;
    ++ai->maxNPC;
    counted_ = true;
}

void AI_Police::OnEnable() {
    AIManager* ai = AIManager::Instance.get();
    // Second chance for the lookup, for when Awake ran before the manager existed.
    if (!player && ai) player = ai->player;
    if (!Anim)
        if (auto* health = gameObject()->GetComponent<AI_Health>()) health->Trigger_NPC();
}

void AI_Police::Update() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai || (!ai->isWanted && !ai->testingWanted)) {
        // Gives the place back at once; the later call from OnDestroy then finds counted_ false
        // and does nothing.
        Uncount();
        Destroy(gameObject());
        return;
    }
    if (!gettingOut || !Anim) return;
    float nt = Anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Transform* t = transform();
    // The animation's progress picks the leg: up to 0.3 toward the jump point at speed 1, then
    // toward the out point at speed 3. In a 2 s state the change comes after 0.6 s.
    Transform* goal = nt > kWalkOutAfter ? out_Point.get() : jump_Point.get();
    float speed = nt > kWalkOutAfter ? kWalkOutSpeed : kJumpSpeed;
    if (goal) t->set_position(Vector3::MoveTowards(t->position(), goal->position(), speed * Time::deltaTime));
}

// However the officer goes (the level over, its scene unloaded), the cap it widened narrows again once.
void AI_Police::OnDestroy() { Uncount(); }

void AI_Police::Uncount() {
    if (!counted_) return;
    counted_ = false;
    if (AIManager* ai = AIManager::Instance.get()) --ai->maxNPC;
}

void AI_Police::Sit_Inside_Car() {
    if (!Anim) return;
    Anim->Play("Sit");
    Anim->SetFloat("getOutType", getOutType);
}

void AI_Police::StartGettingOut() {
    gettingOut = true;
    if (Anim) Anim->SetBool("isAiming", true);
}

void AI_Police::TriggerPolice() {
    // Stops Update from pulling the body toward the car's points, which would compete with the
    // agent enabled below.
    gettingOut = false;
    transform()->SetParent(nullptr);
    GameObject* go = gameObject();
    if (auto* agent = go->GetComponent<NavMeshAgent>()) agent->enabled = true;
    if (auto* health = go->GetComponent<AI_Health>()) health->enabled = true;
    if (auto* shooter = go->GetComponent<AI_Shooter>()) shooter->enabled = true;
    if (auto* capsule = go->GetComponent<CapsuleCollider>()) capsule->enabled = true;
}

void AI_Police::reflect(Reflect& r) {
    r.field("Anim", Anim);
    r.field("out_Point", out_Point);
    r.field("jump_Point", jump_Point);
    r.field("gettingOut", gettingOut);
    r.field("getOutType", getOutType);
    r.field("player", player);
    r.method("Sit_Inside_Car", &AI_Police::Sit_Inside_Car);
    r.method("StartGettingOut", &AI_Police::StartGettingOut);
    r.method("TriggerPolice", &AI_Police::TriggerPolice);
}
