/*
 * Flies toward a point offset from the target until it is within stopDistance, climbing instead
 * whenever a forward ray hits something. Update first checks that the player is still wanted, then
 * moves, arms the turret and starts the announcement loop once. Without a manager or a wanted
 * state the object destroys itself, and OnDestroy decides whether to ask the manager for a
 * successor.
 */
#include "game/police/AI_Helicopter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/frame/PauseWithGame.h"
#include "game/police/AimTurn.h"
#include "game/police/Turret.h"
#include "game/population/AIManager.h"

using namespace engine;

void AI_Helicopter::Start() {
    if (AIManager* ai = AIManager::Instance.get()) target = ai->player;
}

void AI_Helicopter::Update() {
    AIManager* ai = AIManager::Instance.get();
    if (!ai || (!ai->isWanted && !ai->testingWanted)) {
        Destroy(gameObject());
        return;
    }
    Transform* goal = target.get();
    if (!goal) return;
    Transform* t = transform();
    const float dt = Time::deltaTime;
    // The distance is taken to the target itself, while the flight below aims at the target plus
    // _offset.
    const float a = Vector3::Distance(t->position(), goal->position());
    if (a > stopDistance) {
        turn_level_toward(*t, goal->position(), Mathf::Clamp01(dt * aimTowardsTime));
        // smoothTime serves twice: as the climb speed in units per second here and as the damping
        // time in the follow below. Climbing leaves _currentVelocity alone, so the follow resumes
        // with the speed it had.
        if (Hit_Obstacle())
            t->set_position(t->position() + Vector3::up() * (smoothTime * dt));
        else
            t->set_position(Vector3::SmoothDamp(t->position(), goal->position() + _offset, _currentVelocity,
                                                smoothTime, Mathf::Infinity, dt));
    }
    // With the defaults the turret is armed below 15 units although the approach goes on until 10,
    // so it can fire while still closing in.
    const bool armed = a < stopDistance + kArmMargin;
    if (turret) turret->canShoot = armed;
    if (armed && once) {
        once = false;
        // The period runs from start to start: an 8 s clip with an interval of 5 repeats every 13
        // s, leaving 5 s of quiet. A missing source or clip counts as length 0.
        const float length = anouncement && anouncement->clip ? float(anouncement->clip->length()) : 0.f;
        invoke_repeating("Play_Announcement", 0, length + play_Interval, [this] { Play_Announcement(); });
    }
    Pausing();
}

void AI_Helicopter::Pausing() { pause_with_game(anouncement.get()); }

void AI_Helicopter::Play_Announcement() {
    if (anouncement && !anouncement->isPlaying()) anouncement->Play();
}

bool AI_Helicopter::Hit_Obstacle() const {
    const Transform* from = rayCastPos ? rayCastPos.get() : transform();
    return Physics::Raycast(from->position(), from->forward(), rayCastDist);
}

void AI_Helicopter::Invoke_New_Helicopter(float time) {
    if (AIManager* ai = AIManager::Instance.get()) ai->Invoke_New_Helicopter(time);
}

// Only a helicopter lost during a chase is replaced: the one removed because the level ended is not, or it would
// come back at the first star of the next episode.
void AI_Helicopter::OnDestroy() {
    // The manager may be going down with its scene, so a null or dying one gets no request.
    AIManager* ai = AIManager::Instance.get();
    if (replaceAfter > 0 && ai && ai->isWanted && !ai->gameObject()->destroying()) Invoke_New_Helicopter(replaceAfter);
}

void AI_Helicopter::reflect(Reflect& r) {
    r.field("_offset", _offset);
    r.field("target", target);
    r.field("smoothTime", smoothTime);
    r.field("aimTowardsTime", aimTowardsTime);
    r.field("stopDistance", stopDistance);
    r.field("_currentVelocity", _currentVelocity);
    r.field("rayCastPos", rayCastPos);
    r.field("rayCastDist", rayCastDist);
    r.field("turret", turret);
    r.field("anouncement", anouncement);
    r.field("play_Interval", play_Interval);
    r.field("once", once);
    r.field("replaceAfter", replaceAfter);
    r.method("Invoke_New_Helicopter", &AI_Helicopter::Invoke_New_Helicopter);
}
