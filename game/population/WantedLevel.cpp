// The wanted level on the manager: kills counted into stars, the unit kind and cap per star, the police spawner,
// the cool-down that ends an episode, the helicopter and the re-placement of police cars.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

constexpr int kMaxStar = 5;
constexpr int kMostWantedKills = 41;
constexpr float kCoolDownPerStar = 60;   // seconds of quiet after the last kill, per star
constexpr float kRecheckPerStar = 20;    // seconds to the next look while police are still near, per star
constexpr int kCarRespawnAttempts = 16;
const Vector3 kHelicopterOffset{400, 0, 0};
constexpr float kHelicopterHeight = 70, kHelicopterZ = 40;

// Per star: the cap above which a kill no longer raises it.
constexpr int kCapUntil[kMaxStar + 1] = {0, 2, 5, 7, 9, 11};

void show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// Counts one kill and works out everything that follows from it: the star, the star icons, the
// helicopter, the kind of unit to send and how many may be out. Every kill counted before most
// wanted also restarts the cool-down, even when the star and the cap stay as they are. PoliceStep
// later does the spawning from the values left here.
void AIManager::SetWanted() {
    if (isMostWanted) return;
    ++bodyCount;
    // Read before the star can rise, so the kill that earns the fifth star is not also tested for
    // most wanted.
    const bool wasFive = star >= kMaxStar;
    if (star < kMaxStar) {
        // Integer division by a divisor that grows with the star, so each star costs more kills
        // than the last. Counting from zero, the stars come at 3, 8, 15, 24 and 35 kills: at star
        // 1, 7 / 4 gives 1 and changes nothing, while 8 / 4 gives 2.
        int s = bodyCount / (star + 3);
        if (s > star) {
            star = s;
            if (size_t(star - 1) < starImage.size()) show(starImage[size_t(star - 1)], true);
            if (!isWanted) {
                isWanted = true;
                Trigger_After_Wanted();
            }
            if (star == kMaxStar) Instantiate_Helicopter();
        }
    }
    // From here on further kills are ignored and PoliceStep no longer advances the cool-down. The
    // two units are requested directly, outside the spawn timer and without raising maxPolice.
    if (wasFive && bodyCount >= kMostWantedKills) {
        isMostWanted = true;
        show(MostWanted, true);
        CreatePolice(militaryVehicle);
        CreatePolice(militaryVehicle);
        return;
    }
    // The timer starts below zero and counts up to 1, so star 2 starts at -120 and is first looked
    // at after 121 seconds without a kill.
    wantedTimer = -kCoolDownPerStar * float(star);
    if (star == 0) return;
    if (star == 1) show(wantedStars, true);
    // The test comes before the increment, so the cap ends one above the table value: at star 1 a
    // maxPolice of 2 still grows to 3, and 3 stays. Returning here also leaves the unit kind and
    // area unchanged.
    if (maxPolice > kCapUntil[star]) return;
    Log::info("case " + std::to_string(star));
    switch (star) {
    case 1: currentPoliceType = melePolice; break;
    case 2: currentPoliceType = shooterPolice; break;
    case 3: currentPoliceType = policeVehicle; break;
    default: currentPoliceType = militaryVehicle; break;
    }
    currentPoliceNavArea = star <= 2 ? road_Sidewalk_AreaMask : road_AreaMask;
    ++maxPolice;
}

// Makes at most one spawn attempt per reSpawnTimer. The timer restarts even if CreatePolice found
// no place, so a failed attempt waits a full interval before the next.
void AIManager::PoliceStep(float dt) {
    if (currentPolice < maxPolice) {
        p_timer += dt;
        if (p_timer >= reSpawnTimer) {
            CreatePolice(currentPoliceType);
            p_timer = 0;
        }
    }
    // Must stay above the most-wanted return, or waiting cars would never be placed in that state.
    RetryPoliceCars(dt);
    if (isMostWanted) return;
    wantedTimer += dt;
    if (wantedTimer >= 1) {
        if (CheckNearBy_Police())
            wantedTimer = -kRecheckPerStar * float(star);
        else
            Reset_Wanted();
    }
}

// Tries a single random point and gives up quietly if it is off the mesh, blocked or too close.
// currentPolice grows only when a unit is really placed, so PoliceStep keeps trying until the cap
// is filled.
void AIManager::CreatePolice(const Template& police) {
    if (!player) return;
    // A kind the scene has no template for (police cars before they exist): nothing is placed or counted.
    if (!police) {
        if (!missingPoliceLogged) Log::warning("AIManager: no template for the police unit of star " +
                                               std::to_string(star) + ", so none is sent");
        missingPoliceLogged = true;
        return;
    }
    Vector3 candidate = player->position() + Random::insideUnitSphere() * spawnRadius;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(candidate, hit, spawnRadius, currentPoliceNavArea)) return;
    if (Physics::CheckSphere(hit.position, checkRadius, Check_ResSpawn_Layer, QueryTriggerInteraction::Ignore))
        return;
    // Keeps units from appearing beside the player: with a spawnRadius of 40, points 10 or nearer
    // are refused.
    if (Vector3::Distance(player->position(), hit.position) <= spawnRadius * 0.25f) return;
    ++currentPolice;
    Instantiate(police, hit.position, Quaternion::identity());
}

bool AIManager::CheckNearBy_Police() {
    if (!player) return false;
    return Physics::CheckSphere(player->position(), checkNearbyPolice_Radius, policeLayer,
                                QueryTriggerInteraction::Ignore);
}

void AIManager::Reset_Wanted() {
    isWanted = false;
    wantedTimer = 0;
    show(wantedStars, false);
    currentPolice = 0;
    bodyCount = 0;
    star = 0;
    for (const auto& icon : starImage) show(icon, false);
    missingPoliceLogged = false;
    // Cars still waiting for a place go with their seated officers, whose cap goes with them.
    for (const Ref<Transform>& car : waitingPoliceCars)
        if (car) Destroy(car->gameObject());
    waitingPoliceCars.clear();
    carRetryTimer = 0;
    Untrigger_Wanted();
}

void AIManager::Instantiate_Helicopter() {
    // A delayed call from Invoke_New_Helicopter can arrive after the episode has ended, so the
    // wanted state is checked again here.
    if (!isWanted || !player) return;
    if (!helicopter) {
        Log::warning("AIManager: no helicopter template");
        return;
    }
    // Only x follows the player, as y and z are overwritten with fixed world values: a player at x
    // 10 gets a helicopter at (410, 70, 40).
    Vector3 at = player->position() + kHelicopterOffset;
    at.y = kHelicopterHeight;
    at.z = kHelicopterZ;
    GameObject* go = Instantiate(helicopter, at, Quaternion::identity());
    go->SetActive(true);
}

void AIManager::Invoke_New_Helicopter(float time) {
    invoke("Instantiate_Helicopter", time, [this] { Instantiate_Helicopter(); });
}

void AIManager::ReSpawnPoliceCar(Transform* police) {
    if (police && !PlacePoliceCar(police)) waitingPoliceCars.emplace_back(police);
}

// Handles one waiting car per interval. A car that finds no place goes to the back of the queue,
// so it cannot hold up the others, and a car destroyed meanwhile simply drops out.
void AIManager::RetryPoliceCars(float dt) {
    if (waitingPoliceCars.empty()) return;
    carRetryTimer += dt;
    if (carRetryTimer < reSpawnTimer) return;
    carRetryTimer = 0;
    Ref<Transform> car = waitingPoliceCars.front();
    waitingPoliceCars.erase(waitingPoliceCars.begin());
    if (car && !PlacePoliceCar(car.get())) waitingPoliceCars.push_back(car);
}

// Moves an existing car instead of creating one, so currentPolice is left alone. False means that
// there is no player or that all 16 points failed, and the caller then queues the car.
bool AIManager::PlacePoliceCar(Transform* police) {
    if (!player) return false;
    for (int attempt = 0; attempt < kCarRespawnAttempts; ++attempt) {
        Vector3 candidate = player->position() + Random::insideUnitSphere() * spawnPoliceRadius;
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(candidate, hit, spawnPoliceRadius, road_AreaMask)) continue;
        if (Physics::CheckSphere(hit.position, checkRadius, Check_ResSpawn_Layer, QueryTriggerInteraction::Ignore))
            continue;
        police->set_position(hit.position);
        police->gameObject()->SetActive(true);
        // Shared with PoliceStep: a car put back on the road delays the next new unit by a full
        // interval.
        p_timer = 0;
        return true;
    }
    return false;
}
