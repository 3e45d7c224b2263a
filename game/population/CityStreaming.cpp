// The two cities and the ocean between them stream in around the player: a zone test every frame, and load steps
// that run 3 s after the player enters or leaves the ocean.
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

constexpr float kZoneLoadDelay = 3.0f;
constexpr const char* kBigCity1 = "Big City 1";    // the halves next to the ocean stay while the player swims
constexpr const char* kBigCity2 = "Big City 2";
constexpr const char* kSmallCity1 = "Small City 1";
constexpr const char* kSmallCity2 = "Small City 2";

void load(const char* scene) {
    if (!SceneManager::IsLoaded(scene)) SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive);
}

void unload(const char* scene) {
    if (SceneManager::IsLoaded(scene)) SceneManager::UnloadSceneAsync(scene);
}

void load_city(std::initializer_list<const char*> wanted, std::initializer_list<const char*> unwanted) {
    for (const char* s : wanted) load(s);
    for (const char* s : unwanted) unload(s);
}

} // namespace

bool AIManager::Scene_Loaded(const std::string& sceneName) { return SceneManager::IsLoaded(sceneName); }

void AIManager::Player_Pos_WithCity() {
    if (!player || !bigCityBound || !smallCityBound) return;
    // The cosine between a bound's forward and the way to the player: its sign is the side of the bound's plane.
    auto side = [this](const Transform& bound) {
        dirToTarget = (player->position() - bound.position()).normalized();
        return Vector3::Dot(bound.forward(), dirToTarget);
    };
    bigCityBound_dist = side(*bigCityBound);
    smallCityBound_dist = side(*smallCityBound);

    if (bigCityBound_dist <= 0) {
        if (P_In_Ocean) invoke("Load_BigCity", kZoneLoadDelay, [this] { Load_BigCity(); });
        P_In_BigCity = true;
        P_In_Ocean = false;
    } else if (smallCityBound_dist <= 0) {
        if (P_In_Ocean) invoke("Load_SmallCity", kZoneLoadDelay, [this] { Load_SmallCity(); });
        P_In_BigCity = false;
        P_In_Ocean = false;
    } else {
        if (!P_In_Ocean) invoke("Load_Ocean", kZoneLoadDelay, [this] { Load_Ocean(); });
        playerOutOf_reSpawnRange = true;
        P_In_BigCity = false;
        P_In_Ocean = true;
    }
}

// A city step runs only while the player is still in that city: one that crossed the ocean into the other city
// within the delay would otherwise have the ground unloaded under him.
void AIManager::Load_BigCity() {
    Log::info("Loading Big City");
    if (P_In_Ocean || !P_In_BigCity) return;
    load_city({kBigCity1, kBigCity2}, {kSmallCity1, kSmallCity2});
    playerOutOf_reSpawnRange = false;
}

void AIManager::Load_SmallCity() {
    Log::info("Loading Small City");
    if (P_In_Ocean || P_In_BigCity) return;
    load_city({kSmallCity1, kSmallCity2}, {kBigCity1, kBigCity2});
    playerOutOf_reSpawnRange = false;
}

void AIManager::Load_Ocean() {
    if (!P_In_Ocean) return;
    load(kBigCity1);
    unload(kBigCity2);
    load(kSmallCity1);
    unload(kSmallCity2);
}
